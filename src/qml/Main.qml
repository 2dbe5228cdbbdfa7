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
    // One accent: tab line, dialog buttons, switches, progress and spinners in the gold.
    Material.accent: Theme.primary
    Material.background: Theme.pageBackground
    font.family: Theme.fontFamily

    // Buttons keep the case of Latin letters ("返回 App").
    font.capitalization: Font.MixedCase

    color: Theme.pageBackground
    Behavior on color { ColorAnimation { duration: Theme.themeAnimationMs } }

    // The first page: the start gate, unless a tool asks for another ("MainPage").
    property string startPage: ""
    property var startProperties: ({})

    StackView {
        id: navigation
        objectName: "navigation"
        anchors.fill: parent
        focus: true
        // Escape and Alt+Left go back a page; the first page (the start gate or the
        // main screen) stays. An open dialog holds the keyboard focus, so its keys
        // never arrive here.
        Keys.onPressed: event => {
            const back = (event.key === Qt.Key_Escape && event.modifiers === Qt.NoModifier)
                       || (event.key === Qt.Key_Left && event.modifiers === Qt.AltModifier)
            if (!back)
                return
            event.accepted = true
            Navigator.pop()
        }
        // The mouse's back button does the same. Above the pages, it takes that button
        // only, so every other click, the wheel and the cursor reach the page; an open
        // dialog blocks it like any click.
        MouseArea {
            anchors.fill: parent
            z: 1
            acceptedButtons: Qt.BackButton
            onClicked: Navigator.pop()
        }
        // Every page opens and closes pages through the Navigator, which drives this stack.
        Component.onCompleted: {
            Navigator.stack = navigation
            if (window.startPage === "")
                Navigator.push(splashGate)
            else
                Navigator.push(Qt.resolvedUrl(window.startPage + ".qml"), window.startProperties)
        }
    }
    Component { id: splashGate; SplashGate {} }

    // Quits from anywhere, an open dialog included (a window shortcut would wait for it).
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
    // The reading text size, from any page; on the second device too once synced.
    Shortcut {
        sequences: ["Ctrl+=", "Ctrl++"]
        context: Qt.ApplicationShortcut
        onActivated: TextScale.grow()
    }
    Shortcut {
        sequence: "Ctrl+-"
        context: Qt.ApplicationShortcut
        onActivated: TextScale.shrink()
    }
    Shortcut {
        sequence: "Ctrl+0"
        context: Qt.ApplicationShortcut
        onActivated: TextScale.reset()
    }
    // Search from anywhere; on the search page it goes back to the field.
    Shortcut {
        sequence: StandardKey.Find
        onActivated: {
            const current = navigation.currentItem
            if (current && current.objectName === "searchPage")
                current.focusField()
            else
                Navigator.push(Qt.resolvedUrl("SearchPage.qml"), {})
        }
    }
    ButtonKeys { window: window }
    FocusRing { target: window.activeFocusItem }
}
