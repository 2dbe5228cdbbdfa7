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
    spacing: 0

    Repeater {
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
                }
            }
            Component {
                id: table
                Item {
                    implicitHeight: frame.implicitHeight
                    TextTable {
                        id: frame
                        objectName: "textTable"
                        width: Math.min(implicitWidth, parent.width)
                        height: implicitHeight
                        columns: slot.modelData.columns
                        cells: slot.modelData.cells
                    }
                }
            }
            Component {
                id: lamp
                LampVerses {
                    pieces: slot.modelData.pieces
                    textColor: root.textColor
                    textSize: root.textSize
                }
            }
        }
    }
}
