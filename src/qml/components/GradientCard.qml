import QtQuick
import Qt5Compat.GraphicalEffects

// A rounded card filled with a diagonal gradient from the top left to the bottom
// right (or one colour), with an optional border and drop shadow. Children sit
// inside the padding; the card is as tall as they are unless given a height.
Item {
    id: card
    property color colorFrom: "white"
    property color colorTo: colorFrom
    property real radius: 12
    property color borderColor: "transparent"
    property real borderWidth: 0
    property color shadowColor: "transparent"
    property real shadowOffsetY: 4
    property real shadowBlur: 8
    property real padding: 16
    property bool clickable: false
    property alias clipContent: inner.clip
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

    DropShadow {
        anchors.fill: fill
        source: fill
        visible: card.shadowColor.a > 0
        transparentBorder: true
        verticalOffset: card.shadowOffsetY
        radius: card.shadowBlur
        samples: 2 * Math.ceil(card.shadowBlur) + 1
        color: card.shadowColor
    }
    Rectangle {
        id: shape
        anchors.fill: parent
        radius: card.radius
        visible: false
    }
    LinearGradient {
        id: fill
        anchors.fill: parent
        source: shape
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0; color: card.colorFrom }
            GradientStop { position: 1; color: card.colorTo }
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: card.borderWidth > 0
        radius: card.radius
        color: "transparent"
        border.color: card.borderColor
        border.width: card.borderWidth
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: card.padding
    }
    MouseArea {
        anchors.fill: parent
        enabled: card.clickable
        cursorShape: card.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.clicked()
    }
}
