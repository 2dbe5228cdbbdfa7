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
    radius: Theme.radiusM

    Column {
        id: content
        width: parent.width
        topPadding: Theme.spacingS
        bottomPadding: Theme.spacingS
        spacing: Theme.spacingXxs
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
