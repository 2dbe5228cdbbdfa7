import QtQuick
import Solvane
import Solvane.Ui

// The self-update as the main screen shows it: the new-version dialog, then, on
// "立即更新", a progress dialog for the install. Once the updater runs, the program
// leaves the success on screen for a second and quits, so that the updater (which
// waits two seconds) can replace its files.
Item {
    id: flow

    function offer(update) {
        updateDialog.offer = update
        updateDialog.open()
    }

    UpdateDialog {
        id: updateDialog
        onUpdateRequested: update => {
            progressDialog.createObject(flow, { offer: update }).open()
        }
    }
    Component {
        id: progressDialog
        UpdateProgressDialog { onHandedOver: quitTimer.start() }
    }
    Timer {
        id: quitTimer
        objectName: "updateQuitTimer"
        interval: 1000
        onTriggered: Qt.quit()
    }
}
