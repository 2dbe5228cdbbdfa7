import QtQuick
import QtQuick.Controls
import Solvane

// The header button that opens every card of a section, or closes them all once any is open.
IconButton {
    id: button
    property bool anyOpen: false
    property color foreground: Theme.appBarForeground
    signal openAll()
    signal closeAll()

    Accessible.name: anyOpen ? "全部收起" : "全部展开"
    ToolTip.visible: hovered
    ToolTip.text: Accessible.name
    contentItem: Icon {
        name: button.anyOpen ? "unfold-less" : "unfold-more"
        color: button.foreground
        size: Theme.iconMedium
    }
    onClicked: anyOpen ? closeAll() : openAll()
}
