import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// The banner's way back into the last section read: "继续阅读 · 8.2 爱惜光阴".
AbstractButton {
    id: button
    property string target

    Accessible.name: "继续阅读 · " + target
    leftPadding: 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    contentItem: RowLayout {
        spacing: 8
        Icon {
            name: "book-open-page-variant"
            color: "white"
            size: 18
        }
        Label {
            objectName: "continueReadingText"
            Layout.fillWidth: true
            text: button.Accessible.name
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: true
            elide: Text.ElideRight
        }
        Icon {
            name: "chevron-right"
            color: Qt.rgba(1, 1, 1, 0.8)
            size: 18
        }
    }
    background: Rectangle {
        radius: 10
        color: button.down ? Qt.rgba(1, 1, 1, 0.3) : button.hovered ? Qt.rgba(1, 1, 1, 0.24) : Qt.rgba(1, 1, 1, 0.18)
    }
}
