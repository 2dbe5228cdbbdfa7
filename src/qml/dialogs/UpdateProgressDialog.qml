import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// One install attempt: created with the offer, starts at once. While it runs,
// Escape or "取消" cancels it and closes the dialog; afterwards back or the single
// button closes it; neither retries.
ThemedDialog {
    id: dialog
    objectName: "updateProgressDialog"
    property UpdateOffer offer: null
    signal handedOver()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 400)
    modal: true
    closePolicy: Popup.CloseOnEscape
    title: "更新"

    UpdateProgressState {
        id: attempt
        onHandedOver: dialog.handedOver()
    }
    Component.onCompleted: attempt.run(offer)
    onClosed: {
        attempt.cancel()
        destroy()
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingL
        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 64
            BusyIndicator {
                anchors.centerIn: parent
                visible: !attempt.done
                running: visible
                implicitWidth: 36
                implicitHeight: 36
            }
            Icon {
                objectName: "resultMark"
                anchors.centerIn: parent
                visible: attempt.done
                name: attempt.ok ? "check-circle" : "alert-circle"
                color: attempt.ok ? Theme.success : Theme.red
                size: Theme.iconHero
            }
        }
        ProgressBar {
            objectName: "updateProgressBar"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: attempt.progress
        }
        Label {
            objectName: "updateStatus"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: attempt.status
            wrapMode: Text.Wrap
        }
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "progressCloseButton"
            Layout.rightMargin: Theme.spacingL
            Layout.bottomMargin: Theme.spacingS
            text: attempt.done ? attempt.buttonText : "取消"
            flat: true
            onClicked: dialog.close()
        }
    }
}
