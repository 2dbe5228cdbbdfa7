import QtQuick
import Solvane
import Solvane.Ui

// The heart of the welcome scene: the road and the drifting embers behind, and
// in front the logo, the title letter by letter, the slogan, the figures and the
// footprint trail, each arriving on the entrance clock.
Item {
    id: hero
    property real t: 0             // entrance clock, ms
    property real roadProgress: 0  // position in the road's loop, 0 to 1
    property real frameTime: 0     // scene clock, ms, in steps of the scene's frame

    implicitHeight: column.implicitHeight

    RoadPainter {
        anchors.fill: parent
        progress: hero.roadProgress
    }
    WelcomeParticles {
        anchors.fill: parent
        frameTime: hero.frameTime
    }

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: Theme.spacingL
        bottomPadding: Theme.spacingXs

        WalkerLogo {
            id: logo
            readonly property var pose: WelcomeTiming.logo(hero.t)
            anchors.horizontalCenter: parent.horizontalCenter
            size: 56
            glow: true
            opacity: pose.opacity
            scale: pose.scale
            transform: Translate { y: logo.pose.offsetY }
        }
        Item { width: 1; height: 8 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            Repeater {
                model: "Solvane".split("")
                WelcomeText {
                    id: character
                    required property string modelData
                    required property int index
                    readonly property var pose: WelcomeTiming.titleCharacter(index, hero.t)
                    text: modelData
                    font.family: WelcomePalette.serif
                    font.pixelSize: Theme.fontMonument
                    font.weight: Font.Bold
                    opacity: pose.opacity
                    transform: Translate { y: character.pose.offsetY }
                }
            }
        }
        Item { width: 1; height: 4 }
        WelcomeText {
            readonly property var pose: WelcomeTiming.line(WelcomeTiming.Subtitle, hero.t)
            anchors.horizontalCenter: parent.horizontalCenter
            text: "创业者沙龙"
            color: WelcomePalette.sand
            font.pixelSize: Theme.fontSmall
            font.letterSpacing: 6.6
            opacity: pose.opacity
        }
        Item { width: 1; height: 14 }
        GradientText {
            id: slogan
            readonly property var pose: WelcomeTiming.line(WelcomeTiming.Slogan, hero.t)
            anchors.horizontalCenter: parent.horizontalCenter
            width: implicitWidth
            height: implicitHeight
            text: "艰难中\n勇敢前行"
            font.family: WelcomePalette.serif
            font.pixelSize: Theme.fontDisplay
            font.letterSpacing: 4.8
            lineHeight: 1.3
            colors: [WelcomePalette.paleGold, WelcomePalette.gold, WelcomePalette.sand]
            stops: [0, 0.55, 1]
            opacity: pose.opacity
            transform: Translate { y: slogan.pose.offsetY }
        }
        Item { width: 1; height: 8 }
        WelcomeText {
            readonly property var pose: WelcomeTiming.line(WelcomeTiming.Motto, hero.t)
            anchors.horizontalCenter: parent.horizontalCenter
            text: "这条路不好走，但我们一起走。"
            color: WelcomePalette.bronze
            font.pixelSize: Theme.fontSmall
            font.letterSpacing: 1.7
            opacity: pose.opacity
        }
        Item { width: 1; height: 10 }
        Row {
            readonly property var pose: WelcomeTiming.line(WelcomeTiming.Stats, hero.t)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingL
            opacity: pose.opacity
            WelcomeStat { value: WelcomeTiming.formatCount(218); label: "位同行者" }
            WelcomeStat { value: WelcomeTiming.formatCount(2148); label: "里" }
            WelcomeStat { value: WelcomeTiming.formatCount(24); label: "程" }
        }
        Item { width: 1; height: 14 }
        FootprintTrail {
            anchors.horizontalCenter: parent.horizontalCenter
            t: hero.t
        }
    }
}
