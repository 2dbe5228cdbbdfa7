import QtQuick
import QtQuick.Controls
import Solvane
import Solvane.Ui

// The section header's bookmark: filled while the section is bookmarked; pressing
// it adds or removes the bookmark.
IconButton {
    id: button
    property alias stageId: toggle.stageId
    property alias sectionId: toggle.sectionId
    property alias title: toggle.title
    readonly property bool bookmarked: toggle.bookmarked
    // The header's own foreground, so the icon reads on its gradient.
    property color foreground: Theme.appBarForeground

    BookmarkToggle { id: toggle }

    Accessible.name: toggle.bookmarked ? "移除书签" : "加入书签"
    ToolTip.visible: hovered
    ToolTip.text: Accessible.name
    contentItem: Icon {
        name: toggle.bookmarked ? "bookmark" : "bookmark-outline"
        color: button.foreground
        size: Theme.iconMedium
    }
    onClicked: toggle.toggle()
}
