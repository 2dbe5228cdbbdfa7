import QtQuick
import Solvane

// One ring for the window, drawn just outside the item the keyboard brought the focus
// to (Tab, Shift+Tab): it moves into that item, so it scrolls and hides with it. A
// click or a page opening moves the focus without showing the ring.
Rectangle {
    id: ring
    objectName: "focusRing"
    property Item target: null
    // Controls know how they got the focus; other items take it only from the Tab key.
    readonly property bool shown: target !== null
                                  && (target.visualFocus ?? (target.activeFocusOnTab && target.activeFocus))

    parent: shown ? target : null
    visible: shown
    anchors.fill: parent
    anchors.margins: -Theme.spacingXs
    z: 1000
    radius: (target && typeof target.radius === "number" ? target.radius : Theme.radiusS) + Theme.spacingXs
    color: Theme.transparent
    border.color: Theme.focusRing
    border.width: 2
}
