import QtQuick
import QtQuick.Window
import Solvane
import Solvane.Ui

// The next salon meeting: what it is about, a live countdown to Friday 19:30,
// the seats taken and a call to join. Only the figures change, so the rest is
// drawn once and kept as a picture, made at `renderScale` (the scale the card is
// shown at) so its text stays sharp; the figures are drawn live over their cells.
Item {
    id: card
    property real renderScale: 1
    // Room around the body for its shadow.
    readonly property int margin: 44

    implicitHeight: body.implicitHeight

    NextMeetingCountdown { id: countdown }

    Item {
        id: still
        x: -card.margin
        y: -card.margin
        width: card.width + 2 * card.margin
        height: card.height + 2 * card.margin
        // The software scene graph repaints only what changed and fills a layer white.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        readonly property real pixels: card.renderScale * Screen.devicePixelRatio
        layer.textureSize: Qt.size(Math.ceil(width * pixels), Math.ceil(height * pixels))

        NextMeetingCardBody {
            id: body
            x: card.margin
            y: card.margin
            width: card.width
        }
    }

    Row {
        x: body.figuresOrigin.x
        y: body.figuresOrigin.y
        spacing: body.cellSpacing
        Repeater {
            model: 4
            CountdownFigure {
                required property int index
                objectName: "countdownFigure" + index
                width: body.cellWidth
                value: countdown.cells[index] ?? ""
            }
        }
    }
}
