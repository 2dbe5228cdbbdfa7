import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "字号": the size of every reading text, from 85 % to 160 %, with a sample line.
// The slider takes the arrow keys; the two buttons and Ctrl+= / Ctrl+− do the same steps.
Pane {
    id: row
    padding: 0
    leftPadding: Theme.spacingL
    rightPadding: Theme.spacingM
    topPadding: Theme.spacingM
    bottomPadding: Theme.spacingM
    background: null

    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingS
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            Icon { name: "format-size"; color: Theme.primaryIcon; size: Theme.iconMedium }
            Label {
                Layout.fillWidth: true
                text: "字号"
                color: Theme.textLarge
                font.pixelSize: Theme.fontSubtitle
            }
            Label {
                objectName: "textSizePercent"
                text: TextScale.percent + "%"
                color: Theme.textSmall
                font.pixelSize: Theme.fontBody
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs
            IconButton {
                objectName: "textSizeSmaller"
                Accessible.name: "缩小字号"
                enabled: TextScale.canShrink
                contentItem: Label {
                    text: "A"
                    color: Theme.textMedium
                    font.pixelSize: Theme.fontLabel
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: TextScale.shrink()
            }
            Slider {
                id: slider
                objectName: "textSizeSlider"
                Layout.fillWidth: true
                Accessible.name: "字号"
                Accessible.description: TextScale.percent + "%"
                from: 0
                to: TextScale.stepCount - 1
                stepSize: 1
                snapMode: Slider.SnapAlways
                value: TextScale.step
                Material.accent: Theme.primary
                onMoved: TextScale.step = Math.round(value)
            }
            IconButton {
                objectName: "textSizeLarger"
                Accessible.name: "放大字号"
                enabled: TextScale.canGrow
                contentItem: Label {
                    text: "A"
                    color: Theme.textMedium
                    font.pixelSize: Theme.fontDisplay
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: TextScale.grow()
            }
            IconButton {
                objectName: "textSizeReset"
                Accessible.name: "恢复标准字号"
                enabled: TextScale.percent !== 100
                contentItem: Icon { name: "refresh"; color: Theme.textMedium; size: Theme.iconNormal }
                onClicked: TextScale.reset()
            }
        }
        Label {
            objectName: "textSizeSample"
            Layout.fillWidth: true
            text: "在地上，一程一里，慢慢前行。"
            color: Theme.textMedium
            font.pixelSize: Theme.fontReading * TextScale.factor
            wrapMode: Text.Wrap
        }
    }
}
