import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// Edits the server address; accepted(text) only through "保存".
ThemedDialog {
    id: dialog
    objectName: "serverAddressDialog"
    property alias text: field.text
    signal saved(string text)

    title: "服务器地址"
    modal: true
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 420, 420)
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape

    ColumnLayout {
        anchors.fill: parent
        Label { text: "后端 API 地址"; font.pixelSize: Theme.fontSmall; color: Theme.textSmall }
        TextField {
            id: field
            objectName: "serverAddressField"
            Layout.fillWidth: true
            placeholderText: "https://api.example.org"
            placeholderTextColor: Theme.placeholderText
            Accessible.name: "后端 API 地址"
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            selectByMouse: true
        }
    }
    footer: DialogButtonBox {
        TextButton { objectName: "cancelButton"; text: "取消"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
        TextButton { objectName: "saveButton"; text: "保存"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
    }
    onAccepted: dialog.saved(field.text)
}
