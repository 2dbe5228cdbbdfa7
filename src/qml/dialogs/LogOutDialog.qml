import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// Asked before a log-out that would clear changes the server does not have yet:
// export the record first, or keep everything and stay logged in.
Dialog {
    id: dialog
    objectName: "logOutDialog"
    property int unsynced: 0
    signal exportFirst()

    title: "退出登录"
    modal: true
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 420, 420)
    closePolicy: Popup.CloseOnEscape

    Label {
        width: parent.width
        text: "还有 " + dialog.unsynced + " 项更改未能同步到服务器。退出登录会清除本机上的阅读记录、书签和心得，请先导出记录。"
        wrapMode: Text.Wrap
        lineHeight: 1.4
        color: Theme.textMedium
    }
    footer: DialogButtonBox {
        // A screen reader's press reaches a button only through its handler.
        Button {
            objectName: "cancelLogOutButton"; text: "取消"; flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            Accessible.onPressAction: clicked()
        }
        Button {
            objectName: "exportFirstButton"; text: "导出记录后退出"; flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            Accessible.onPressAction: clicked()
        }
    }
    onAccepted: dialog.exportFirst()
}
