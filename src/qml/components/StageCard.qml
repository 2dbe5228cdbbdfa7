import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// One stage of the home page's grid: badge and title, subtitle and meta line, centred
// on the stage's gradient. Clicking it opens the stage.
GradientCard {
    id: tile
    property string number
    property string title
    property string subtitle
    property string meta

    radius: 16
    padding: 6
    shadowColor: Qt.rgba(colorTo.r, colorTo.g, colorTo.b, 0.3)
    shadowOffsetY: 4
    shadowBlur: 8
    clickable: true
    clipContent: true
    Accessible.name: "第 " + number + " 程 " + title
    Accessible.description: subtitle

    ColumnLayout {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 2

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 6
            Rectangle {
                id: badge
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 8
                height: badgeText.implicitHeight + 2
                radius: 5
                color: Qt.rgba(1, 1, 1, 0.25)
                Label {
                    id: badgeText
                    anchors.centerIn: parent
                    text: "第" + tile.number + "程"
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.bold: true
                }
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, tile.width - 2 * tile.padding - badge.width - 6)
                text: tile.title
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Label {
            Layout.fillWidth: true
            visible: tile.subtitle !== ""
            text: tile.subtitle
            color: Qt.rgba(1, 1, 1, 0.92)
            font.family: Theme.fontFamily
            font.pointSize: 10.5 * 0.75 // 10.5 px; pixelSize takes whole pixels only
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            text: tile.meta
            color: Qt.rgba(1, 1, 1, 0.82)
            font.family: Theme.fontFamily
            font.pointSize: 8.5 * 0.75 // 8.5 px
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
