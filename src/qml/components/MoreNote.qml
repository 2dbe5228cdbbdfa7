import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// Under a text shown only in part: says how much is left out and shows the next part on request.
ColumnLayout {
    id: note
    property int hidden: 0
    signal showMore()
    spacing: Theme.spacingS

    Label {
        objectName: "moreNoteText"
        Layout.fillWidth: true
        text: "内容过长：为保持流畅，此处还有 " + note.hidden + " 字未显示。"
        color: Theme.mutedText
        font.pixelSize: Theme.fontLabel
        wrapMode: Text.Wrap
    }
    TextButton {
        objectName: "showMoreButton"
        text: "显示更多"
        Accessible.name: "显示更多内容"
        onClicked: note.showMore()
    }
}
