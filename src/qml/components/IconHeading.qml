import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// An icon and a bold heading in one colour; the heading takes the rest of the width and wraps.
RowLayout {
    id: heading
    property string icon
    property string text
    property color color: Theme.onColor
    property real iconSize: Theme.iconNormal
    property real textSize: Theme.fontReading
    spacing: Theme.spacingS

    // Centred on the heading's first line, so a wrapped heading keeps its icon at the top.
    Icon {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: Math.max(0, (label.contentHeight / Math.max(1, label.lineCount) - heading.iconSize) / 2)
        name: heading.icon
        color: heading.color
        size: heading.iconSize
    }
    Label {
        id: label
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        text: heading.text
        color: heading.color
        font.pixelSize: heading.textSize
        font.bold: true
        wrapMode: Text.Wrap
    }
}
