import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// One stage of the home page's grid: badge and title, subtitle and meta line, centred
// on the stage's gradient in the ink that reads on it. Clicking it opens the stage.
GradientCard {
    id: tile
    property int tint
    property string number
    property string title
    property string subtitle
    property string meta
    readonly property color ink: Theme.inkOn(colorFrom, colorTo)

    colorFrom: Theme.stageFrom(tint)
    colorTo: Theme.stageTo(tint)
    radius: Theme.radiusL
    padding: Theme.spacingS
    shadowColor: Theme.alpha(colorTo, 0.3)
    shadowOffsetY: 4
    shadowBlur: 8
    clickable: true
    clipContent: true
    Accessible.name: "第 " + number + " 程 " + title
    Accessible.description: subtitle

    ColumnLayout {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: Theme.spacingXxs

        Row {
            id: heading
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.spacingS
            Label {
                id: badge
                objectName: "stageBadge"
                anchors.verticalCenter: parent.verticalCenter
                text: "第" + tile.number + "程"
                color: tile.ink
                font.pixelSize: Theme.fontCaption
                font.bold: true
                leftPadding: Theme.spacingXs
                rightPadding: Theme.spacingXs
                topPadding: Theme.spacingXxs
                bottomPadding: Theme.spacingXxs
                background: Rectangle { radius: Theme.radiusXs; color: Theme.badgeOnCard }
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, tile.width - 2 * tile.padding - badge.width - 6)
                text: tile.title
                color: tile.ink
                font.pixelSize: Theme.fontBody
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Label {
            id: subtitleLine
            Layout.fillWidth: true
            visible: tile.subtitle !== ""
            text: tile.subtitle
            color: tile.ink
            font.pixelSize: Theme.fontSmall
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Label {
            id: metaLine
            Layout.fillWidth: true
            text: tile.meta
            color: tile.ink
            font.pixelSize: Theme.fontCaption
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            // Two lines where the tile has room for them, else one: a line cut through
            // at the tile's edge reads worse than one ending in "…".
            readonly property real room: tile.availableHeight - heading.height
                                         - (subtitleLine.visible ? subtitleLine.height + parent.spacing : 0)
                                         - parent.spacing
            maximumLineCount: Math.max(1, Math.min(2, Math.floor(room / metaMetrics.height)))
            elide: Text.ElideRight
            FontMetrics { id: metaMetrics; font: metaLine.font }
        }
    }
}
