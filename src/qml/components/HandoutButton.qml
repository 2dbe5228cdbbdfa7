import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Solvane
import Solvane.Ui

// "打印 / 导出 PDF" in a reading page's header: the handout of the section or the
// stage as an A4 PDF through the save dialog, or to a printer through the system's
// print dialog where the program has one. The outcome is said in `message`.
IconButton {
    id: button
    // The header's own foreground, so the icon reads on its colour.
    property color foreground: Theme.appBarForeground
    property string stageId
    // The head of the pages; empty to have it found from the stage id.
    property string stageTitle
    // [{heading, subtitle, content}], as the page states give them.
    property var sections: []
    signal message(string text)

    objectName: "handoutButton"
    Accessible.name: "打印 / 导出 PDF"
    ToolTip.visible: hovered
    ToolTip.text: Accessible.name
    enabled: sections.length > 0 && !handout.busy
    contentItem: Icon { name: "printer"; color: button.foreground; size: Theme.iconMedium }
    onClicked: handout.canPrint ? menu.open() : saveDialog.open()

    Menu {
        id: menu
        y: button.height
        MenuItem {
            text: "导出 PDF"
            onTriggered: saveDialog.open()
            Accessible.onPressAction: triggered()
        }
        MenuItem {
            text: "打印"
            onTriggered: handout.print()
            Accessible.onPressAction: triggered()
        }
    }

    HandoutState {
        id: handout
        stageId: button.stageId
        stageTitle: button.stageTitle
        sections: button.sections
        family: ReadingStyle.family
        onFinished: text => button.message(text)
    }

    FileDialog {
        id: saveDialog
        title: "导出讲义"
        fileMode: FileDialog.SaveFile
        defaultSuffix: "pdf"
        nameFilters: ["PDF (*.pdf)"]
        acceptLabel: "导出"
        rejectLabel: "取消"
        currentFolder: handout.suggestedFolder
        selectedFile: handout.suggestedFile
        onAccepted: handout.exportTo(selectedFile)
    }
}
