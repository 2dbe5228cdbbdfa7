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

    colorFrom: Theme.card
    radius: Theme.radiusL
    padding: Theme.spacingL
    borderColor: Theme.alpha(Theme.primary, 0.35)
    borderWidth: 1
    shadowColor: Theme.alpha(Theme.primary, 0.12)
    shadowOffsetY: 2
    shadowBlur: 8
    clickable: true
    Accessible.name: card.label + "：" + card.target

    RowLayout {
        width: parent.width
        spacing: Theme.spacingM
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs
            Label {
                objectName: "readOnLabel"
                text: card.label
                color: Theme.brownText
                font.pixelSize: Theme.fontLabel * TextScale.factor
            }
            Label {
                objectName: "readOnTitle"
                Layout.fillWidth: true
                text: card.target
                color: Theme.readingText
                font.pixelSize: Theme.fontSubtitle * TextScale.factor
                font.bold: true
                wrapMode: Text.Wrap
            }
        }
        Icon {
            name: "chevron-right"
            color: Theme.primaryIcon
            size: Theme.iconLarge
        }
    }
}
