import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// One search result: the section's id and title, how often the words occur, and
// up to two snippets with the words marked. Opens the section. The reader's own
// answer found there (mine) carries the tag 我的回答.
ElevatedCard {
    id: card
    property string title
    property int count
    property var snippets: [] // rich text
    property bool mine: false

    objectName: "searchHit"
    clickable: true
    padding: Theme.spacingL
    Accessible.name: (mine ? "我的回答：" : "") + title + "，" + count + " 处"

    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingS
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            Rectangle {
                objectName: "answerTag"
                visible: card.mine
                implicitWidth: tag.implicitWidth + 2 * Theme.spacingS
                implicitHeight: tag.implicitHeight + Theme.spacingXs
                radius: Theme.radiusXs
                color: Theme.alpha(Theme.primary, 0.15)
                Label {
                    id: tag
                    anchors.centerIn: parent
                    text: "我的回答"
                    color: Theme.legible(Theme.primary, Theme.tagGround(Theme.primary, Theme.card))
                    font.pixelSize: Theme.fontSmall
                }
            }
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
