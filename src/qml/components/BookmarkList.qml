import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// "我的书签": the bookmarked sections, newest first; a row opens its section, the
// button at its end removes the bookmark.
ElevatedCard {
    id: card
    // {stageId, sectionId, title, place, added} per bookmark (RecordPageState).
    property var bookmarks: []
    signal open(string stageId, string sectionId)
    signal remove(string stageId, string sectionId)

    padding: 0

    ColumnLayout {
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacingL
            Layout.bottomMargin: Theme.spacingXs
            spacing: Theme.spacingS
            Icon { name: "bookmark"; color: Theme.primaryIcon; size: Theme.recordIconSize }
            Label {
                Layout.fillWidth: true
                text: "我的书签"
                color: Theme.textLarge
                font.pixelSize: Theme.recordHeadingSize
                font.bold: true
            }
        }
        Label {
            objectName: "noBookmarks"
            visible: card.bookmarks.length === 0
            Layout.fillWidth: true
            Layout.margins: Theme.spacingL
            Layout.topMargin: Theme.spacingXs
            text: "暂无书签：在里路页的顶栏点书签图标即可收藏"
            color: Theme.textSmall
            font.pixelSize: Theme.recordTextSize
            wrapMode: Text.Wrap
        }
        Repeater {
            model: card.bookmarks
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                Layout.rightMargin: Theme.spacingS
                spacing: 0
                MenuRow {
                    objectName: "bookmarkRow"
                    Layout.fillWidth: true
                    iconName: "book-open-page-variant"
                    title: modelData.title
                    subtitle: modelData.place + " · 加入于 " + modelData.added
                    Accessible.name: "打开书签 " + modelData.title
                    onClicked: card.open(modelData.stageId, modelData.sectionId)
                }
                IconButton {
                    objectName: "removeBookmarkButton"
                    Accessible.name: "移除书签 " + modelData.title
                    ToolTip.visible: hovered
                    ToolTip.text: "移除书签"
                    contentItem: Icon { name: "bookmark-remove"; color: Theme.textSmall; size: Theme.recordIconSize }
                    onClicked: card.remove(modelData.stageId, modelData.sectionId)
                }
            }
        }
        Item { implicitHeight: 8 }
    }
}
