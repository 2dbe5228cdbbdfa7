import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

ApplicationWindow {
    width: 1100
    height: 760
    visible: true
    title: "Floor"

    header: ToolBar {
        Label {
            anchors.centerIn: parent
            text: "首页"
            font.pixelSize: 18
        }
    }
    StackLayout {
        anchors.fill: parent
        currentIndex: tabs.currentIndex
        Repeater {
            model: ["首页", "路灯", "我的"]
            Label {
                required property string modelData
                text: modelData
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
    footer: TabBar {
        id: tabs
        TabButton { text: "首页" }
        TabButton { text: "路灯" }
        TabButton { text: "我的" }
    }
}
