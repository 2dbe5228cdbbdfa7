import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The new version found by the start-up check. A forced update offers no way out
// but "立即更新": no "以后再说", no tap outside, no back.
ThemedDialog {
    id: dialog
    objectName: "updateDialog"
    property UpdateOffer offer: null
    readonly property bool forced: offer !== null && offer.forced
    signal updateRequested(UpdateOffer offer)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 460)
    modal: true
    closePolicy: forced ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)

    header: RowLayout {
        spacing: Theme.spacingS
        Label {
            visible: dialog.forced
            Layout.leftMargin: Theme.spacingXl
            Layout.topMargin: Theme.spacingXl
            text: dialog.offer ? dialog.offer.titleMark : ""
            font.family: Theme.emojiFamily
            font.pixelSize: Theme.fontHeadline
        }
        Label {
            objectName: "updateTitle"
            Layout.fillWidth: true
            Layout.leftMargin: dialog.forced ? 0 : 24
            Layout.rightMargin: Theme.spacingXl
            Layout.topMargin: Theme.spacingXl
            text: dialog.offer ? dialog.offer.titleText : ""
            font.pixelSize: Theme.fontHeadline
            font.bold: true
            wrapMode: Text.Wrap
        }
    }

    contentItem: Flickable {
        implicitHeight: Math.min(body.implicitHeight, dialog.parent.height * 0.5)
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            width: parent.width
            spacing: Theme.spacingS
            Label {
                visible: dialog.offer !== null && dialog.offer.hasReleaseNotes
                text: "更新内容："
                font.bold: true
            }
            Label {
                objectName: "updateNotes"
                Layout.fillWidth: true
                text: dialog.offer ? dialog.offer.notesText : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.3
            }
            Label {
                visible: dialog.forced
                Layout.topMargin: Theme.spacingXs
                text: "此版本为强制更新"
                color: Theme.redText
            }
        }
    }

    footer: RowLayout {
        spacing: Theme.spacingS
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "laterButton"
            visible: !dialog.forced
            Layout.bottomMargin: Theme.spacingS
            text: "以后再说"
            flat: true
            onClicked: dialog.close()
        }
        TextButton {
            objectName: "updateNowButton"
            Layout.rightMargin: Theme.spacingL
            Layout.bottomMargin: Theme.spacingS
            text: "立即更新"
            flat: true
            font.bold: true
            onClicked: {
                dialog.close()
                dialog.updateRequested(dialog.offer)
            }
        }
    }
}
