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
    property color ground: Theme.card   // what the row sits on
    spacing: Theme.spacingS

    Rectangle {
        implicitWidth: 8
        implicitHeight: 8
        radius: Theme.radiusXs
        color: row.color
    }
    Label {
        text: row.label
        color: Theme.legible(row.color, Theme.tagGround(row.color, row.ground))
        font.pixelSize: Theme.fontCaption
        font.bold: true
        leftPadding: Theme.spacingS
        rightPadding: Theme.spacingS
        topPadding: Theme.spacingXxs
        bottomPadding: Theme.spacingXxs
        background: Rectangle {
            radius: Theme.radiusXs
            color: Theme.alpha(row.color, 0.2)
        }
    }
    Label {
        Layout.fillWidth: true
        text: row.name
        color: Theme.bodyText
        font.pixelSize: Theme.fontSmall
        elide: Text.ElideRight
    }
    Label {
        text: row.stages
        color: Theme.mutedText
        font.pixelSize: Theme.fontCaption
    }
}
