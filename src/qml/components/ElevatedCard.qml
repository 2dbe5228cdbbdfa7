import QtQuick
import Qt5Compat.GraphicalEffects
import Solvane

// A card of the theme (white or dark grey, corner radius 12) lifted by a soft
// shadow; as tall as its content plus the padding. Clickable cards darken a little
// under the pointer and when pressed.
Item {
    id: card
    property real padding: 16
    property bool clickable: false
    default property alias content: inner.data
    signal clicked()

    implicitHeight: inner.childrenRect.height + 2 * padding

    // A clickable card is a button to the keyboard and to screen readers; the page
    // names it (Accessible.name) after what it opens.
    activeFocusOnTab: clickable
    Accessible.role: clickable ? Accessible.Button : Accessible.Pane
    Accessible.ignored: !clickable
    Accessible.focusable: clickable
    Accessible.onPressAction: if (clickable) clicked()
    Keys.onPressed: event => {
        const press = event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
        if (clickable && press && !event.isAutoRepeat) {
            event.accepted = true
            clicked()
        }
    }

    RectangularGlow {
        x: face.x
        y: face.y + 1
        width: face.width
        height: face.height
        glowRadius: 3
        spread: 0
        cornerRadius: face.radius + glowRadius
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.4 : 0.14)
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.card
        Behavior on color { ColorAnimation { duration: Theme.themeAnimationMs } }
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.dark ? "white" : "black"
        opacity: !card.clickable ? 0 : (pointer.pressed ? 0.08 : (pointer.containsMouse ? 0.03 : 0))
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: card.padding
    }
    MouseArea {
        id: pointer
        anchors.fill: parent
        enabled: card.clickable
        hoverEnabled: true
        cursorShape: card.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.clicked()
    }
}
