import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// One section of the stage page's grid: the section number, title, subtitle and
// place, centred on the section's gradient, with a check in the corner once read.
// Clicking it opens the section.
GradientCard {
    id: tile
    property string sectionId
    property string title
    property string subtitle
    property string location
    property bool read: false

    radius: 14
    padding: 10
    shadowColor: Qt.rgba(colorTo.r, colorTo.g, colorTo.b, 0.2)
    shadowOffsetY: 3
    shadowBlur: 8
    clickable: true
    clipContent: true
    Accessible.name: sectionId + "里 " + title + (read ? "，已读" : "")
    Accessible.description: subtitle

    ColumnLayout {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 4

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: pill.implicitWidth + 16
            implicitHeight: pill.implicitHeight + 4
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.3)
            Label {
                id: pill
                anchors.centerIn: parent
                text: tile.sectionId + "里"
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.bold: true
            }
        }
        Label {
            objectName: "tileTitle"
            Layout.fillWidth: true
            text: tile.title
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            Layout.fillWidth: true
            visible: tile.subtitle !== ""
            text: tile.subtitle
            color: Qt.rgba(1, 1, 1, 0.85)
            font.family: Theme.fontFamily
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            visible: tile.location !== ""
            text: tile.location
            color: Qt.rgba(1, 1, 1, 0.75)
            font.family: Theme.fontFamily
            font.pixelSize: 11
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
        color: "white"
        size: 18
    }
}
