import QtQuick
import Solvane.Ui

// Dust and embers over the hero, moved once per frame of the scene's clock.
ParticlePainter {
    id: field
    property real frameTime: 0  // ms
    onFrameTimeChanged: if (visible) advance(frameTime)
}
