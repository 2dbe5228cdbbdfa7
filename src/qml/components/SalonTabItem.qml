import QtQuick
import Solvane
import Solvane.Ui

// One pictured tab: icon over label; the active one glows and wears a small bar on top.
Item {
    id: item
    property string icon
    property string label
    property bool active: false
    readonly property color tint: active ? WelcomePalette.gold : WelcomePalette.bronze

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 9
        spacing: Theme.spacingXs
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: item.icon
            color: item.tint
            size: 21
        }
        WelcomeText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: item.label
            color: item.tint
            font.pixelSize: Theme.fontCaption
            font.letterSpacing: 2.2
        }
    }

    SoftShadow {
        visible: item.active
        target: indicator
        blur: 8
        offsetY: 2
        color: WelcomePalette.tabGlow
    }
    // Only the bottom corners are round: the top ones are cut off above the bar.
    Item {
        id: indicator
        visible: item.active
        anchors.horizontalCenter: parent.horizontalCenter
        width: 26
        height: 2.5
        clip: true
        Rectangle {
            y: -radius
            width: parent.width
            height: parent.height + radius
            radius: Theme.radiusXs
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: WelcomePalette.gold }
                GradientStop { position: 1; color: WelcomePalette.paleGold }
            }
        }
    }
}
