import QtQuick
import QtQuick.Controls
import Solvane

// A message at the bottom of the page for 4 seconds. Put one in a page and call show(text).
Rectangle {
    id: bar
    objectName: "snackBar"
    property string text
    function show(message) {
        text = message
        visible = true
        hideTimer.restart()
    }

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: 12
    height: label.implicitHeight + 28
    radius: 6
    color: "#323232"
    visible: false
    z: 100

    Label {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        verticalAlignment: Text.AlignVCenter
        text: bar.text
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }
    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: bar.visible = false
    }
}
