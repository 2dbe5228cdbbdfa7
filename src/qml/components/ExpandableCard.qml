import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// A white card headed by an emoji in a tinted square and a title in the card's
// colour; clicking the heading shows or hides the body, which is made only while shown.
// A page that keeps the open state itself sets managed and answers toggleRequested.
// A footer, when given, shows under the body whether the card is open or not.
GradientCard {
    id: card
    property string emoji
    property string title
    property color accent: Theme.primary
    readonly property color accentText: Theme.legible(accent, Theme.card)
    property bool expanded: false
    property Component body
    property bool managed: false
    readonly property alias bodyItem: bodyLoader.item
    readonly property real bodyY: bodyLoader.y
    property Component footer: null
    property bool showFooter: true
    readonly property real footerY: footerLoader.y
    signal toggleRequested()

    radius: Theme.radiusL
    padding: 0
    borderColor: Theme.alpha(accent, 0.2)
    borderWidth: 1
    shadowColor: Theme.alpha(accent, 0.08)
    shadowOffsetY: 2
    shadowBlur: 8

    ColumnLayout {
        width: parent.width
        spacing: 0

        AbstractButton {
            id: toggle
            objectName: "cardHeader"
            Layout.fillWidth: true
            leftPadding: Theme.spacingL
            rightPadding: Theme.spacingL
            topPadding: Theme.spacingM
            bottomPadding: Theme.spacingM
            Accessible.name: card.title
            Accessible.description: card.expanded ? "已展开" : "已收起"
            Accessible.onPressAction: clicked()
            onClicked: {
                if (card.managed)
                    card.toggleRequested()
                else
                    card.expanded = !card.expanded
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }

            contentItem: RowLayout {
                spacing: Theme.spacingL
                Rectangle {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    radius: Theme.radiusM
                    color: Theme.alpha(card.accent, 0.12)
                    Text {
                        anchors.centerIn: parent
                        text: card.emoji
                        font.family: Theme.emojiFamily
                        font.pixelSize: Theme.fontTitle
                    }
                }
                Label {
                    objectName: "cardTitle"
                    Layout.fillWidth: true
                    text: card.title
                    color: card.accentText
                    font.pixelSize: Theme.fontSubtitle * TextScale.factor
                    font.bold: true
                    elide: Text.ElideRight
                }
                Icon {
                    objectName: "cardToggleIcon"
                    name: card.expanded ? "chevron-up" : "chevron-down"
                    color: card.accentText
                    size: Theme.iconMedium
                }
            }
        }
        Loader {
            id: bodyLoader
            objectName: "cardBody"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingL
            Layout.bottomMargin: active ? 16 : 0
            Layout.preferredHeight: item ? item.implicitHeight : 0
            active: card.expanded
            sourceComponent: card.body
        }
        Loader {
            id: footerLoader
            objectName: "cardFooter"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingL
            Layout.bottomMargin: active ? Theme.spacingL : 0
            Layout.preferredHeight: item ? item.implicitHeight : 0
            active: card.footer !== null && card.showFooter
            sourceComponent: card.footer
        }
    }
}
