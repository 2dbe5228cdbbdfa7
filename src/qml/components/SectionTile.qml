import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// One section of the stage page's grid: the section number, title, subtitle and
// place, centred on the section's gradient in the ink that reads on it, with a check
// in the corner once read. Clicking it opens the section.
GradientCard {
    id: tile
    property int tint
    property string sectionId
    // Above the title: the section's number ("3.2里") or the handbook's name for it; never an internal id.
    property string badge
    property string title
    property string subtitle
    property string location
    property bool read: false
    readonly property color ink: Theme.inkOn(colorFrom, colorTo)

    colorFrom: Theme.sectionFrom(tint)
    colorTo: Theme.sectionTo(tint)
    radius: Theme.radiusL
    padding: Theme.spacingM
    shadowColor: Theme.alpha(colorTo, 0.2)
    shadowOffsetY: 3
    shadowBlur: 8
    clickable: true
    clipContent: true
    Accessible.name: (badge !== "" && !title.startsWith(badge) ? badge + " " : "") + title + (read ? "，已读" : "")
    Accessible.description: subtitle

    ColumnLayout {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: Theme.spacingXs

        Label {
            Layout.alignment: Qt.AlignHCenter
            visible: tile.badge !== ""
            text: tile.badge
            color: tile.ink
            font.pixelSize: Theme.fontCaption
            font.bold: true
            leftPadding: Theme.spacingS
            rightPadding: Theme.spacingS
            topPadding: Theme.spacingXxs
            bottomPadding: Theme.spacingXxs
            background: Rectangle { radius: height / 2; color: Theme.badgeOnCard }
        }
        Label {
            objectName: "tileTitle"
            Layout.fillWidth: true
            text: tile.title
            color: tile.ink
            font.pixelSize: Theme.fontReading
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            Layout.fillWidth: true
            visible: tile.subtitle !== ""
            text: tile.subtitle
            color: tile.ink
            opacity: 0.9
            font.pixelSize: Theme.fontSmall
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            visible: tile.location !== ""
            text: tile.location
            color: tile.ink
            opacity: 0.85
            font.pixelSize: Theme.fontCaption
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Icon {
        objectName: "readMark"
        anchors.top: parent.top
        anchors.right: parent.right
        visible: tile.read
        name: "check-circle"
        color: tile.ink
        size: Theme.iconSmall
    }
}
