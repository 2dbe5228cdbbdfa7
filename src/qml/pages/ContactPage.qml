import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "联系我们": the two ways of reaching the people who run Solvane.
Page {
    id: page
    objectName: "contactScreen"
    background: Rectangle { color: Theme.pageBackground }
    header: AppBar { title: "联系我们"; showBack: true; onBack: Navigator.pop() }

    ElevatedCard {
        x: 16
        y: 16
        width: parent.width - 32
        padding: 24
        ColumnLayout {
            width: parent.width
            spacing: 8
            Repeater {
                model: [
                    { icon: "email", heading: "电子邮件", detail: PrivacyPolicy.supportEmail },
                    { icon: "wechat", heading: "微信公众号", detail: "Solvane" }
                ]
                ColumnLayout {
                    required property var modelData
                    required property int index
                    Layout.topMargin: index > 0 ? 16 : 0
                    spacing: 6
                    RowLayout {
                        spacing: 10
                        Icon { name: modelData.icon; color: Theme.primary; size: 24 }
                        Label {
                            text: modelData.heading
                            font.family: Theme.fontFamily
                            font.pixelSize: 16
                            font.bold: true
                            color: Theme.textLarge
                        }
                    }
                    Label {
                        text: modelData.detail
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: "grey"
                    }
                }
            }
        }
    }
}
