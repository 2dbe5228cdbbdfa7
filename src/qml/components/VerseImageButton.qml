import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Solvane
import Solvane.Ui

// "保存图片" on the devotional detail page: the day's verse as a picture to share
// (PNG, 1080 × 1350), in the theme showing now, through the save dialog. The outcome
// is said in `message`.
IconButton {
    id: button
    property string verse
    property string reference
    signal message(string text)

    objectName: "verseImageButton"
    Accessible.name: "保存图片"
    ToolTip.visible: hovered
    ToolTip.text: Accessible.name
    enabled: verse !== ""
    contentItem: Icon { name: "image"; color: Theme.appBarForeground; size: Theme.iconMedium }
    onClicked: saveDialog.open()

    VerseImageState {
        id: image
        verse: button.verse
        reference: button.reference
        family: ReadingStyle.scriptureUpright ? ReadingStyle.scriptureFamily : ReadingStyle.family
        italic: !ReadingStyle.scriptureUpright
    }

    FileDialog {
        id: saveDialog
        title: "保存图片"
        fileMode: FileDialog.SaveFile
        defaultSuffix: "png"
        nameFilters: ["PNG (*.png)"]
        acceptLabel: "保存"
        rejectLabel: "取消"
        currentFolder: image.suggestedFolder
        selectedFile: image.suggestedFile
        onAccepted: button.message(image.saveTo(selectedFile, Theme.pageBackground, Theme.textLarge,
                                                Theme.legible(Theme.brown, Theme.pageBackground), Theme.mutedText))
    }
}
