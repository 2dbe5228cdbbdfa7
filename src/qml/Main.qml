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
        focus: true
        // Escape and Alt+Left go back a page. The first page (the start gate or the
        // main screen) stays, and while a dialog shows the keys are the dialog's.
        Keys.onPressed: event => {
            const back = (event.key === Qt.Key_Escape && event.modifiers === Qt.NoModifier)
                       || (event.key === Qt.Key_Left && event.modifiers === Qt.AltModifier)
            if (!back)
                return
            event.accepted = true
            if (depth > 1 && !window.dialogShown())
                pop()
        }
        Component.onCompleted: {
            if (window.startPage === "")
                push(splashGate)
            else
                push(Qt.resolvedUrl(window.startPage + ".qml"), window.startProperties)
        }
    }
    Component { id: splashGate; SplashGate {} }

    // Dialogs, sheets and menus live in the overlay; it holds nothing visible otherwise.
    function dialogShown() {
        const items = Overlay.overlay ? Overlay.overlay.children : []
        for (let i = 0; i < items.length; ++i) {
            if (items[i].visible)
                return true
        }
        return false
    }

    // Quits from anywhere, an open dialog included (a window shortcut would wait for it).
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
    ButtonKeys { window: window }
    FocusRing { target: window.activeFocusItem }
}
