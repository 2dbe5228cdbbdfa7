import QtQuick
import Solvane
import Solvane.Ui

// The start gate: the welcome scene, then the main screen in its place, for good.
// The first picture waits only for the welcome scene: the main screen's types are read
// behind it, and the main screen is made once the scene and its pictures and glyphs
// have been let go, so that the two never take memory at the same time.
FocusScope {
    id: gate
    objectName: "splashGate"

    SplashGateState { id: gateState }

    // The welcome scene is one big button: Return, Enter or Space enter as a tap does.
    Keys.onPressed: event => {
        const press = event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
        if (gateState.showWelcome && press && event.modifiers === Qt.NoModifier) {
            event.accepted = true
            gateState.enter()
        }
    }

    // Named by its address, not as an inline component, so that loading the window does
    // not read the main screen's types as well.
    property Component mainComponent: null
    Connections {
        target: gate.Window.window
        enabled: gate.mainComponent === null
        function onFrameSwapped() {
            gate.mainComponent = Qt.createComponent("MainPage.qml", Component.Asynchronous)
        }
    }

    Loader {
        id: welcomeScene
        anchors.fill: parent
        focus: true
        active: gateState.showWelcome
        sourceComponent: WelcomePage {
            autoAdvance: gateState.autoAdvanceMs
            onEntered: gateState.enter()
        }
        onActiveChanged: if (!active) gate.Window.window.releaseResources()
    }
    Loader {
        id: mainScreen
        anchors.fill: parent
        focus: true
        active: false
        sourceComponent: gate.mainComponent
        onLoaded: item.focus = true
    }
    // The main screen is made a moment after the scene went, once the renderer has let
    // go of the scene's textures: the two never hold memory at the same time.
    Timer {
        id: afterWelcome
        interval: 50
        onTriggered: mainScreen.active = true
    }
    Connections {
        target: gateState
        function onShowWelcomeChanged() {
            if (gate.mainComponent === null)
                gate.mainComponent = Qt.createComponent("MainPage.qml")
            afterWelcome.start()
        }
    }
}
