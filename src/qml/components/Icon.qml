import QtQuick
import Qt5Compat.GraphicalEffects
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

    Image {
        id: drawnImage
        anchors.fill: parent
        visible: false
        source: icon.drawn
        sourceSize: Qt.size(icon.size * 2, icon.size * 2)
        smooth: true
    }
    ColorOverlay {
        anchors.fill: parent
        visible: icon.drawn !== ""
        source: drawnImage
        color: icon.color
    }
}
