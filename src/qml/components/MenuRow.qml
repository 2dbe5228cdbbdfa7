import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Solvane

// One tappable row of a settings-style list: icon, title, optional subtitle, and an
// arrow or a short text at the end. A plain button underneath, so that screen readers
// see a button that answers "press" (a list delegate is a list item that does not).
AbstractButton {
    id: row
    property string iconName
    property color iconColor: Theme.primaryIcon
    property string title
    property string subtitle
    property string trailing          // icon name at the end
    property string trailingText      // or a grey text
    property color textColor: Theme.textLarge
    property bool busy: false         // a spinner instead of the trailing icon while work runs

    Accessible.name: title
    Accessible.onPressAction: clicked()
    Accessible.description: subtitle !== "" ? subtitle : trailingText
    implicitHeight: subtitle === "" ? 56 : 68
    leftPadding: Theme.spacingL
    rightPadding: Theme.spacingM
    topPadding: Theme.spacingS
    bottomPadding: Theme.spacingS
    hoverEnabled: true

    background: Rectangle {
        color: Theme.pressTint
        opacity: row.down ? 0.08 : (row.hovered ? 0.03 : 0)
    }

    contentItem: RowLayout {
        spacing: Theme.spacingL
        Icon { visible: row.iconName !== ""; name: row.iconName; color: row.iconColor; size: Theme.iconMedium }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                Layout.fillWidth: true
                text: row.title
                color: row.textColor
                font.pixelSize: Theme.fontSubtitle
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                color: Theme.textSmall
                font.pixelSize: Theme.fontSmall
                elide: Text.ElideRight
            }
        }
        Label {
            visible: row.trailingText !== ""
            text: row.trailingText
            color: Theme.mutedText
            font.pixelSize: Theme.fontLabel
        }
        BusyIndicator {
            visible: row.busy
            running: visible
            implicitWidth: 24
            implicitHeight: 24
            padding: 0
            Material.accent: Theme.primary
        }
        Icon {
            visible: row.trailing !== "" && !row.busy
            name: row.trailing
            color: row.textColor === Theme.textLarge ? Theme.textSmall : row.textColor
            size: Theme.iconNormal
        }
    }
}
