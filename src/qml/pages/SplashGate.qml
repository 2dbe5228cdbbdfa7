import QtQuick
import Solvane
import Solvane.Ui

// The start gate: the welcome scene, then the main screen in its place, for good.
Item {
    id: gate
    objectName: "splashGate"

    SplashGateState { id: gateState }

    Loader {
        anchors.fill: parent
        sourceComponent: gateState.showWelcome ? welcome : main
    }
    Component {
        id: welcome
        WelcomeScreen {
            autoAdvance: gateState.autoAdvanceMs
            onEntered: gateState.enter()
        }
    }
    Component {
        id: main
        MainScreen {}
    }
}
