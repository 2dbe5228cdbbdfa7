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
    objectName: "stagePage"
    property string stageId
    property var stage: ({})
    readonly property StagePageState stageState: pageState

    StagePageState {
        id: pageState
        stageId: page.stageId
        stage: page.stage
    }

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: pageState.title
        subtitle: pageState.subtitle
        showBack: true
        onBack: Navigator.pop()
        MeetingButton {
            stageId: page.stageId
            sections: pageState.presented
        }
        HandoutButton {
            stageId: page.stageId
            stageTitle: pageState.title
            sections: pageState.presented
            onMessage: text => snackBar.show(text)
        }
    }

    // Back from a section, the grid shows the mark just made.
    onVisibleChanged: if (visible) pageState.refreshReadMarks()

    Component { id: sectionPage; SectionPage {} }
    function openSection(inputs) {
        Navigator.push(sectionPage, inputs)
    }

    LoadPane {
        anchors.fill: parent
        loading: pageState.loading
        failed: pageState.failed
        ReadingColumn {
            id: body
            objectName: "stageBody"
            anchors.fill: parent

            GradientCard {
                id: perspective
                objectName: "perspectiveCard"
                readonly property color ink: Theme.inkOn(colorFrom, colorTo)
                Layout.fillWidth: true
                visible: pageState.hasCorePerspective
                colorFrom: Theme.grounded(Theme.primary)
                colorTo: Theme.grounded(Theme.goldDeep)
                radius: Theme.radiusL
                padding: Theme.spacingXl
                shadowColor: Theme.alpha(Theme.primary, 0.3)
                shadowOffsetY: 4
                shadowBlur: 10

                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingM
                    Rectangle {
                        implicitWidth: badge.implicitWidth + 20
                        implicitHeight: badge.implicitHeight + 8
                        radius: height / 2
                        color: Theme.badgeOnCard
                        Row {
                            id: badge
                            anchors.centerIn: parent
                            spacing: Theme.spacingXs
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "👁"
                                font.family: Theme.emojiFamily
                                font.pixelSize: Theme.fontSmall
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "核心视角"
                                color: perspective.ink
                                font.pixelSize: Theme.fontSmall
                                font.bold: true
                            }
                        }
                    }
                    Label {
                        objectName: "corePerspective"
                        Layout.fillWidth: true
                        text: pageState.corePerspective
                        textFormat: Text.PlainText
                        color: perspective.ink
                        font.pixelSize: Theme.fontHeadline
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
                        color: perspective.ink
                        font.pixelSize: Theme.fontBody
                        wrapMode: Text.Wrap
                    }
                    Label {
                        objectName: "sectionCountLine"
                        text: "共" + pageState.sectionCount + "里"
                        color: perspective.ink
                        font.pixelSize: Theme.fontLabel
                    }
                }
            }

            TextCard {
                objectName: "introCard"
                Layout.fillWidth: true
                visible: pageState.intro !== ""
                iconName: "book-open-variant"
                heading: "引言"
                accent: Theme.brown
                text: pageState.intro
                textSize: Theme.fontBody
            }
            TextCard {
                objectName: "guideCard"
                Layout.fillWidth: true
                visible: pageState.guide !== ""
                colorFrom: Theme.paleGreen
                borderColor: Theme.greenBorder
                borderWidth: 1
                shadowColor: Theme.transparent
                iconName: "lightbulb-outline"
                heading: "主题"
                accent: Theme.leafGreen
                text: pageState.guide
            }
            TextCard {
                objectName: "privacyCard"
                Layout.fillWidth: true
                visible: pageState.privacyNotes !== ""
                colorFrom: Theme.paleOrange
                borderColor: Theme.orangeBorder
                borderWidth: 1
                shadowColor: Theme.transparent
                iconName: "shield-outline"
                heading: "隐私提示"
                accent: Theme.orange
                text: pageState.privacyNotes
            }
            GradientCard {
                objectName: "noticeCard"
                Layout.fillWidth: true
                colorFrom: Theme.paleYellow
                borderColor: Theme.yellow
                borderWidth: 1
                padding: Theme.spacingL
                RowLayout {
                    width: parent.width
                    spacing: Theme.spacingM
                    Icon {
                        Layout.alignment: Qt.AlignTop
                        name: "information-outline"
                        color: Theme.noticeIcon
                        size: Theme.iconNormal
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "本手册的文字供个人灵修与小组分享使用。"
                        color: Theme.noticeText
                        font.pixelSize: Theme.fontLabel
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
                spacing: Theme.spacingS
                readonly property real cell: Math.max(0, (width - 2 * spacing) / 3)
                Repeater {
                    model: pageState.sections
                    // A tile is made only within a screen of the view: a stage of thousands of
                    // sections costs no more than a few screens of tiles.
                    delegate: Item {
                        id: slot
                        required property var model
                        required property int index
                        // From the index, not y: every tile stands at 0 until the grid places it.
                        readonly property real contentTop: grid.y + Math.floor(index / grid.columns) * (grid.cell + grid.spacing)
                        width: grid.cell
                        height: grid.cell
                        Loader {
                            anchors.fill: parent
                            active: grid.cell > 0 && slot.contentTop + slot.height > body.contentY - body.height
                                    && slot.contentTop < body.contentY + 2 * body.height
                            sourceComponent: SectionTile {
                                objectName: "sectionCard"
                                sectionId: slot.model.sectionId
                                badge: slot.model.badge
                                title: slot.model.title
                                subtitle: slot.model.subtitle
                                location: slot.model.location
                                tint: slot.model.tint
                                read: slot.model.read
                                onClicked: page.openSection(slot.model.pageInputs)
                            }
                        }
                    }
                }
            }

            GradientCard {
                objectName: "stopoverCard"
                Layout.fillWidth: true
                Layout.topMargin: -Theme.spacingXs // 12 below the grid: the column puts 16 between its cards
                visible: pageState.hasStopover
                colorFrom: Theme.grounded(Theme.greenFrom)
                colorTo: Theme.grounded(Theme.greenTo)
                radius: Theme.radiusL
                padding: Theme.spacingL
                shadowColor: Theme.alpha(Theme.greenDeep, 0.3)
                shadowOffsetY: 4
                shadowBlur: 10
                clickable: true
                Accessible.name: "驻足 " + pageState.stopoverTitle
                onClicked: page.openSection(pageState.stopoverInputs)

                RowLayout {
                    width: parent.width
                    spacing: Theme.spacingL
                    Rectangle {
                        Layout.preferredWidth: 48
                        Layout.preferredHeight: 48
                        radius: width / 2
                        color: Theme.insetOnColor
                        Icon { anchors.centerIn: parent; name: "pause"; color: Theme.onColor; size: Theme.iconLarge }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXs
                        Label {
                            text: "驻足"
                            color: Theme.onColorMuted
                            font.pixelSize: Theme.fontSmall
                            font.bold: true
                        }
                        Label {
                            objectName: "stopoverTitle"
                            Layout.fillWidth: true
                            text: pageState.stopoverTitle
                            color: Theme.onColor
                            font.pixelSize: Theme.fontTitle
                            font.bold: true
                            wrapMode: Text.Wrap
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: pageState.stopoverSubtitle !== ""
                            text: pageState.stopoverSubtitle
                            color: Theme.onColorMuted
                            font.pixelSize: Theme.fontLabel
                            wrapMode: Text.Wrap
                        }
                    }
                    Icon { name: "arrow-right"; color: Theme.onColor; size: Theme.iconMedium }
                }
            }
        }
    }

    SnackBar { id: snackBar; objectName: "stageSnackBar" }
}
