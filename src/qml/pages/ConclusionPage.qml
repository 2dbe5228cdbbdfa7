import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The close of the handbook: the review of the stages and the closing words from the
// conclusion file, around a fixed invitation, blessing and map of the handbook.
Page {
    id: page
    objectName: "conclusionPage"
    // The words of a search that opened the page, marked wherever they occur.
    property string highlightQuery
    readonly property ConclusionPageState conclusionState: conclusion

    ConclusionPageState { id: conclusion }

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: conclusion.title
        subtitle: conclusion.subtitle
        titleSize: Theme.fontSubtitle
        subtitleSize: Theme.fontCaption
        showBack: true
        onBack: Navigator.pop()
        ReadingPanelButton {}
    }

    LoadPane {
        anchors.fill: parent
        loading: conclusion.loading
        ReadingColumn {
            id: body
            maximumWidth: ReadingStyle.columnWidth(Theme.readingWidth, Theme.fontLabel * TextScale.factor, 2 * Theme.spacingL)
            objectName: "conclusionBody"
            anchors.fill: parent

            GradientCard {
                Layout.fillWidth: true
                colorFrom: Theme.greenFrom
                colorTo: Theme.greenTo
                radius: Theme.radiusL
                shadowColor: Theme.alpha(Theme.green, 0.3)
                shadowOffsetY: 4
                shadowBlur: 10
                padding: Theme.spacingXl
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingM
                    IconHeading {
                        icon: "flag"
                        text: "全书结语"
                        iconSize: Theme.iconLarge
                        textSize: Theme.fontHero
                    }
                    Label {
                        text: "在地上，慢慢长成"
                        color: Theme.onColor
                        font.pixelSize: Theme.fontTitle
                        font.bold: true
                    }
                }
            }

            TextCard {
                objectName: "reviewCard"
                Layout.fillWidth: true
                visible: conclusion.content !== ""
                iconName: "book-open-variant"
                heading: "二十四程回顾"
                accent: Theme.green
                headingSize: Theme.fontSubtitle
                text: conclusion.content
                textSize: Theme.fontBody
                textColor: Theme.bodyText
                lineHeight: 1.8
                highlightQuery: page.highlightQuery
            }

            GradientCard {
                objectName: "invitationCard"
                Layout.fillWidth: true
                colorFrom: Theme.brownFrom
                colorTo: Theme.brownTo
                radius: Theme.radiusL
                padding: Theme.spacingXl
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingM
                    Icon {
                        Layout.alignment: Qt.AlignHCenter
                        name: "lightbulb"
                        color: Theme.onColor
                        size: Theme.iconHuge
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: "一个邀请"
                        color: Theme.onColor
                        font.pixelSize: Theme.fontHeadline
                        font.bold: true
                    }
                    StyledText {
                        Layout.fillWidth: true
                        readonly property string verse: "你们是世上的光……你们的光也当这样照在人前，叫他们看见你们的好行为，便将荣耀归给你们在天上的父。"
                        text: ReadingStyle.scriptureUpright ? "“" + verse + "”" : "\"" + verse + "\""
                        color: Theme.onColorMuted
                        pixelSize: Theme.fontBody
                        family: ReadingStyle.scriptureUpright ? ReadingStyle.scriptureFamily : ReadingStyle.family
                        italic: !ReadingStyle.scriptureUpright
                        lineHeight: 1.45 // the font's own line height
                        horizontalAlignment: Text.AlignHCenter
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: "（马太福音5:14-16）"
                        color: Theme.onColorMuted
                        font.pixelSize: Theme.fontSmall
                    }
                }
            }

            GradientCard {
                objectName: "blessingCard"
                Layout.fillWidth: true
                radius: Theme.radiusM
                borderColor: Theme.alpha(Theme.yellow, 0.5)
                borderWidth: 1
                padding: Theme.spacingXl
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingM
                    IconHeading {
                        Layout.fillWidth: true
                        icon: "heart"
                        text: "愿每一位创业者"
                        color: Theme.orangeText
                    }
                    StyledText {
                        Layout.fillWidth: true
                        text: "步履不停，心中有光，\n在商业的战场上，\n留下的不只是利润，\n更是恩典的痕迹。\n\n在地上，我们慢慢建城，慢慢长成。"
                        color: Theme.bodyText
                        pixelSize: Theme.fontReading
                        lineHeight: 2.0
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }

            GradientCard {
                id: mapCard
                objectName: "mapCard"
                Layout.fillWidth: true
                colorFrom: Theme.paleYellow
                radius: Theme.radiusM
                borderColor: Theme.alpha(Theme.primary, 0.5)
                borderWidth: 1
                padding: Theme.spacingL
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingS
                    IconHeading {
                        Layout.fillWidth: true
                        Layout.bottomMargin: Theme.spacingXs
                        icon: "map"
                        text: "手册地图"
                        color: Theme.legible(Theme.brown, Theme.paleYellow)
                        textSize: Theme.fontBody
                    }
                    PartRow { Layout.fillWidth: true; label: "第一部分"; name: "从根源出发"; stages: "第一至五程"; color: Theme.partColors[0]; ground: mapCard.colorFrom }
                    PartRow { Layout.fillWidth: true; label: "第二部分"; name: "次序与节奏"; stages: "第六至十程"; color: Theme.partColors[1]; ground: mapCard.colorFrom }
                    PartRow { Layout.fillWidth: true; label: "第三部分"; name: "持家与守护"; stages: "第十一至十四程"; color: Theme.partColors[2]; ground: mapCard.colorFrom }
                    PartRow { Layout.fillWidth: true; label: "第四部分"; name: "同行与盐光"; stages: "第十五至十九程"; color: Theme.partColors[3]; ground: mapCard.colorFrom }
                    PartRow { Layout.fillWidth: true; label: "第五部分"; name: "足迹与传承"; stages: "第二十至二十四程"; color: Theme.partColors[4]; ground: mapCard.colorFrom }
                }
            }

            Repeater {
                model: conclusion.closingWords
                GradientCard {
                    id: closing
                    required property string modelData
                    objectName: "closingWordCard"
                    Layout.fillWidth: true
                    colorFrom: Theme.greenFrom
                    colorTo: Theme.greenTo
                    radius: Theme.radiusM
                    padding: Theme.spacingXl
                    StyledText {
                        width: parent.width
                        text: closing.modelData
                        highlightQuery: page.highlightQuery
                        color: Theme.onColor
                        pixelSize: Theme.fontLabel
                        lineHeight: 1.8
                        horizontalAlignment: Text.AlignHCenter
                    }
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
