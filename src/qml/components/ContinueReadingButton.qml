import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// The banner's way back into the last section read: "继续阅读 · 8.2 爱惜光阴".
AbstractButton {
    id: button
    property string target

    Accessible.name: "继续阅读 · " + target
    Accessible.onPressAction: clicked()
    leftPadding: Theme.spacingL
    rightPadding: Theme.spacingL
    topPadding: Theme.spacingS
    bottomPadding: Theme.spacingS
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    contentItem: RowLayout {
        spacing: Theme.spacingS
        Icon {
            name: "book-open-page-variant"
            color: Theme.onColor
            size: Theme.iconSmall
        }
        Label {
            objectName: "continueReadingText"
            Layout.fillWidth: true
            text: button.Accessible.name
            color: Theme.onColor
            font.pixelSize: Theme.fontBody
            font.bold: true
            elide: Text.ElideRight
        }
        Icon {
            name: "chevron-right"
            color: Theme.onColorMuted
            size: Theme.iconSmall
        }
    }
    background: Rectangle {
        radius: Theme.radiusM
        color: Theme.alpha(Theme.black, button.down ? 0.3 : button.hovered ? 0.24 : 0.18)
    }
}
