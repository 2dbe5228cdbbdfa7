import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// One stage: its core perspective, introduction and notes, a grid of its sections
// and its stopover. Opened from the home page with the stage id and the stage's
// entry of the content index.
Page {
    id: page
    objectName: "stageDetailScreen"
    property string stageId
    property var stage: ({})
    readonly property StagePageState stageState: pageState

    StagePageState {
        id: pageState
        stageId: page.stageId
        stage: page.stage
    }

    background: Rectangle { color: "#FDF8F3" }
    header: AppBar {
        title: pageState.title
        subtitle: pageState.subtitle
        showBack: true
        onBack: Navigator.pop()
    }

    // Back from a section, the grid shows the mark just made.
    onVisibleChanged: if (visible) pageState.refreshReadMarks()

    Component { id: sectionPage; SectionPage {} }
    function openSection(inputs) {
        Navigator.push(sectionPage, inputs)
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: pageState.loading
        visible: running
    }
    Label {
        objectName: "failureText"
        anchors.centerIn: parent
        visible: pageState.failed
        text: "内容加载失败"
        color: "#757575"
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    ReadingColumn {
        id: body
        objectName: "stageBody"
        anchors.fill: parent
        visible: !pageState.loading && !pageState.failed

        GradientCard {
            objectName: "perspectiveCard"
            Layout.fillWidth: true
            visible: pageState.hasCorePerspective
            colorFrom: "#D4A574"
            colorTo: "#C9A96E"
            radius: 16
            padding: 20
            shadowColor: Qt.rgba(0xD4 / 255, 0xA5 / 255, 0x74 / 255, 0.3)
            shadowOffsetY: 4
            shadowBlur: 10

            ColumnLayout {
                width: parent.width
                spacing: 10
                Rectangle {
                    implicitWidth: badge.implicitWidth + 20
                    implicitHeight: badge.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.25)
                    Row {
                        id: badge
                        anchors.centerIn: parent
                        spacing: 4
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "👁"
                            font.family: Theme.emojiFamily
                            font.pixelSize: 12
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "核心视角"
                            color: "white"
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.bold: true
                        }
                    }
                }
                Label {
                    objectName: "corePerspective"
                    Layout.fillWidth: true
                    text: pageState.corePerspective
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                    wrapMode: Text.Wrap
                    lineHeight: 1.4
                }
                Label {
                    objectName: "themeLine"
                    Layout.fillWidth: true
                    visible: pageState.hasTheme
                    text: "主题: " + pageState.theme
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.9)
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "sectionCountLine"
                    text: "共" + pageState.sectionCount + "里"
                    color: Qt.rgba(1, 1, 1, 0.85)
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }

        TextCard {
            objectName: "introCard"
            Layout.fillWidth: true
            visible: pageState.intro !== ""
            colorFrom: "white"
            icon: "book-open-variant"
            heading: "引言"
            accent: "#8B7355"
            text: pageState.intro
            textSize: 14
        }
        TextCard {
            objectName: "guideCard"
            Layout.fillWidth: true
            visible: pageState.guide !== ""
            colorFrom: "#E8F5E9"
            borderColor: "#81C784"
            borderWidth: 1
            shadowColor: "transparent"
            icon: "lightbulb-outline"
            heading: "主题"
            accent: "#2E7D32"
            text: pageState.guide
        }
        TextCard {
            objectName: "privacyCard"
            Layout.fillWidth: true
            visible: pageState.privacyNotes !== ""
            colorFrom: "#FFF3E0"
            borderColor: "#FFB74D"
            borderWidth: 1
            shadowColor: "transparent"
            icon: "shield-outline"
            heading: "隐私提示"
            accent: "#E65100"
            text: pageState.privacyNotes
        }
        GradientCard {
            objectName: "noticeCard"
            Layout.fillWidth: true
            colorFrom: "#FFF8E1"
            borderColor: "#FFD54F"
            borderWidth: 1
            radius: 12
            padding: 14
            RowLayout {
                width: parent.width
                spacing: 10
                Icon {
                    Layout.alignment: Qt.AlignTop
                    name: "information-outline"
                    color: "#F9A825"
                    size: 20
                }
                Label {
                    Layout.fillWidth: true
                    text: "本手册的文字供个人灵修与小组分享使用。"
                    color: "#6D5A2B"
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    lineHeight: 1.3
                }
            }
        }

        Grid {
            id: grid
            objectName: "sectionGrid"
            Layout.fillWidth: true
            columns: 3
            spacing: 6
            readonly property real cell: Math.max(0, (width - 2 * spacing) / 3)
            Repeater {
                model: pageState.sections
                delegate: SectionTile {
                    required property var model
                    objectName: "sectionCard"
                    width: grid.cell
                    height: grid.cell
                    sectionId: model.sectionId
                    title: model.title
                    subtitle: model.subtitle
                    location: model.location
                    colorFrom: model.colorFrom
                    colorTo: model.colorTo
                    read: model.read
                    onClicked: page.openSection(model.pageInputs)
                }
            }
        }

        GradientCard {
            objectName: "stopoverCard"
            Layout.fillWidth: true
            Layout.topMargin: -4 // 12 below the grid: the column puts 16 between its cards
            visible: pageState.hasStopover
            colorFrom: "#6B8E6B"
            colorTo: "#4A6B4A"
            radius: 16
            padding: 18
            shadowColor: Qt.rgba(0x4A / 255, 0x6B / 255, 0x4A / 255, 0.3)
            shadowOffsetY: 4
            shadowBlur: 10
            clickable: true
            Accessible.name: "驻足 " + pageState.stopoverTitle
            onClicked: page.openSection(pageState.stopoverInputs)

            RowLayout {
                width: parent.width
                spacing: 14
                Rectangle {
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    radius: 24
                    color: Qt.rgba(1, 1, 1, 0.2)
                    Icon { anchors.centerIn: parent; name: "pause"; color: "white"; size: 26 }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Label {
                        text: "驻足"
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.bold: true
                    }
                    Label {
                        objectName: "stopoverTitle"
                        Layout.fillWidth: true
                        text: pageState.stopoverTitle
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: pageState.stopoverSubtitle !== ""
                        text: pageState.stopoverSubtitle
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
                Icon { name: "arrow-right"; color: "white"; size: 22 }
            }
        }
    }
}
