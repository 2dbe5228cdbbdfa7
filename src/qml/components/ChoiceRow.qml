import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// One reading preference: its name and its options side by side, the chosen one filled.
// Each option is a radio button to screen readers, named with the preference ("字体：楷体").
ColumnLayout {
    id: row
    property string label
    property var options: []
    property int chosen: 0
    signal choose(int index)

    spacing: Theme.spacingS

    Label {
        text: row.label
        color: Theme.textLarge
        font.pixelSize: Theme.fontBody
    }
    Flow {
        Layout.fillWidth: true
        spacing: Theme.spacingS
        Repeater {
            model: row.options
            // A radio button to screen readers; the choice, not a click, checks it.
            delegate: RadioButton {
                id: chip
                required property string modelData
                required property int index
                readonly property bool selected: index === row.chosen
                objectName: "choice_" + modelData
                Accessible.name: row.label + "：" + modelData
                checkable: false
                checked: selected
                indicator: null
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                leftPadding: Theme.spacingM
                rightPadding: Theme.spacingM
                topPadding: Theme.spacingS
                bottomPadding: Theme.spacingS
                onClicked: row.choose(index)
                Accessible.onPressAction: clicked()
                Accessible.onToggleAction: clicked()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: Label {
                    text: chip.modelData
                    color: chip.selected ? Theme.buttonText : Theme.chipText
                    font.pixelSize: Theme.fontLabel
                    font.bold: chip.selected
                }
                background: Rectangle {
                    radius: height / 2
                    color: chip.selected ? Theme.button : Theme.chip
                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: Theme.pressTint
                        opacity: chip.down ? 0.08 : (chip.hovered ? 0.04 : 0)
                    }
                }
            }
        }
    }
}
