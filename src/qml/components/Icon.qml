import QtQuick
import Solvane.Ui

// One icon by name, from the bundled icon font (or a drawn icon where the font has none).
Item {
    id: icon
    property string name
    property color color: Theme.textLarge
    property real size: Theme.iconMedium

    implicitWidth: size
    implicitHeight: size

    readonly property string drawn: Icons.drawnIcon(name)

    Text {
        anchors.centerIn: parent
        visible: icon.drawn === ""
        text: Icons.glyph(icon.name)
        font.family: Icons.fontFamily
        font.pixelSize: icon.size
        color: icon.color
    }

    TintedIcon {
        anchors.fill: parent
        visible: icon.drawn !== ""
        source: icon.drawn
        color: icon.color
    }
}
