import QtQuick
import Solvane.Ui

// A soft shadow or glow under a sibling rounded rectangle, offset downwards: the
// shared nine-patch of its colour, stretched around the target.
BorderImage {
    id: shadow
    required property Item target
    property real targetRadius: 0
    property real blur: 8
    property real offsetY: 0
    property color color
    readonly property real cornerRadius: Math.min(targetRadius, Math.min(target.width, target.height) / 2)
    readonly property int reach: Shadows.reach(blur)
    readonly property int edge: Shadows.border(cornerRadius, blur)

    x: target.x - reach
    y: target.y + offsetY - reach
    width: target.width + 2 * reach
    height: target.height + 2 * reach
    source: Shadows.source(color, cornerRadius, blur)
    border { left: edge; right: edge; top: edge; bottom: edge }
}
