import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "隐私政策": the title, the date line and eleven numbered sections.
Page {
    id: page
    objectName: "privacyPolicyScreen"
    background: Rectangle { color: Theme.pageBackground }
    header: AppBar { title: "隐私政策"; showBack: true; onBack: Navigator.pop() }

    Flickable {
        objectName: "privacyScroller"
        anchors.fill: parent
        focus: true
        ScrollKeys.enabled: true
        contentHeight: column.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 0
            Label {
                text: "隐私政策"
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.bold: true
                color: Theme.dark ? "white" : "#3A2A1A"
            }
            Label {
                Layout.topMargin: 6
                Layout.bottomMargin: 24
                text: PrivacyPolicy.dateLine
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: "grey"
            }
            Repeater {
                model: PrivacyPolicy.sections
                ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.bottomMargin: 20
                    spacing: 8
                    Label {
                        text: modelData.heading
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.bold: true
                        color: Theme.dark ? "white" : "#3A2A1A"
                    }
                    Label {
                        Layout.fillWidth: true
                        text: modelData.body
                        lineHeight: 1.8
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.8) : "#5D4037"
                    }
                }
            }
        }
    }
}
