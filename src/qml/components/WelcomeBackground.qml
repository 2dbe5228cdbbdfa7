import QtQuick
import Solvane
import Solvane.Ui

// The night behind the welcome scene, warmest at the bottom, where a faint glow
// rises from just below the middle of the bottom edge.
NightBackground {
    topColor: WelcomePalette.nightTop
    middleColor: WelcomePalette.nightMiddle
    middleStop: 0.4
    bottomColor: WelcomePalette.nightBottom
    glowColor: WelcomePalette.glowCentre
    glowCentre: Qt.point(0.5, 1.025)
    glowRadius: 0.9
}
