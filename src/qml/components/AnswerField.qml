import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "我的回答" under a section's questions: the reader's answer, kept for the section
// while they type. A text over the limit is not kept, and the line under the field
// says so.
ColumnLayout {
    id: answer
    property alias stageId: draft.stageId
    property alias sectionId: draft.sectionId
    property alias sectionTitle: draft.title
    property color accent: Theme.primary
    readonly property alias field: area

    spacing: Theme.spacingS

    AnswerDraft { id: draft }

    Label {
        text: "我的回答"
        color: Theme.legible(answer.accent, Theme.card)
        font.pixelSize: Theme.fontBody * TextScale.factor
        font.bold: true
    }
    // Four lines high; a longer answer scrolls inside the field.
    ScrollView {
        id: view
        Layout.fillWidth: true
        Layout.preferredHeight: 4 * metrics.lineSpacing + area.topPadding + area.bottomPadding
        FontMetrics {
            id: metrics
            font: area.font
        }
        TextArea {
            id: area
            objectName: "answerField"
            placeholderText: "写下你对这些问题的回答…"
            placeholderTextColor: Theme.placeholderText
            // The saved answer goes in once the field is laid out (set earlier, the
            // wrapped text and the scroll view size each other in a loop).
            Component.onCompleted: Qt.callLater(() => text = draft.text)
            onTextChanged: draft.text = text
            Accessible.name: "我的回答"
            Accessible.description: draft.problem
            // Tab leaves the field for the next control instead of typing a tab.
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            wrapMode: TextEdit.Wrap
            font.pixelSize: Theme.fontReading * TextScale.factor
            font.family: ReadingStyle.family
            color: Theme.textLarge
            topPadding: Theme.spacingM
            bottomPadding: Theme.spacingM
            leftPadding: Theme.spacingM
            rightPadding: Theme.spacingM
            background: Rectangle {
                implicitHeight: view.height
                radius: Theme.buttonRadius
                color: Theme.card
                border.width: area.activeFocus ? 2 : 1
                border.color: area.activeFocus ? answer.accent : Theme.fieldBorder
            }
        }
    }
    Label {
        objectName: "answerProblem"
        Layout.fillWidth: true
        visible: draft.problem !== ""
        text: draft.problem
        color: Theme.redText
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
