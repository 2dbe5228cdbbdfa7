import QtQuick
import QtQuick.Controls
import Solvane

// A line led by an emoji in the colour emoji font: the text font would draw some
// emoji ("⚠️") as monochrome glyphs.
Row {
    id: line
    property string emoji
    property string text
    property alias font: label.font
    property alias color: label.color
    spacing: Theme.spacingXs

    Text {
        anchors.verticalCenter: label.verticalCenter
        text: line.emoji
        font.family: Theme.emojiFamily
        font.pixelSize: label.font.pixelSize
    }
    Label {
        id: label
        text: line.text
    }
}
