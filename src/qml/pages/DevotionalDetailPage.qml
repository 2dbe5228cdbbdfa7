import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// Today's devotional in full: source, title, the verse, its interpretation (or the
// Sunday reminder), a field for the reader's own thoughts and the completion button.
Page {
    id: page
    objectName: "devotionalDetailPage"
    // As made by DevotionalPageState: isSunday, title, sourceLabel, reference, verse, explanation.
    property var entry: ({})
    readonly property DevotionalDetailPageState detailState: detail
    readonly property color tint: Theme.alpha(Theme.primary, 0.12)
    // The page font's own line height, in font sizes: the verse and the explanation
    // are spaced at 1.6 of it.
    readonly property real naturalLine: 1.45

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: "今日亮光"
        showBack: true
        onBack: Navigator.pop()
        VerseImageButton {
            verse: detail.entry.verse ?? ""
            reference: detail.entry.reference ?? ""
            onMessage: text => snackBar.show(text)
        }
        ReadingPanelButton {}
    }

    DevotionalDetailPageState {
        id: detail
        entry: page.entry
    }
    ReflectionDraft {
        id: reflection
        reference: page.entry.reference ?? ""
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        focus: true
        ScrollKeys.enabled: true
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(scroller.width - 2 * Theme.spacingL,
                            ReadingStyle.columnWidth(Theme.readingWidth, Theme.fontReading * TextScale.factor, 0))
            x: (scroller.width - width) / 2
            y: 24
            spacing: 0

            Rectangle {
                objectName: "sourceBadge"
                visible: badgeText.text !== ""
                implicitWidth: badgeText.implicitWidth + 24
                implicitHeight: badgeText.implicitHeight + 8
                Layout.maximumWidth: column.width
                radius: height / 2
                color: page.tint
                Label {
                    id: badgeText
                    objectName: "sourceBadgeText"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 24)
                    text: detail.entry.sourceLabel ?? ""
                    color: Theme.legible(Theme.brown, Theme.tagGround(Theme.primary, Theme.pageBackground))
                    font.pixelSize: Theme.fontSmall
                    elide: Text.ElideRight
                }
            }

            Label {
                objectName: "entryTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingL
                text: detail.entry.title ?? ""
                color: Theme.textLarge
                font.pixelSize: Theme.fontHero
                font.bold: true
                wrapMode: Text.Wrap
            }

            Rectangle {
                objectName: "quotationBox"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingXl
                implicitHeight: quotation.implicitHeight + 36
                radius: Theme.cardRadius
                color: page.tint
                border.color: Theme.alpha(Theme.primary, 0.3)
                border.width: 1
                ColumnLayout {
                    id: quotation
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: Theme.spacingM
                    StyledText {
                        objectName: "quotedVerse"
                        Layout.fillWidth: true
                        text: "“" + (detail.entry.verse ?? "") + "”"
                        color: Theme.textLarge
                        pixelSize: Theme.fontTitle
                        family: ReadingStyle.scriptureUpright ? ReadingStyle.scriptureFamily : ReadingStyle.family
                        italic: !ReadingStyle.scriptureUpright
                        lineHeight: 1.6 * page.naturalLine
                    }
                    Label {
                        objectName: "reference"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: detail.entry.reference ?? ""
                        color: Theme.mutedText
                        font.pixelSize: Theme.fontLabel
                        horizontalAlignment: Text.AlignRight
                        wrapMode: Text.Wrap
                    }
                }
            }

            Label {
                objectName: "explanationHeading"
                Layout.topMargin: Theme.spacingXxl
                text: detail.entry.isSunday ? "周日提醒" : "默想与解读"
                color: Theme.textLarge
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
            StyledText {
                objectName: "explanation"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingM
                text: detail.explanation
                color: Theme.textMedium
                pixelSize: Theme.fontReading
                lineHeight: 1.6 * page.naturalLine
            }

            Label {
                Layout.topMargin: Theme.spacingXxl
                text: "我的心得"
                color: Theme.textLarge
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
            // Four lines high; longer thoughts scroll inside the field. Kept as today's reflection.
            ScrollView {
                id: thoughtsView
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingM
                Layout.preferredHeight: 4 * thoughtsMetrics.lineSpacing + thoughts.topPadding + thoughts.bottomPadding
                FontMetrics {
                    id: thoughtsMetrics
                    font: thoughts.font
                }
                TextArea {
                    id: thoughts
                    objectName: "thoughtsField"
                    placeholderText: "记录你的感动..."
                    placeholderTextColor: Theme.placeholderText
                    // Today's saved text goes in once the field is laid out (set earlier, the
                    // wrapped text and the scroll view size each other in a loop).
                    Component.onCompleted: Qt.callLater(() => text = reflection.text)
                    onTextChanged: reflection.text = text
                    Accessible.name: "我的心得"
                    // Tab leaves the field for the next control instead of typing a tab.
                    Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: Theme.fontReading
                    color: Theme.textLarge
                    topPadding: Theme.spacingM
                    bottomPadding: Theme.spacingM
                    leftPadding: Theme.spacingL
                    rightPadding: Theme.spacingL
                    background: Rectangle {
                        implicitHeight: thoughtsView.height
                        radius: Theme.radiusS
                        color: Theme.card
                        border.width: thoughts.activeFocus ? 2 : 1
                        border.color: thoughts.activeFocus ? Theme.primary : Theme.fieldBorder
                    }
                }
            }

            // Why the reflection is not kept (too long, or the disk refused it).
            Label {
                objectName: "thoughtsProblem"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingS
                visible: reflection.problem !== ""
                text: reflection.problem
                color: Theme.redText
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            TextButton {
                id: completeButton
                objectName: "completeButton"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingXxl
                Layout.preferredHeight: 48
                enabled: detail.canComplete
                text: detail.completed ? "今日已完成 ✓" : "完成今日亮光"
                onClicked: detail.complete()
                contentItem: Label {
                    text: completeButton.text
                    color: completeButton.enabled ? Theme.buttonText : Theme.disabledText
                    font.pixelSize: Theme.fontSubtitle
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: Theme.buttonRadius
                    color: !completeButton.enabled ? Theme.disabledFill
                                                   : (completeButton.down ? Theme.buttonPressed : Theme.button)
                }
            }
        }
    }

    SnackBar { id: snackBar }
}
