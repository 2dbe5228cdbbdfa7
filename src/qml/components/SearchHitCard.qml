import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// One search result: the section's id and title, how often the words occur, and
// up to two snippets with the words marked. Opens the section.
ElevatedCard {
    id: card
    property string title
    property int count
    property var snippets: [] // rich text

    objectName: "searchHit"
    clickable: true
    padding: Theme.spacingL
    Accessible.name: title + "，" + count + " 处"

    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingS
        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "searchHitTitle"
                Layout.fillWidth: true
                text: card.title
                color: Theme.textLarge
                font.pixelSize: Theme.fontSubtitle * TextScale.factor
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                text: card.count + " 处"
                color: Theme.textSmall
                font.pixelSize: Theme.fontLabel
            }
        }
        Repeater {
            model: card.snippets
            delegate: Label {
                required property string modelData
                objectName: "searchSnippet"
                Layout.fillWidth: true
                text: modelData
                textFormat: Text.RichText
                color: Theme.textMedium
                font.pixelSize: Theme.fontBody * TextScale.factor
                wrapMode: Text.Wrap
                maximumLineCount: 3
            }
        }
    }
}
