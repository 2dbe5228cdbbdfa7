import QtQuick
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// A picture of the salon's app bar: logo, name and the distance walked together.
Item {
    implicitHeight: 54

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingL
        anchors.rightMargin: Theme.spacingL
        spacing: 0

        Rectangle {
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            radius: width / 2
            color: WelcomePalette.logoDisc
            WalkerLogo { anchors.centerIn: parent; size: 30 }
        }
        Item { Layout.preferredWidth: 10 }
        Column {
            WelcomeText {
                text: "Solvane"
                font.family: WelcomePalette.serif
                font.pixelSize: Theme.fontSubtitle
                font.letterSpacing: 2.2
            }
            WelcomeText {
                text: "创业者沙龙"
                color: WelcomePalette.bronze
                font.pixelSize: Theme.fontCaption
                font.letterSpacing: 3.0
            }
        }
        Item { Layout.fillWidth: true }
        Rectangle {
            Layout.preferredWidth: distance.implicitWidth + 20
            Layout.preferredHeight: distance.implicitHeight + 8
            radius: height / 2
            color: WelcomePalette.pillFill
            border.width: 1
            border.color: WelcomePalette.pillBorder
            WelcomeText {
                id: distance
                anchors.centerIn: parent
                text: "▸ " + WelcomeTiming.formatCount(2148) + " 里"
                color: WelcomePalette.paleGold
                font.pixelSize: Theme.fontCaption
                font.letterSpacing: 1.1
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: WelcomePalette.hairline
    }
}
