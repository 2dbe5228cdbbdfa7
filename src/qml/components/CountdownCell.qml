import QtQuick
import Solvane
import Solvane.Ui

// A countdown cell: its box and unit, with room on top for the figure, which the
// card draws over it.
Rectangle {
    id: cell
    property string label
    readonly property real figureTop: content.topPadding

    implicitHeight: content.implicitHeight
    color: WelcomePalette.cellFill
    border.width: 1
    border.color: WelcomePalette.hairline
    radius: 12

    Column {
        id: content
        width: parent.width
        topPadding: 8
        bottomPadding: 6
        spacing: 2
        CountdownFigure { width: parent.width }
        WelcomeText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: cell.label
            color: WelcomePalette.bronze
            font.pixelSize: Theme.fontCaption
            font.letterSpacing: 2.0
        }
    }
}
