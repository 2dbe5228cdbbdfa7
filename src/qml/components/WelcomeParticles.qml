import QtQuick
import Solvane.Ui

// Dust and embers over the hero, moved once per displayed frame.
ParticlePainter {
    id: field
    FrameAnimation {
        running: field.visible
        onTriggered: field.advance(elapsedTime * 1000)
    }
}
