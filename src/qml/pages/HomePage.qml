import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The home tab: progress banner, preface card, the grid of stages and the conclusion
// card.
Page {
    id: page
    objectName: "homePage"
    readonly property HomePageState homeState: home
    background: Rectangle { color: Theme.pageBackground }

    HomePageState {
        id: home
        viewWidth: page.availableWidth
        viewHeight: page.availableHeight
    }

    header: AppBar {
        visible: !home.loading
        title: home.title
        subtitle: home.subtitle
        titleSize: Theme.fontTitle
        subtitleSize: Theme.fontCaption
        IconButton {
            objectName: "searchButton"
            Accessible.name: "搜索手册"
            ToolTip.visible: hovered
            ToolTip.text: "搜索手册 (Ctrl+F)"
            contentItem: Icon { name: "magnify"; color: Theme.appBarForeground; size: Theme.iconMedium }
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

    LoadPane {
        anchors.fill: parent
        loading: home.loading
        Flickable {
            id: scroller
            objectName: "homeScroller"
            anchors.fill: parent
            focus: true
            ScrollKeys.enabled: true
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
                spacing: Theme.spacingL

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
                    color: Theme.legible(Theme.brown, Theme.tagGround(Theme.primary, Theme.pageBackground))
                    font.pixelSize: Theme.fontSmall
                    leftPadding: Theme.spacingM
                    rightPadding: Theme.spacingM
                    topPadding: Theme.spacingXs
                    bottomPadding: Theme.spacingXs
                    background: Rectangle {
                        radius: height / 2
                        color: Theme.alpha(Theme.primary, 0.1)
                    }
                }

                GradientCard {
                    objectName: "prefaceCard"
                    Layout.fillWidth: true
                    colorFrom: Theme.brownFrom
                    colorTo: Theme.brownTo
                    radius: Theme.radiusXl
                    shadowColor: Theme.alpha(Theme.brown, 0.3)
                    shadowOffsetY: 6
                    shadowBlur: 12
                    padding: Theme.spacingXl
                    clickable: true
                    Accessible.name: "前言：在地上，慢慢长成"
                    onClicked: Navigator.push(prefacePage, {})

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacingS
                        IconHeading {
                            Layout.bottomMargin: Theme.spacingS
                            icon: "book-open-variant"
                            text: "前言"
                            iconSize: Theme.iconLarge
                            textSize: Theme.fontHeadline
                        }
                        Label {
                            text: "在地上，慢慢长成"
                            color: Theme.onColor
                            font.pixelSize: Theme.fontTitle
                            font.bold: true
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "一棵树的故事，和一群路人的故事"
                            color: Theme.onColorMuted
                            font.pixelSize: Theme.fontBody
                            wrapMode: Text.Wrap
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacingS
                    spacing: Theme.spacingXs
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.fillWidth: true
                            text: "二十四程旅程"
                            color: Theme.textLarge
                            font.pixelSize: Theme.fontHeadline
                            font.bold: true
                        }
                        Label {
                            objectName: "stageCountLabel"
                            text: "共" + home.stageCount + "程"
                            color: Theme.mutedText
                            font.pixelSize: Theme.fontBody
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "从呼召根源到传承守护，一条灵命长河"
                        color: Theme.mutedText
                        font.pixelSize: Theme.fontBody
                        wrapMode: Text.Wrap
                    }
                }

                Grid {
                    objectName: "stageGrid"
                    columns: home.columns
                    spacing: Theme.spacingS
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
                            tint: model.tint
                            onClicked: Navigator.push(Qt.resolvedUrl("StagePage.qml"),
                                                 {stageId: model.stageId, stage: model.entry})
                        }
                    }
                }

                GradientCard {
                    objectName: "conclusionCard"
                    Layout.fillWidth: true
                    colorFrom: Theme.greenFrom
                    colorTo: Theme.greenTo
                    radius: Theme.radiusXl
                    shadowColor: Theme.alpha(Theme.green, 0.3)
                    shadowOffsetY: 6
                    shadowBlur: 12
                    padding: Theme.spacingXl
                    clickable: true
                    Accessible.name: "全书结语：在地上，一程一里，慢慢前行"
                    onClicked: Navigator.push(conclusionPage, {})

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacingS
                        IconHeading {
                            Layout.bottomMargin: Theme.spacingS
                            icon: "flag"
                            text: "全书结语"
                            iconSize: Theme.iconLarge
                            textSize: Theme.fontHeadline
                        }
                        Label {
                            text: "在地上，一程一里，慢慢前行"
                            color: Theme.onColor
                            font.pixelSize: Theme.fontSubtitle
                            font.bold: true
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "持续成长的群体——沙龙，是路，不是终点"
                            color: Theme.onColorMuted
                            font.pixelSize: Theme.fontLabel
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
