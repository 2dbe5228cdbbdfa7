import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The card at the end of a section that leads on: "下一里", the stopover or the
// next stage, with the title of where it leads.
GradientCard {
    id: card
    property string label
    property string target

    colorFrom: "white"
    radius: 14
    padding: 16
    borderColor: Qt.rgba(0xD4 / 255, 0xA5 / 255, 0x74 / 255, 0.35)
    borderWidth: 1
    shadowColor: Qt.rgba(0xD4 / 255, 0xA5 / 255, 0x74 / 255, 0.12)
    shadowOffsetY: 2
    shadowBlur: 8
    clickable: true
    Accessible.name: card.label + "：" + card.target

    RowLayout {
        width: parent.width
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "readOnLabel"
                text: card.label
                color: "#8B7355"
                font.family: Theme.fontFamily
                font.pixelSize: 13 * TextScale.factor
            }
            Label {
                objectName: "readOnTitle"
                Layout.fillWidth: true
                text: card.target
                color: "#3A2A1A"
                font.family: Theme.fontFamily
                font.pixelSize: 16 * TextScale.factor
                font.bold: true
                wrapMode: Text.Wrap
            }
        }
        Icon {
            name: "chevron-right"
            color: "#D4A574"
            size: 28
        }
    }
}
