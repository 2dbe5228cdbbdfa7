import QtQuick
import QtQuick.Controls
import Solvane

// The manual check's answer: a newer version, to open in the browser or leave for later.
ThemedDialog {
    id: dialog
    objectName: "updateOfferDialog"
    property string notes
    property string downloadUrl
    signal updateNow(string url)

    modal: true
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 420, 420)
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape

    Label {
        width: parent.width
        text: dialog.notes
        wrapMode: Text.Wrap
        color: Theme.textMedium
    }
    footer: DialogButtonBox {
        TextButton { objectName: "laterButton"; text: "以后再说"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
        TextButton { objectName: "updateNowButton"; text: "立即更新"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
    }
    onAccepted: dialog.updateNow(dialog.downloadUrl)
}
