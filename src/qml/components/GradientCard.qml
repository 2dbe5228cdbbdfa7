import QtQuick
import QtQuick.Controls
import Solvane
import Solvane.Ui

// The card every card builds on: a rounded face in one colour or a diagonal gradient
// from the top left to the bottom right, an optional border and soft shadow, and the
// content inside the padding; as tall as the content unless given a height.
// A clickable card is a button: it tints under the pointer and when pressed, takes the
// focus ring, presses with Space (Return and Enter through ButtonKeys) and is a button
// to screen readers, which the page names (Accessible.name) after what it opens.
AbstractButton {
    id: card
    property color colorFrom: Theme.card
    property color colorTo: colorFrom
    property real radius: Theme.cardRadius
    property color borderColor: Theme.transparent
    property real borderWidth: 0
    property color shadowColor: Theme.transparent
    property real shadowOffsetY: 4
    property real shadowBlur: 8
    property bool clickable: false
    property alias clipContent: inner.clip
    default property alias content: inner.data

    padding: Theme.spacingL
    implicitWidth: leftPadding + rightPadding
    implicitHeight: inner.childrenRect.height + topPadding + bottomPadding
    hoverEnabled: clickable
    focusPolicy: clickable ? Qt.StrongFocus : Qt.NoFocus
    activeFocusOnTab: clickable
    Accessible.role: clickable ? Accessible.Button : Accessible.Pane
    Accessible.ignored: !clickable
    Accessible.focusable: clickable
    // Qt Quick's buttons leave the accessible press unanswered (see TextButton).
    Accessible.onPressAction: if (clickable) clicked()
    HoverHandler { enabled: card.clickable; cursorShape: Qt.PointingHandCursor }

    contentItem: Item { id: inner }

    background: Item {
        readonly property real cornerRadius: Math.min(card.radius, Math.min(width, height) / 2)

        // One shared nine-patch per shadow colour, stretched around the card.
        BorderImage {
            readonly property int reach: Shadows.reach(card.shadowBlur)
            readonly property int edge: Shadows.border(parent.cornerRadius, card.shadowBlur)
            visible: card.shadowColor.a > 0
            x: -reach
            y: -reach + card.shadowOffsetY
            width: parent.width + 2 * reach
            height: parent.height + 2 * reach
            source: visible ? Shadows.source(card.shadowColor, parent.cornerRadius, card.shadowBlur) : ""
            border { left: edge; right: edge; top: edge; bottom: edge }
        }
        // The diagonal gradient as the sum of a horizontal and a vertical one: along the
        // diagonal a point's share is (x·w + y·h) / (w² + h²), so the vertical gradient
        // lies over the horizontal one at the opacity h² / (w² + h²).
        Rectangle {
            anchors.fill: parent
            radius: parent.cornerRadius
            color: card.colorFrom
            gradient: Qt.colorEqual(card.colorFrom, card.colorTo) ? null : across
            Gradient {
                id: across
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: card.colorFrom }
                GradientStop { position: 1; color: card.colorTo }
            }
        }
        Rectangle {
            visible: !Qt.colorEqual(card.colorFrom, card.colorTo)
            anchors.fill: parent
            radius: parent.cornerRadius
            opacity: height * height / Math.max(1, width * width + height * height)
            gradient: Gradient {
                GradientStop { position: 0; color: card.colorFrom }
                GradientStop { position: 1; color: card.colorTo }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.cornerRadius
            color: Theme.transparent
            border.color: card.borderColor
            border.width: card.borderWidth
            visible: card.borderWidth > 0
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.cornerRadius
            color: Theme.pressTint
            opacity: !card.clickable ? 0 : (card.down ? 0.08 : (card.hovered ? 0.03 : 0))
        }
    }
}
