import QtQuick
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The settings row that syncs by hand: the last successful sync, a spinner while
// one runs, and what stopped the last attempt.
MenuRow {
    id: row
    objectName: "syncRow"
    iconName: "cloud-sync"
    title: "立即同步"
    subtitle: status.summary
    trailing: "refresh"
    busy: status.syncing
    onClicked: status.syncNow()

    SyncStatusState { id: status }
}
