import QtQuick
import Solvane
import Solvane.Ui

// The opening scene: a night road with embers, the salon's name arriving letter by
// letter and the countdown to the next meeting. One tap anywhere enters, or the
// scene enters by itself after `autoAdvance` ms; either way `entered` fires once.
Item {
    id: scene
    objectName: "welcomePage"
    property int autoAdvance: 4200
    signal entered()
    Accessible.role: Accessible.Button
    Accessible.name: "轻触任意处进入"
    Accessible.onPressAction: welcomeState.enter()

    // The scene's clock moves one scene frame at a time, so the scene changes (and
    // is drawn) only that often; an animation would have the window drawn at the
    // display's rate even between changes. The entrance runs once; the road and the
    // hint's breath loop for as long as the scene shows.
    property int frame: 0
    readonly property real frameTime: frame * WelcomeTiming.frameMs
    readonly property real t: WelcomeTiming.entranceClock(frameTime)
    readonly property real road: WelcomeTiming.roadLoop(frameTime)
    readonly property real pulse: WelcomeTiming.breath(frameTime)

    WelcomePageState {
        id: welcomeState
        onEntered: scene.entered()
    }
    Timer {
        interval: WelcomeTiming.frameMs
        repeat: true
        running: scene.visible
        onTriggered: scene.frame++
    }
    Timer {
        id: autoTimer
        interval: scene.autoAdvance
        running: welcomeState.advancesByItself && !welcomeState.hasEntered
        onTriggered: welcomeState.enter()
    }

    // Opaque and covering the scene: the page colour underneath never shows.
    WelcomeBackground { anchors.fill: parent }

    Item {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(scene.width, 520)
        height: scene.height

        SalonAppBar {
            id: appBar
            width: parent.width
        }
        // The hero and the card keep their width and shrink together to fit a short window.
        Item {
            id: stageArea
            objectName: "welcomeStage"
            anchors.top: appBar.bottom
            anchors.bottom: hint.top
            anchors.bottomMargin: Theme.spacingS
            width: parent.width
            clip: true

            Column {
                id: stage
                width: stageArea.width
                transformOrigin: Item.Top
                scale: Math.min(1, stageArea.height / Math.max(1, implicitHeight))

                WelcomeHero {
                    width: parent.width
                    t: scene.t
                    roadProgress: scene.road
                    frameTime: scene.frameTime
                }
                Item { width: 1; height: 10 }
                NextMeetingCard {
                    id: card
                    readonly property var pose: WelcomeTiming.line(WelcomeTiming.NextCard, scene.t)
                    x: 16
                    width: parent.width - 32
                    renderScale: stage.scale
                    opacity: pose.opacity
                    transform: Translate { y: card.pose.offsetY }
                }
                Item { width: 1; height: 12 }
            }
        }
        WelcomeText {
            id: hint
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: tabBar.top
            anchors.bottomMargin: Theme.spacingM
            text: "轻触任意处进入"
            font.pixelSize: Theme.fontSmall
            font.letterSpacing: 3.0
            opacity: 0.4 + 0.55 * scene.pulse
        }
        SalonTabBar {
            id: tabBar
            anchors.bottom: parent.bottom
            width: parent.width
        }
    }

    // The whole scene is one tap target, the pictured bars and the card's button included.
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: welcomeState.enter()
    }
}
