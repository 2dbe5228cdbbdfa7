import QtQuick
import Solvane
import Solvane.Ui

// Text of the welcome scene: its own colours, the program's Chinese face.
Text {
    color: WelcomePalette.cream
    font.family: WelcomePalette.sans
}
