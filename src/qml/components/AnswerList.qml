import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// "我的回答": the sections the reader answered the questions of, the latest first;
// a row opens its section at the answer.
ElevatedCard {
    id: card
    // {stageId, sectionId, title, saved, text} per answer (RecordPageState).
    property var answers: []
    signal open(string stageId, string sectionId)

    padding: 0

    ColumnLayout {
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacingL
            Layout.bottomMargin: Theme.spacingXs
            spacing: Theme.spacingS
            Icon { name: "comment-text-outline"; color: Theme.primaryIcon; size: Theme.recordIconSize }
            Label {
                Layout.fillWidth: true
                text: "我的回答"
                color: Theme.textLarge
                font.pixelSize: Theme.recordHeadingSize
                font.bold: true
            }
        }
        Label {
            objectName: "noAnswers"
            visible: card.answers.length === 0
            Layout.fillWidth: true
            Layout.margins: Theme.spacingL
            Layout.topMargin: Theme.spacingXs
            text: "暂无回答：在里路页 🌊 井边叩问 下写下的回答会留在这里"
            color: Theme.textSmall
            font.pixelSize: Theme.recordTextSize
            wrapMode: Text.Wrap
        }
        Repeater {
            model: card.answers
            MenuRow {
                required property var modelData
                objectName: "answerRow"
                Layout.fillWidth: true
                iconName: "book-open-page-variant"
                title: modelData.title
                // When it was written and its first line (the title names the section).
                subtitle: modelData.saved + "：" + modelData.text.split("\n")[0]
                trailing: "chevron-right"
                Accessible.name: "打开回答 " + modelData.title
                Accessible.description: modelData.text
                onClicked: card.open(modelData.stageId, modelData.sectionId)
            }
        }
        Item { implicitHeight: Theme.spacingS }
    }
}
