import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "注销账号": what deletion means, a confirmation box, then local data cleared for good.
Page {
    id: page
    objectName: "accountDeletePage"
    background: Rectangle { color: Theme.pageBackground }
    header: AppBar { title: "注销账号"; showBack: true; onBack: Navigator.pop() }

    AccountDeletePageState {
        id: deletion
        onDeleted: resultDialog.open()
    }

    Flickable {
        anchors.fill: parent
        focus: true
        ScrollKeys.enabled: true
        contentHeight: column.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(parent.width - 2 * Theme.spacingXl, Theme.readingWidth)
            x: (parent.width - width) / 2
            y: Theme.spacingXl
            spacing: Theme.spacingL

            Icon { Layout.alignment: Qt.AlignHCenter; name: "alert"; color: Theme.red; size: Theme.iconGiant }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "注销账号"
                font.pixelSize: Theme.fontDisplay
                font.bold: true
                color: Theme.textLarge
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "此操作不可逆，请谨慎操作"
                font.pixelSize: Theme.fontLabel
                color: Theme.legible(Theme.red, Theme.pageBackground)
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: consequences.implicitHeight + 32
                radius: Theme.radiusM
                color: Theme.paleRed
                ColumnLayout {
                    id: consequences
                    anchors.fill: parent
                    anchors.margins: Theme.spacingL
                    spacing: Theme.spacingS
                    EmojiLabel {
                        emoji: "⚠️"
                        text: "注销后将发生："
                        font.bold: true
                        font.pixelSize: Theme.fontReading
                        color: Theme.legible(Theme.redDeep, Theme.paleRed)
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "• 您的账号将无法登录\n• 阅读进度将无法恢复\n• 所有笔记和收藏将被删除\n• 我们将依据法规保留您的账号注销记录（用于合规目的）"
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.fontBody
                        lineHeight: 1.6
                        color: Theme.readingText
                    }
                }
            }
            ElevatedCard {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingS
                    EmojiLabel {
                        emoji: "💡"
                        text: "如遇以下情况，建议先联系我们："
                        font.bold: true
                        font.pixelSize: Theme.fontReading
                        color: Theme.textLarge
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "• 想更换账号 → 无需注销，联系领队合并\n• 只是想休息 → 可以不注销，直接暂停使用"
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.fontLabel
                        lineHeight: 1.7
                        color: Theme.textMedium
                    }
                }
            }
            CheckBox {
                objectName: "confirmBox"
                text: "我已知晓上述影响，确认注销"
                font.pixelSize: Theme.fontBody
                checked: deletion.confirmed
                enabled: !deletion.deleting
                onToggled: deletion.confirmed = checked
                // As a click: the box and the state change together.
                Accessible.onToggleAction: { toggle(); toggled() }
                Accessible.onPressAction: { toggle(); toggled() }
            }
            TextButton {
                id: deleteButton
                objectName: "deleteButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                enabled: deletion.canDelete
                Accessible.name: "确认注销账号"
                background: Rectangle {
                    radius: Theme.buttonRadius
                    color: deleteButton.enabled || deletion.deleting ? Theme.dangerButton : Theme.disabledFill
                }
                contentItem: Item {
                    Label {
                        anchors.centerIn: parent
                        visible: !deletion.deleting
                        text: "确认注销账号"
                        font.bold: true
                        font.pixelSize: Theme.fontSubtitle
                        color: deleteButton.enabled ? Theme.onColor : Theme.disabledText
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        visible: deletion.deleting
                        running: visible
                        implicitWidth: 28
                        implicitHeight: 28
                        Material.accent: Theme.onColor
                    }
                }
                onClicked: deletion.doDelete()
            }
            TextButton {
                objectName: "cancelDeleteButton"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                text: "取消，返回 App"
                onClicked: Navigator.pop()
            }
        }
    }

    ThemedDialog {
        id: resultDialog
        objectName: "deletedDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        width: Math.min(page.width - 48, 380)
        ColumnLayout {
            width: parent.width
            spacing: Theme.spacingM
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "账号已注销"
                font.pixelSize: Theme.fontTitle
                font.bold: true
                color: Theme.textLarge
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "您的本地数据已清除。\n如需重新使用，请重新打开 App。"
                wrapMode: Text.Wrap
                lineHeight: 1.6
                color: Theme.textMedium
            }
        }
        footer: DialogButtonBox {
            TextButton {
                objectName: "okButton"
                text: "好的"
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: Navigator.popToFirst()
    }
}
