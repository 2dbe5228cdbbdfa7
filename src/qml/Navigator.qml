pragma Singleton
import QtQuick
import QtQuick.Controls

// The one way to open and close a page. Main.qml hands it the window's page stack;
// every page and card calls it wherever it sits, since a tab's page is not on the
// stack itself (the main screen holding the tabs is).
QtObject {
    property StackView stack: null
    readonly property int depth: stack ? stack.depth : 0
    readonly property Item currentPage: stack ? stack.currentItem : null

    // Opens `page` (a URL or a Component) on top, with its initial properties.
    function push(page, properties) {
        if (!stack) {
            console.warn("Navigator: no page stack to open", page, "on")
            return null
        }
        return stack.push(page, properties === undefined ? {} : properties)
    }

    // Goes back one page; the first page (the start gate or the main screen) stays.
    function pop() {
        if (stack && stack.depth > 1)
            stack.pop()
    }

    // Goes back to the first page.
    function popToFirst() {
        if (stack && stack.depth > 1)
            stack.pop(null)
    }
}
