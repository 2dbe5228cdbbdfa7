import QtQuick
import Solvane
import Solvane.Ui

// A countdown figure, each digit in a box as wide as the widest digit so the
// figures never shift as they count.
Item {
    id: figure
    property string value

    implicitHeight: Theme.fontDisplay * 1.1

    FontMetrics {
        id: digits
        font.family: WelcomePalette.serif
        font.pixelSize: Theme.fontDisplay
    }
    readonly property real digitWidth: Math.max(...Array.from("0123456789", d => digits.advanceWidth(d)))

    Row {
        anchors.centerIn: parent
        Repeater {
            model: figure.value.length
            WelcomeText {
                required property int index
                width: figure.digitWidth
                height: figure.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: figure.value.charAt(index)
                color: WelcomePalette.paleGold
                font: digits.font
            }
        }
    }
}
