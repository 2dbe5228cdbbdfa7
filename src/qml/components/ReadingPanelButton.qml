import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "Aa" in a reading page's header: opens a small panel of the reading preferences
// beside the text, which shows each choice at once.
IconButton {
    id: button
    // The header's own foreground, so the letters read on its colour.
    property color foreground: Theme.appBarForeground

    objectName: "readingPanelButton"
    Accessible.name: "阅读设置"
    ToolTip.visible: hovered
    ToolTip.text: Accessible.name
    contentItem: Label {
        text: "Aa"
        color: button.foreground
        font.pixelSize: Theme.fontTitle
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    onClicked: panel.open()

    Popup {
        id: panel
        objectName: "readingPanel"
        parent: Overlay.overlay
        readonly property real room: parent ? parent.width : 0
        width: Math.min(380, room - 2 * Theme.spacingS)
        height: Math.min(implicitHeight, (parent ? parent.height : 0) - 64)
        x: room - width - Theme.spacingS
        y: 56
        padding: Theme.spacingL
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle {
            radius: Theme.cardRadius
            color: Theme.dialogSurface
            border.color: Theme.divider
            border.width: 1
        }
        contentItem: Flickable {
            implicitHeight: choices.implicitHeight
            contentHeight: choices.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ReadingChoices {
                id: choices
                width: parent.width
            }
        }
    }
}
