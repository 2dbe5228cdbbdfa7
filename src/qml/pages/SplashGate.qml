import QtQuick
import Solvane
import Solvane.Ui

// The start gate: the welcome scene, then the main screen in its place, for good.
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

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: gateState.showWelcome ? welcome : main
    }
    Component {
        id: welcome
        WelcomePage {
            autoAdvance: gateState.autoAdvanceMs
            onEntered: gateState.enter()
        }
    }
    Component {
        id: main
        MainPage { focus: true }
    }
}
