import QtQuick
import Qt5Compat.GraphicalEffects

// A soft shadow or glow under a sibling rounded rectangle, offset downwards.
RectangularGlow {
    id: shadow
    required property Item target
    property real targetRadius: 0
    property real blur: 8
    property real offsetY: 0

    x: target.x
    y: target.y + offsetY
    width: target.width
    height: target.height
    glowRadius: blur
    spread: 0
    cornerRadius: Math.min(targetRadius, Math.min(width, height) / 2) + glowRadius
}
