import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Solvane
import Solvane.Ui

ApplicationWindow {
    id: window
    objectName: "rootWindow"
    width: 1100
    height: 760
    visible: true
    title: SolvaneApp.title

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondary
    Material.background: Theme.pageBackground
    font.family: Theme.fontFamily

    color: Theme.pageBackground
    Behavior on color { ColorAnimation { duration: Theme.themeAnimationMs } }

    // The first page: the start gate, unless a tool asks for another ("MainScreen").
    property string startPage: ""
    property var startProperties: ({})

    StackView {
        id: navigation
        objectName: "navigation"
        anchors.fill: parent
        Component.onCompleted: {
            if (window.startPage === "")
                push(splashGate)
            else
                push(Qt.resolvedUrl(window.startPage + ".qml"), window.startProperties)
        }
    }
    Component { id: splashGate; SplashGate {} }
}
