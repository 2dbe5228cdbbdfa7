import QtQuick
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The text runs, tables and verse layouts of a card, each below its own gap.
ColumnLayout {
    id: root
    property var items: [] // {type: "text" | "table" | "lamp", gapAbove, …}
    property color textColor: Theme.readingText
    property real textSize: Theme.fontBody
    property int textWeight: ReadingStyle.bodyWeight
    // The card's colour: the rule beside scripture set upright.
    property color accent: Theme.primary
    property real lineHeight: 1.9
    property string highlightQuery
    // The "more" note was pressed: the next part of a long text is wanted.
    signal moreRequested()
    // The y of the first marked word among the items, or -1; asked once the items are laid out.
    function highlightY() {
        for (let i = 0; i < slots.count; ++i) {
            const slot = slots.itemAt(i)
            const y = slot && slot.item ? slot.item.highlightY() : -1
            if (y >= 0)
                return slot.y + y
        }
        return -1
    }
    spacing: 0

    Repeater {
        id: slots
        model: root.items
        delegate: Loader {
            id: slot
            required property var modelData
            Layout.fillWidth: true
            Layout.topMargin: modelData.gapAbove
            Layout.preferredHeight: item ? item.implicitHeight : 0
            sourceComponent: modelData.type === "table" ? table : modelData.type === "lamp" ? lamp
                           : modelData.type === "more" ? more : plain

            Component {
                id: plain
                StyledText {
                    objectName: "styledText"
                    text: slot.modelData.text
                    color: root.textColor
                    pixelSize: root.textSize
                    weight: root.textWeight
                    lineHeight: root.lineHeight
                    highlightQuery: root.highlightQuery
                }
            }
            Component {
                id: table
                Item {
                    function highlightY() { return frame.hasHighlight ? 0 : -1 }
                    implicitHeight: frame.implicitHeight
                    TextTable {
                        id: frame
                        objectName: "textTable"
                        room: parent.width
                        width: Math.min(implicitWidth, parent.width)
                        height: implicitHeight
                        columns: slot.modelData.columns
                        cells: slot.modelData.cells
                        highlightQuery: root.highlightQuery
                    }
                }
            }
            Component {
                id: more
                MoreNote {
                    function highlightY() { return -1 }
                    hidden: slot.modelData.hidden
                    onShowMore: root.moreRequested()
                }
            }
            Component {
                id: lamp
                LampVerses {
                    pieces: slot.modelData.pieces
                    textColor: root.textColor
                    textSize: root.textSize
                    accent: root.accent
                    highlightQuery: root.highlightQuery
                }
            }
        }
    }
}
