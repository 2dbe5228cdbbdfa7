import QtQuick
import QtQuick.Layouts
import Solvane

// The text runs, tables and verse layouts of a card, each below its own gap.
ColumnLayout {
    id: root
    property var items: [] // {type: "text" | "table" | "lamp", gapAbove, …}
    property color textColor: "#3A2A1A"
    property real textSize: 14
    property int textWeight: Font.Bold
    property real lineHeight: 1.9
    property string highlightQuery
    // The y of the first marked word among the items, or -1; read once the items are laid out.
    function firstHighlightY() {
        for (let i = 0; i < slots.count; ++i) {
            const slot = slots.itemAt(i)
            if (slot && slot.item && slot.item.firstHighlightY !== undefined && slot.item.firstHighlightY >= 0)
                return slot.y + slot.item.firstHighlightY
            if (slot && slot.item && slot.item.hasHighlight)
                return slot.y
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
            sourceComponent: modelData.type === "table" ? table : modelData.type === "lamp" ? lamp : plain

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
                    readonly property bool hasHighlight: frame.hasHighlight
                    implicitHeight: frame.implicitHeight
                    TextTable {
                        id: frame
                        objectName: "textTable"
                        width: Math.min(implicitWidth, parent.width)
                        height: implicitHeight
                        columns: slot.modelData.columns
                        cells: slot.modelData.cells
                        highlightQuery: root.highlightQuery
                    }
                }
            }
            Component {
                id: lamp
                LampVerses {
                    pieces: slot.modelData.pieces
                    textColor: root.textColor
                    textSize: root.textSize
                    highlightQuery: root.highlightQuery
                }
            }
        }
    }
}
