import QtQuick
import Solvane
import Solvane.Ui

// The walker logo: the emblem with the walker striding over its ground, leaning
// slightly back on his front foot; with `glow`, a warm shadow under the circle.
Item {
    id: logo
    property real size: 56
    property bool glow: false
    readonly property real unit: size / 200  // the emblem is designed in a 200 × 200 square

    implicitWidth: size
    implicitHeight: size

    Item { id: disc; anchors.fill: parent }
    SoftShadow {
        visible: logo.glow
        target: disc
        targetRadius: logo.size / 2
        blur: 18
        offsetY: 6
        color: WelcomePalette.logoGlow
    }
    WalkerLogoPainter { anchors.fill: parent }
    Image {
        x: 105 * logo.unit
        y: 15 * logo.unit
        width: 74 * logo.unit
        height: 149 * logo.unit
        source: AssetUrls.url("assets/images/logo_walker.png")
        // Decoded near the size shown: the figure is drawn tiny.
        sourceSize: Qt.size(Math.ceil(width * 2), Math.ceil(height * 2))
        smooth: true
        transform: Rotation {
            origin.x: 0.95475 * logo.unit * 74
            origin.y: 0.92415 * logo.unit * 149
            angle: -3
        }
    }
}
