import QtQuick
import Solvane
import Solvane.Ui

// A picture of the main screen's tab bar, home tab active. It does nothing.
Rectangle {
    id: bar
    implicitHeight: 62
    color: WelcomePalette.tabBar

    Row {
        anchors.fill: parent
        Repeater {
            model: [
                { icon: "home-outline", label: "首页" },
                { icon: "book-open-outline", label: "路灯" },
                { icon: "account-outline", label: "我的" }
            ]
            SalonTabItem {
                required property var modelData
                required property int index
                width: bar.width / 3
                height: bar.height
                icon: modelData.icon
                label: modelData.label
                active: index === 0
            }
        }
    }
    Rectangle {
        width: parent.width
        height: 1
        color: WelcomePalette.hairline
    }
}
