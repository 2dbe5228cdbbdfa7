import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Solvane
import Solvane.Ui

// The settings row "导出我的记录": the system's save dialog for a Markdown file; the
// same record goes as JSON beside it. The outcome is said in a message.
MenuRow {
    id: row
    signal done(string message)

    iconName: "file-export"
    title: "导出我的记录"
    subtitle: "阅读记录、书签、心得和祷告（Markdown 与 JSON）"
    trailing: "chevron-right"
    onClicked: saveDialog.open()

    RecordExportState { id: exporter }

    FileDialog {
        id: saveDialog
        title: "导出我的记录"
        fileMode: FileDialog.SaveFile
        defaultSuffix: "md"
        nameFilters: ["Markdown (*.md)"]
        acceptLabel: "导出"
        rejectLabel: "取消"
        currentFolder: exporter.suggestedFolder
        selectedFile: exporter.suggestedFile
        onAccepted: row.done(exporter.exportTo(selectedFile))
    }
}
