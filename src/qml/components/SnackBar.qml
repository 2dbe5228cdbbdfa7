import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Solvane

// A message at the bottom of the page for 4 seconds. Put one in a page and call show(text),
// or show(text, "撤销") for one with a button, which answers with `action` and hides it.
// It never hides the control that raised it (`avoid`, else the control that has the
// focus, as a clicked button does): when that control sits where the message would,
// the message shows at the top, below `topInset`.
Rectangle {
    id: bar
    objectName: "snackBar"
    property string text
    property Item avoid: null
    property real topInset: 0
    property bool atTop: false
    property string actionText
    signal action()
    function show(message, actionLabel) {
        text = message
        actionText = actionLabel ?? ""
        const target = avoid ?? bar.Window.activeFocusItem
        atTop = target !== null && parent !== null && target.height < parent.height / 2 && covers(target)
        visible = true
        hideTimer.restart()
    }
    function covers(target) {
        const place = target.mapToItem(parent, 0, 0, target.width, target.height)
        return place.y + place.height > parent.height - anchors.margins - height
    }

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent && !atTop ? parent.bottom : undefined
    anchors.top: parent && atTop ? parent.top : undefined
    anchors.topMargin: anchors.margins + topInset
    anchors.margins: Theme.spacingM
    height: label.implicitHeight + 28
    radius: Theme.radiusS
    color: Theme.snackBar
    visible: false
    z: 100

    Label {
        id: label
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingL
        anchors.rightMargin: actionButton.visible ? actionButton.width + Theme.spacingL : Theme.spacingL
        verticalAlignment: Text.AlignVCenter
        text: bar.text
        color: Theme.onColor
        font.pixelSize: Theme.fontBody
        wrapMode: Text.Wrap
    }
    TextButton {
        id: actionButton
        objectName: "snackBarAction"
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingS
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.actionText !== ""
        flat: true
        text: bar.actionText
        Accessible.name: bar.actionText
        Material.foreground: Theme.goldLight
        onClicked: {
            bar.visible = false
            bar.action()
        }
    }
    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: bar.visible = false
    }
}
