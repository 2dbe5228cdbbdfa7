import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// Works on copies of the three update preferences; only "保存" hands them back.
ThemedDialog {
    id: dialog
    objectName: "updateSettingsDialog"
    property var choices: []
    property var values: []
    property string frequency
    property bool onlyWifi
    property bool autoInstall
    signal saved(string frequency, bool onlyWifi, bool autoInstall)

    title: "自动更新设置"
    modal: true
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 420, 420)
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacingXs
        Label { text: "检查频率"; font.bold: true; color: Theme.textLarge }
        Repeater {
            model: dialog.choices.length
            RadioButton {
                required property int index
                objectName: "frequency_" + dialog.values[index]
                text: dialog.choices[index]
                checked: dialog.frequency === dialog.values[index]
                onClicked: dialog.frequency = dialog.values[index]
                Accessible.onPressAction: clicked()
                Accessible.onToggleAction: clicked()
            }
        }
        MenuSeparator { Layout.fillWidth: true }
        ToggleSwitch {
            objectName: "onlyWifiSwitch"
            text: "仅在 WiFi 下自动下载"
            checked: dialog.onlyWifi
            onToggled: dialog.onlyWifi = checked
        }
        ToggleSwitch {
            objectName: "autoInstallSwitch"
            text: "自动安装更新"
            checked: dialog.autoInstall
            onToggled: dialog.autoInstall = checked
        }
    }
    footer: DialogButtonBox {
        TextButton { objectName: "cancelButton"; text: "取消"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
        TextButton { objectName: "saveButton"; text: "保存"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
    }
    onAccepted: dialog.saved(dialog.frequency, dialog.onlyWifi, dialog.autoInstall)
}
