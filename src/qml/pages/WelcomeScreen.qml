import QtQuick
import QtQuick.Controls

// A simple opening scene: enters on a tap or after `autoAdvance` ms, once.
Rectangle {
    id: scene
    objectName: "welcomeScreen"
    property int autoAdvance: 4200
    signal entered()

    property bool done: false
    function enter() {
        if (done)
            return
        done = true
        advanceTimer.stop()
        scene.entered()
    }

    color: "#0F1420"
    Column {
        anchors.centerIn: parent
        spacing: 16
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Solvane"
            color: "#E8C9A0"
            font.pixelSize: 44
            font.bold: true
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "轻触进入"
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 14
        }
    }
    Timer {
        id: advanceTimer
        interval: scene.autoAdvance
        running: true
        onTriggered: scene.enter()
    }
    TapHandler { onTapped: scene.enter() }
}
