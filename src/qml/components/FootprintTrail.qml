import QtQuick
import Solvane
import Solvane.Ui

// Five footprints stepping in along a track that lights up from the left.
// Footprints may reach above the box while they grow.
Item {
    id: trail
    property real t: 0   // entrance clock, ms

    implicitWidth: 230
    implicitHeight: 62
    opacity: WelcomeTiming.trailOpacity(t)

    Rectangle {
        id: track
        anchors.bottom: parent.bottom
        width: parent.width
        height: 3
        color: WelcomePalette.track
    }
    SoftShadow {
        target: lit
        visible: lit.width > 0
        blur: 12
        color: WelcomePalette.trailGlow
    }
    Rectangle {
        id: lit
        anchors.bottom: parent.bottom
        width: parent.width * WelcomeTiming.trailFill(trail.t)
        height: 3
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: WelcomePalette.gold }
            GradientStop { position: 1; color: WelcomePalette.paleGold }
        }
    }
    Repeater {
        // Left edge and height of each footprint's bottom above the box's bottom.
        model: [[2, 12], [52, 24], [102, 14], [152, 26], [200, 16]]
        Image {
            required property var modelData
            required property int index
            readonly property var pose: WelcomeTiming.trailFootprint(index, trail.t)
            x: modelData[0]
            y: trail.height - modelData[1] - height
            width: 30
            height: 30
            source: AssetUrls.url("assets/images/footprint_icon.png")
            sourceSize: Qt.size(60, 60)
            smooth: true
            opacity: pose.opacity
            scale: pose.scale
            rotation: pose.rotation
        }
    }
}
