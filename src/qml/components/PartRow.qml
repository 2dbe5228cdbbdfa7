import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// One part of the handbook map: a dot, the part's tag, its name and its stages.
RowLayout {
    id: row
    property string label
    property string name
    property string stages
    property color color
    spacing: 8

    Rectangle {
        implicitWidth: 8
        implicitHeight: 8
        radius: 4
        color: row.color
    }
    Label {
        text: row.label
        color: row.color
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.bold: true
        leftPadding: 6
        rightPadding: 6
        topPadding: 2
        bottomPadding: 2
        background: Rectangle {
            radius: 4
            color: Qt.rgba(row.color.r, row.color.g, row.color.b, 0.2)
        }
    }
    Label {
        Layout.fillWidth: true
        text: row.name
        color: "#424242"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        elide: Text.ElideRight
    }
    Label {
        text: row.stages
        color: "#757575"
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }
}
