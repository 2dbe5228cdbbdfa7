import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// A vertically scrolling column of cards, centred and at most the reading width, so lines of
// text stay readable on wide windows.
Flickable {
    id: scroller
    default property alias cards: column.data
    property real maximumWidth: Theme.readingWidth
    property real margin: Theme.spacingL

    contentWidth: width
    contentHeight: column.implicitHeight + 2 * margin
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    // The page's scroller: it holds the focus, so the scrolling keys reach it.
    focus: true
    ScrollKeys.enabled: true
    ScrollBar.vertical: ScrollBar {}

    // Where the first word a search marked sits in the content, or -1.
    function firstMarkedY() {
        const visit = item => {
            if (!item.visible)
                return -1
            if (typeof item.highlightY === "function") {
                const y = item.highlightY()
                if (y >= 0)
                    return item.mapToItem(column, 0, y).y
            }
            for (let i = 0; i < item.children.length; ++i) {
                const y = visit(item.children[i])
                if (y >= 0)
                    return y
            }
            return -1
        }
        const y = visit(column)
        return y < 0 ? -1 : column.y + y
    }

    ColumnLayout {
        id: column
        width: Math.min(scroller.width - 2 * scroller.margin, scroller.maximumWidth)
        x: (scroller.width - width) / 2
        y: scroller.margin
        spacing: Theme.spacingL
    }
}
