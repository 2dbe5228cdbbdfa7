import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// A table of plain cells with a tinted header row: each column as wide as its widest
// cell when the table fits; in a narrow room the cells wrap, and the table scrolls
// sideways (with a scrollbar in the theme's colours) only when a single word cannot fit.
Rectangle {
    id: frame
    property int columns: 1
    property var cells: [] // row by row: {text, header}
    property string highlightQuery
    readonly property bool hasHighlight: highlightQuery !== "" && cells.some(cell => SearchMarkup.matches(cell.text, highlightQuery))
    readonly property int rows: columns > 0 ? Math.ceil(cells.length / columns) : 0
    // The room it may take; it takes less when its cells need less.
    property real room: 0
    readonly property int cellPadding: 10
    readonly property font cellFont: Qt.font({ family: Theme.fontFamily, pixelSize: Theme.fontLabel * TextScale.factor })
    readonly property font headerFont: Qt.font({ family: Theme.fontFamily, pixelSize: Theme.fontLabel * TextScale.factor,
                                                 bold: true })
    readonly property var columnWidths: TableColumns.widths(cells.map(cell => cell.text), columns, cellFont, headerFont,
                                                            cellPadding, Math.max(0, room - 2))
    readonly property bool scrolls: grid.implicitWidth + 2 > width + 0.5

    implicitWidth: grid.implicitWidth + 2
    implicitHeight: grid.implicitHeight + 2 + (scrolls ? bar.height : 0)
    radius: Theme.radiusS
    color: Theme.transparent
    border.color: Theme.divider
    border.width: 1

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: parent.border.width
        contentWidth: grid.implicitWidth
        contentHeight: grid.implicitHeight
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: frame.scrolls
        clip: true
        ScrollBar.horizontal: ScrollBar {
            id: bar
            objectName: "tableScrollBar"
            policy: frame.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            contentItem: Rectangle {
                implicitHeight: 6
                radius: Theme.radiusXs
                color: Theme.scrollHandle
                opacity: bar.pressed ? 1 : 0.85
            }
            background: Rectangle { implicitHeight: 6; color: Theme.scrollTrack }
        }

        GridLayout {
            id: grid
            columns: Math.max(1, frame.columns)
            rowSpacing: 0
            columnSpacing: 0

            Repeater {
                model: frame.cells
                delegate: Rectangle {
                    id: cell
                    required property var modelData
                    required property int index
                    readonly property int column: index % frame.columns
                    readonly property int row: Math.floor(index / frame.columns)
                    Layout.fillHeight: true
                    Layout.preferredWidth: frame.columnWidths[column] ?? 0
                    implicitWidth: frame.columnWidths[column] ?? 0
                    implicitHeight: label.implicitHeight + 14
                    color: modelData.header ? Theme.tableHeader : Theme.transparent

                    Text {
                        id: label
                        readonly property bool marked: frame.highlightQuery !== ""
                            && SearchMarkup.matches(cell.modelData.text, frame.highlightQuery)
                        x: frame.cellPadding
                        width: parent.width - 2 * frame.cellPadding
                        anchors.verticalCenter: parent.verticalCenter
                        wrapMode: Text.Wrap
                        text: marked ? SearchMarkup.highlight(cell.modelData.text, frame.highlightQuery,
                                                                Theme.searchHighlight, Theme.searchHighlightText)
                                     : cell.modelData.text
                        textFormat: marked ? Text.RichText : Text.PlainText
                        color: cell.modelData.header ? Theme.tableHeaderText : Theme.bodyText
                        font: cell.modelData.header ? frame.headerFont : frame.cellFont
                    }
                    // Inner lines only; the frame draws the outline.
                    Rectangle {
                        visible: cell.column < frame.columns - 1
                        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                        width: 1
                        color: Theme.divider
                    }
                    Rectangle {
                        visible: cell.row < frame.rows - 1
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                        height: 1
                        color: Theme.divider
                    }
                }
            }
        }
    }
}
