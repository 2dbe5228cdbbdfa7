import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The home tab: progress banner, preface card, the grid of stages and the conclusion
// card, on the cream page in both themes.
Page {
    id: page
    objectName: "homePage"
    readonly property HomePageState homeState: home
    readonly property color cream: "#FDF8F3"
    readonly property color ink: "#1F1B16"
    readonly property color grey: "#9E9E9E"

    background: Rectangle { color: home.loading ? Theme.pageBackground : page.cream }

    HomePageState {
        id: home
        viewWidth: page.availableWidth
        viewHeight: page.availableHeight
    }

    header: AppBar {
        visible: !home.loading
        title: home.title
        subtitle: home.subtitle
        titleSize: 18
        subtitleSize: 11
        subtitleOpacity: 0.7
        ToolButton {
            objectName: "searchButton"
            Accessible.name: "搜索手册"
            ToolTip.visible: hovered
            ToolTip.text: "搜索手册 (Ctrl+F)"
            contentItem: Icon { name: "magnify"; color: "white"; size: 24 }
            onClicked: Navigator.push(Qt.resolvedUrl("SearchPage.qml"), {})
        }
    }

    ContinueReadingState {
        id: continueReading
        onOpenRequested: (url, inputs) => Navigator.push(Qt.resolvedUrl(url), inputs)
    }
    // Back from a stage or section, the banner shows the marks just made and where to go on.
    onVisibleChanged: if (visible) {
        home.refreshProgress()
        continueReading.refresh()
    }
    Component { id: prefacePage; PrefacePage {} }
    Component { id: conclusionPage; ConclusionPage {} }

    BusyIndicator {
        anchors.centerIn: parent
        running: home.loading
        visible: running
    }

    Flickable {
        id: scroller
        objectName: "homeScroller"
        anchors.fill: parent
        focus: true
        ScrollKeys.enabled: true
        visible: !home.loading
        contentWidth: width
        contentHeight: body.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: home.sideMargin
            y: 16
            width: scroller.width - 2 * home.sideMargin
            spacing: 16

            ProgressBanner {
                objectName: "progressBanner"
                Layout.fillWidth: true
                visible: home.progressReady
                currentStage: home.currentStage
                streak: home.streak
                verse: home.verse
                continueTarget: continueReading.target
                onContinueReading: continueReading.open()
            }

            Label {
                objectName: "versionLabel"
                Layout.alignment: Qt.AlignHCenter
                visible: home.version !== ""
                text: home.version
                color: "#8B7355"
                font.family: Theme.fontFamily
                font.pixelSize: 12
                leftPadding: 12
                rightPadding: 12
                topPadding: 4
                bottomPadding: 4
                background: Rectangle {
                    radius: 20
                    color: Qt.rgba(0xD4 / 255, 0xA5 / 255, 0x74 / 255, 0.1)
                }
            }

            GradientCard {
                objectName: "prefaceCard"
                Layout.fillWidth: true
                colorFrom: "#8B7355"
                colorTo: "#6B5344"
                radius: 20
                shadowColor: Qt.rgba(0x8B / 255, 0x73 / 255, 0x55 / 255, 0.3)
                shadowOffsetY: 6
                shadowBlur: 12
                padding: 24
                clickable: true
                Accessible.name: "前言：在地上，慢慢长成"
                onClicked: Navigator.push(prefacePage, {})

                ColumnLayout {
                    width: parent.width
                    spacing: 6
                    IconHeading {
                        Layout.bottomMargin: 6
                        icon: "book-open-variant"
                        text: "前言"
                        iconSize: 28
                        textSize: 20
                    }
                    Label {
                        text: "在地上，慢慢长成"
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        font.bold: true
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "一棵树的故事，和一群路人的故事"
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: "二十四程旅程"
                        color: page.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: 20
                        font.bold: true
                    }
                    Label {
                        objectName: "stageCountLabel"
                        text: "共" + home.stageCount + "程"
                        color: page.grey
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: "从呼召根源到传承守护，一条灵命长河"
                    color: page.grey
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }

            Grid {
                objectName: "stageGrid"
                columns: home.columns
                spacing: 6
                Repeater {
                    model: home.stages
                    StageCard {
                        required property var model
                        objectName: "stageCard_" + model.stageId
                        width: home.tileWidth
                        height: home.tileHeight
                        number: model.number
                        title: model.title
                        subtitle: model.subtitle
                        meta: model.meta
                        colorFrom: model.colorFrom
                        colorTo: model.colorTo
                        onClicked: Navigator.push(Qt.resolvedUrl("StagePage.qml"),
                                             {stageId: model.stageId, stage: model.entry})
                    }
                }
            }

            GradientCard {
                objectName: "conclusionCard"
                Layout.fillWidth: true
                colorFrom: "#6B8E6B"
                colorTo: "#4A6B4A"
                radius: 20
                shadowColor: Qt.rgba(0x6B / 255, 0x8E / 255, 0x6B / 255, 0.3)
                shadowOffsetY: 6
                shadowBlur: 12
                padding: 24
                clickable: true
                Accessible.name: "全书结语：在地上，一程一里，慢慢前行"
                onClicked: Navigator.push(conclusionPage, {})

                ColumnLayout {
                    width: parent.width
                    spacing: 6
                    IconHeading {
                        Layout.bottomMargin: 6
                        icon: "flag"
                        text: "全书结语"
                        iconSize: 28
                        textSize: 20
                    }
                    Label {
                        text: "在地上，一程一里，慢慢前行"
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.bold: true
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "持续成长的群体——沙龙，是路，不是终点"
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
