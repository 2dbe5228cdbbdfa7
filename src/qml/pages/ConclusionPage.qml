import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The close of the handbook: the review of the stages and the closing words from the
// conclusion file, around a fixed invitation, blessing and map of the handbook.
Page {
    id: page
    objectName: "conclusionScreen"
    // The words of a search that opened the page, marked wherever they occur.
    property string highlightQuery
    readonly property ConclusionPageState conclusionState: conclusion

    ConclusionPageState { id: conclusion }

    background: Rectangle { color: "#FDF8F3" }
    header: AppBar {
        title: conclusion.title
        subtitle: conclusion.subtitle
        titleSize: 16
        subtitleSize: 11
        subtitleOpacity: 0.7
        showBack: true
        onBack: Navigator.pop()
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: conclusion.loading
        visible: running
    }

    ReadingColumn {
        id: body
        objectName: "conclusionBody"
        anchors.fill: parent
        visible: !conclusion.loading

        GradientCard {
            Layout.fillWidth: true
            colorFrom: "#6B8E6B"
            colorTo: "#4A6B4A"
            radius: 16
            shadowColor: Qt.rgba(0x6B / 255, 0x8E / 255, 0x6B / 255, 0.3)
            shadowOffsetY: 4
            shadowBlur: 10
            padding: 24
            ColumnLayout {
                width: parent.width
                spacing: 12
                IconHeading {
                    icon: "flag"
                    text: "全书结语"
                    iconSize: 28
                    textSize: 24
                }
                Label {
                    text: "在地上，慢慢长成"
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                }
            }
        }

        TextCard {
            objectName: "reviewCard"
            Layout.fillWidth: true
            visible: conclusion.content !== ""
            icon: "book-open-variant"
            heading: "二十四程回顾"
            accent: "#6B8E6B"
            headingSize: 16
            text: conclusion.content
            textSize: 14
            textColor: "#444444"
            lineHeight: 1.8
            highlightQuery: page.highlightQuery
        }

        GradientCard {
            objectName: "invitationCard"
            Layout.fillWidth: true
            colorFrom: "#8B7355"
            colorTo: "#6B5344"
            radius: 16
            padding: 24
            ColumnLayout {
                width: parent.width
                spacing: 12
                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "lightbulb"
                    color: "white"
                    size: 48
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "一个邀请"
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                }
                StyledText {
                    Layout.fillWidth: true
                    text: "\"你们是世上的光……你们的光也当这样照在人前，叫他们看见你们的好行为，便将荣耀归给你们在天上的父。\""
                    color: Qt.rgba(1, 1, 1, 0.7)
                    pixelSize: 14
                    italic: true
                    lineHeight: 1.45 // the font's own line height
                    horizontalAlignment: Text.AlignHCenter
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "（马太福音5:14-16）"
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }

        GradientCard {
            objectName: "blessingCard"
            Layout.fillWidth: true
            radius: 12
            borderColor: Qt.rgba(0xFF / 255, 0xD5 / 255, 0x4F / 255, 0.5)
            borderWidth: 1
            padding: 20
            ColumnLayout {
                width: parent.width
                spacing: 12
                IconHeading {
                    Layout.fillWidth: true
                    icon: "heart"
                    text: "愿每一位创业者"
                    color: "#E65100"
                }
                StyledText {
                    Layout.fillWidth: true
                    text: "步履不停，心中有光，\n在商业的战场上，\n留下的不只是利润，\n更是恩典的痕迹。\n\n在地上，我们慢慢建城，慢慢长成。"
                    color: "#555555"
                    pixelSize: 15
                    lineHeight: 2.0
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }

        GradientCard {
            objectName: "mapCard"
            Layout.fillWidth: true
            colorFrom: "#FFF8E1"
            radius: 12
            borderColor: Qt.rgba(0xD4 / 255, 0xA5 / 255, 0x74 / 255, 0.5)
            borderWidth: 1
            padding: 16
            ColumnLayout {
                width: parent.width
                spacing: 8
                IconHeading {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 4
                    icon: "map"
                    text: "手册地图"
                    color: "#8B7355"
                    textSize: 14
                }
                PartRow { Layout.fillWidth: true; label: "第一部分"; name: "从根源出发"; stages: "第一至五程"; color: "#D4A574" }
                PartRow { Layout.fillWidth: true; label: "第二部分"; name: "次序与节奏"; stages: "第六至十程"; color: "#8FBC8F" }
                PartRow { Layout.fillWidth: true; label: "第三部分"; name: "持家与守护"; stages: "第十一至十四程"; color: "#C9B896" }
                PartRow { Layout.fillWidth: true; label: "第四部分"; name: "同行与盐光"; stages: "第十五至十九程"; color: "#8FA8C8" }
                PartRow { Layout.fillWidth: true; label: "第五部分"; name: "足迹与传承"; stages: "第二十至二十四程"; color: "#A898C8" }
            }
        }

        Repeater {
            model: conclusion.closingWords
            GradientCard {
                id: closing
                required property string modelData
                objectName: "closingWordCard"
                Layout.fillWidth: true
                colorFrom: "#6B8E6B"
                colorTo: "#4A6B4A"
                radius: 12
                padding: 20
                StyledText {
                    width: parent.width
                    text: closing.modelData
                    highlightQuery: page.highlightQuery
                    color: "white"
                    pixelSize: 13
                    lineHeight: 1.8
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }

    // A search opened the page: to its first marked word once the text is laid out.
    PagePlacer {
        flickable: body
        target: () => page.highlightQuery === "" ? -1 : Math.max(-1, body.firstMarkedY() - 120)
    }
}
