import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "联系我们": the two ways of reaching the people who run Solvane.
Page {
    id: page
    objectName: "contactPage"
    background: Rectangle { color: Theme.pageBackground }
    header: AppBar { title: "联系我们"; showBack: true; onBack: Navigator.pop() }

    ElevatedCard {
        width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readingWidth)
        x: (parent.width - width) / 2
        y: Theme.spacingL
        padding: Theme.spacingXl
        ColumnLayout {
            width: parent.width
            spacing: Theme.spacingS
            Repeater {
                model: [
                    { icon: "email", heading: "电子邮件", detail: PrivacyPolicy.supportEmail },
                    { icon: "wechat", heading: "微信公众号", detail: "Solvane" }
                ]
                ColumnLayout {
                    required property var modelData
                    required property int index
                    Layout.topMargin: index > 0 ? 16 : 0
                    spacing: Theme.spacingS
                    RowLayout {
                        spacing: Theme.spacingM
                        Icon { name: modelData.icon; color: Theme.primaryIcon; size: Theme.iconMedium }
                        Label {
                            text: modelData.heading
                            font.pixelSize: Theme.fontSubtitle
                            font.bold: true
                            color: Theme.textLarge
                        }
                    }
                    Label {
                        text: modelData.detail
                        font.pixelSize: Theme.fontBody
                        color: Theme.mutedText
                    }
                }
            }
        }
    }
}
