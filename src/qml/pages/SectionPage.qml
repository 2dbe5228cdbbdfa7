import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// One section of a stage: a golden header that collapses as the page scrolls, with
// the reading progress along its edge, the title card, one expandable card per part
// of the text and the button that marks the section read. A stopover is shown
// instead as one continuous reading under a brown header.
Page {
    id: page
    objectName: "sectionPage"
    property string stageId
    property string sectionId
    property var sectionData
    // A search result's card to open and the words to mark in it.
    property int focusCard: -1
    property string highlightQuery
    // Opened to the reader's answer (from 我的 or a search).
    property bool focusAnswer: false
    readonly property SectionPageState sectionState: pageState

    SectionPageState {
        id: pageState
        stageId: page.stageId
        sectionId: page.sectionId
        title: page.title
        sectionData: page.sectionData
        focusCard: page.focusCard
        onMarkedRead: confirmation => snackBar.show(confirmation)
        onMarkFailed: message => snackBar.show(message)
    }

    function close() {
        Navigator.pop()
    }

    // Where the page opens: at the search result's first marked word (in its card,
    // or in the items given), else where the reader left it; -1 for the top.
    function placeTarget(cardList, cards, items, itemsTop, collapsedHeight) {
        const margin = collapsedHeight + 48
        if (page.focusAnswer && cards) {
            const questions = cards.itemAt(pageState.answerCard)
            return questions ? Math.max(0, cardList.y + questions.y + questions.footerY - margin) : -1
        }
        if (page.focusCard >= 0 && cards) {
            const card = cards.itemAt(page.focusCard)
            if (!card)
                return -1
            const marked = card.bodyItem ? card.bodyItem.highlightY() : -1
            const inner = marked >= 0 ? card.bodyY + marked : 48
            return Math.max(0, cardList.y + card.y + inner - margin)
        }
        if (page.highlightQuery !== "" && items) {
            const y = items.highlightY()
            return y < 0 ? -1 : Math.max(0, itemsTop + y - margin)
        }
        return pageState.restoreOffset
    }

    background: Rectangle { color: Theme.readingBackground }

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (pageState.body) {
            case SectionPageState.Cards: return cardsView
            case SectionPageState.Stopover: return stopoverView
            default: return messageView
            }
        }
    }

    SnackBar { id: snackBar; topInset: Theme.barHeight }

    // Loading, nothing to show, or a text that could not be read: a plain bar to go back by.
    Component {
        id: messageView
        Item {
            AppBar {
                id: bar
                width: parent.width
                title: page.title
                showBack: true
                onBack: page.close()
            }
            Item {
                anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
                BusyIndicator {
                    anchors.centerIn: parent
                    running: pageState.body === SectionPageState.Loading
                    visible: running
                }
                Label {
                    objectName: "messageText"
                    anchors.centerIn: parent
                    visible: pageState.body === SectionPageState.LoadFailed
                             || pageState.body === SectionPageState.NoContent
                    text: pageState.body === SectionPageState.LoadFailed ? "内容加载失败" : "暂无内容"
                    color: Theme.mutedText
                    font.pixelSize: Theme.fontBody
                }
                ColumnLayout {
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 560)
                    visible: pageState.body === SectionPageState.ParseError
                    spacing: Theme.spacingM
                    Icon {
                        Layout.alignment: Qt.AlignHCenter
                        name: "alert-circle"
                        color: Theme.redText
                        size: Theme.iconHuge
                    }
                    Label {
                        objectName: "parseErrorText"
                        Layout.fillWidth: true
                        text: "解析错误: " + pageState.parseError
                        color: Theme.redText
                        font.pixelSize: Theme.fontBody
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    Component {
        id: cardsView
        Item {
            Flickable {
                id: scroller
                objectName: "sectionScroller"
                anchors.fill: parent
                contentWidth: width
                focus: true
                ScrollKeys.enabled: true
                ScrollKeys.topInset: header.collapsedHeight
                contentHeight: list.y + list.implicitHeight + 24
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                onContentYChanged: pageState.updateProgress(contentY - originY, contentHeight - height)
                onMovementStarted: placer.stop()

                PagePlacer {
                    id: placer
                    flickable: scroller
                    target: () => page.placeTarget(list, cardRepeater, null, 0, header.collapsedHeight)
                }

                ColumnLayout {
                    id: list
                    y: header.expandedHeight + 16
                    // A card's text sits inside its border and margins (2 + 2 × 16).
                    width: Math.min(scroller.width - 32,
                                    ReadingStyle.columnWidth(Theme.readingWidth, Theme.fontBody * TextScale.factor, 34))
                    x: (scroller.width - width) / 2
                    spacing: 0

                    GradientCard {
                        objectName: "titleCard"
                        Layout.fillWidth: true
                        Layout.bottomMargin: Theme.spacingL
                        visible: pageState.headerText !== ""
                        radius: Theme.radiusL
                        padding: 0
                        clipContent: true
                        shadowColor: Theme.alpha(Theme.primary, 0.15)
                        shadowOffsetY: 2
                        shadowBlur: 8
                        ColumnLayout {
                            width: parent.width
                            spacing: 0
                            // The top of a rounded bar, so the strip follows the card's corners.
                            Item {
                                Layout.fillWidth: true
                                Layout.preferredHeight: 4
                                clip: true
                                Rectangle {
                                    width: parent.width
                                    height: 32
                                    radius: Theme.radiusL
                                    gradient: Gradient {
                                        orientation: Gradient.Horizontal
                                        GradientStop { position: 0; color: Theme.primary }
                                        GradientStop { position: 1; color: Theme.goldLight }
                                    }
                                }
                            }
                            StyledText {
                                Layout.fillWidth: true
                                Layout.margins: Theme.spacingXl
                                text: pageState.headerText
                                color: Theme.readingText
                                pixelSize: Theme.fontReading
                                weight: ReadingStyle.bodyWeight
                                lineHeight: 2
                            }
                        }
                    }

                    Repeater {
                        id: cardRepeater
                        model: pageState.cards
                        delegate: ExpandableCard {
                            id: card
                            required property var model
                            required property int index
                            objectName: "expandableCard"
                            managed: true
                            expanded: model.expanded
                            onToggleRequested: pageState.cards.setExpanded(index, !expanded)
                            Layout.fillWidth: true
                            Layout.bottomMargin: Theme.spacingM
                            emoji: model.icon
                            title: model.title
                            accent: Theme.cardKindColor(model.kind)
                            body: Component {
                                SectionItems {
                                    items: card.model.items
                                    accent: card.accent
                                    highlightQuery: page.highlightQuery
                                    onMoreRequested: pageState.showMore(card.index)
                                }
                            }
                            showFooter: index === pageState.answerCard
                            footer: Component {
                                AnswerField {
                                    stageId: page.stageId
                                    sectionId: page.sectionId
                                    sectionTitle: page.title
                                    accent: card.accent
                                }
                            }
                        }
                    }
                    Item {
                        visible: pageState.parsedCards
                        Layout.preferredHeight: 32 - 12
                    }

                    GradientCard {
                        objectName: "rawCard"
                        Layout.fillWidth: true
                        Layout.bottomMargin: Theme.spacingL
                        visible: pageState.rawText !== ""
                        radius: Theme.radiusL
                        padding: Theme.spacingXl
                        shadowColor: Theme.alpha(Theme.primary, 0.15)
                        shadowOffsetY: 2
                        shadowBlur: 8
                        ColumnLayout {
                            width: parent.width
                            spacing: Theme.spacingM
                            StyledText {
                                Layout.fillWidth: true
                                text: pageState.rawText
                                color: Theme.readingText
                                pixelSize: Theme.fontReading
                                weight: ReadingStyle.bodyWeight
                                lineHeight: 1.9
                                highlightQuery: page.highlightQuery
                            }
                            MoreNote {
                                Layout.fillWidth: true
                                visible: pageState.rawHidden > 0
                                hidden: pageState.rawHidden
                                onShowMore: pageState.showMore(-1)
                            }
                        }
                    }

                    TextButton {
                        id: markButton
                        objectName: "markReadButton"
                        Accessible.name: "标记这程已读完"
                        Layout.alignment: Qt.AlignHCenter
                        leftPadding: Theme.spacingXl
                        rightPadding: Theme.spacingXl
                        topPadding: Theme.spacingM
                        bottomPadding: Theme.spacingM
                        onClicked: {
                            snackBar.avoid = markButton
                            pageState.markRead()
                        }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        contentItem: Row {
                            spacing: Theme.spacingS
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "check-circle-outline"
                                color: Theme.legible(Theme.brown, Theme.readingBackground)
                                size: Theme.iconNormal
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "标记这程已读完"
                                color: Theme.legible(Theme.brown, Theme.readingBackground)
                                font.pixelSize: Theme.fontReading
                            }
                        }
                        background: Rectangle {
                            radius: Theme.radiusS
                            color: Theme.alpha(Theme.primary, markButton.down ? 0.18 : markButton.hovered ? 0.08 : 0)
                            border.color: Theme.primary
                            border.width: 1
                        }
                    }

                    ReadOnCard {
                        objectName: "readOnCard"
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.spacingXl
                        visible: pageState.readOn.label !== undefined
                        label: pageState.readOn.label || ""
                        target: pageState.readOn.title || ""
                        onClicked: Navigator.push(Qt.resolvedUrl(pageState.readOn.url), pageState.readOn.inputs)
                    }
                }
            }
            CollapsingHeader {
                id: header
                objectName: "sectionHeader"
                width: parent.width
                expandedHeight: 140
                scrollY: scroller.contentY - scroller.originY
                colorTop: Theme.grounded(Theme.primary)
                colorBottom: Theme.grounded(Theme.goldShade)
                title: page.title
                showSubtitle: pageState.hasSubtitle
                subtitle: pageState.subtitle
                showProgress: true
                progress: pageState.progress
                actionsWidth: header.width - sectionMeeting.x
                onBack: page.close()
            }
            MeetingButton {
                id: sectionMeeting
                anchors.right: sectionHandout.left
                y: (header.collapsedHeight - height) / 2
                foreground: header.foreground
                stageId: page.stageId
                sections: pageState.presented
            }
            HandoutButton {
                id: sectionHandout
                anchors.right: sectionReading.left
                y: (header.collapsedHeight - height) / 2
                foreground: header.foreground
                stageId: page.stageId
                sections: pageState.presented
                onMessage: text => snackBar.show(text)
            }
            ReadingPanelButton {
                id: sectionReading
                anchors.right: sectionBookmark.left
                y: (header.collapsedHeight - height) / 2
                foreground: header.foreground
            }
            BookmarkButton {
                id: sectionBookmark
                objectName: "bookmarkButton"
                anchors.right: expandAll.left
                y: (header.collapsedHeight - height) / 2
                foreground: header.foreground
                stageId: page.stageId
                sectionId: page.sectionId
                title: page.title
            }
            ExpandAllButton {
                id: expandAll
                objectName: "expandAllButton"
                anchors.right: header.right
                anchors.rightMargin: Theme.spacingXs
                y: (header.collapsedHeight - height) / 2
                visible: pageState.parsedCards
                anyOpen: pageState.cards.anyExpanded
                foreground: header.foreground
                onOpenAll: pageState.cards.setAllExpanded(true)
                onCloseAll: pageState.cards.setAllExpanded(false)
            }
        }
    }

    Component {
        id: stopoverView
        Item {
            Flickable {
                id: scroller
                objectName: "stopoverScroller"
                anchors.fill: parent
                contentWidth: width
                focus: true
                ScrollKeys.enabled: true
                ScrollKeys.topInset: header.collapsedHeight
                contentHeight: readOn.y + readOn.height + 24 + 16
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                onContentYChanged: pageState.updateProgress(contentY - originY, contentHeight - height)
                onMovementStarted: placer.stop()

                PagePlacer {
                    id: placer
                    flickable: scroller
                    target: () => page.placeTarget(null, null, stopoverItems, card.y + card.padding, header.collapsedHeight)
                }

                GradientCard {
                    id: card
                    objectName: "stopoverCard"
                    y: header.expandedHeight + 16
                    width: Math.min(scroller.width - 32,
                                    ReadingStyle.columnWidth(Theme.readingWidth, Theme.fontReading * TextScale.factor, 2 * padding))
                    x: (scroller.width - width) / 2
                    radius: Theme.radiusM
                    padding: Theme.spacingXl
                    shadowColor: Theme.faintShadow
                    shadowOffsetY: 2
                    shadowBlur: 8
                    SectionItems {
                        id: stopoverItems
                        width: parent.width
                        highlightQuery: page.highlightQuery
                        items: pageState.stopoverItems
                        onMoreRequested: pageState.showMore(-1)
                        textColor: Theme.bodyText
                        textSize: Theme.fontReading
                        textWeight: Font.Normal
                        lineHeight: 1.8
                    }
                }
                ReadOnCard {
                    id: readOn
                    objectName: "readOnCard"
                    y: card.y + card.height + (visible ? 24 : 0)
                    width: card.width
                    x: card.x
                    height: visible ? implicitHeight : 0
                    visible: pageState.readOn.label !== undefined
                    label: pageState.readOn.label || ""
                    target: pageState.readOn.title || ""
                    onClicked: Navigator.push(Qt.resolvedUrl(pageState.readOn.url), pageState.readOn.inputs)
                }
            }
            CollapsingHeader {
                id: header
                objectName: "stopoverHeader"
                width: parent.width
                expandedHeight: 120
                scrollY: scroller.contentY - scroller.originY
                colorTop: Theme.grounded(Theme.brownFrom)
                colorBottom: Theme.grounded(Theme.brownTo)
                title: page.title
                actionsWidth: header.width - stopoverReading.x
                onBack: page.close()
            }
            ReadingPanelButton {
                id: stopoverReading
                anchors.right: stopoverBookmark.left
                y: (header.collapsedHeight - height) / 2
                foreground: header.foreground
            }
            BookmarkButton {
                id: stopoverBookmark
                objectName: "bookmarkButton"
                anchors.right: header.right
                anchors.rightMargin: Theme.spacingXs
                y: (header.collapsedHeight - height) / 2
                foreground: header.foreground
                stageId: page.stageId
                sectionId: page.sectionId
                title: page.title
            }
        }
    }
}
