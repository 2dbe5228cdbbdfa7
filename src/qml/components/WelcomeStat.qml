import QtQuick
import Solvane
import Solvane.Ui

// A figure over its label.
Column {
    property string value
    property string label
    spacing: Theme.spacingXxs
    WelcomeText {
        anchors.horizontalCenter: parent.horizontalCenter
        text: parent.value
        color: WelcomePalette.paleGold
        font.pixelSize: Theme.fontBody
        font.bold: true
    }
    WelcomeText {
        anchors.horizontalCenter: parent.horizontalCenter
        text: parent.label
        color: WelcomePalette.dimSand
        font.pixelSize: Theme.fontCaption
        font.letterSpacing: 0.9
    }
}
