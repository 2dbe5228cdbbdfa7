import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// The app bar: a title, an optional second line, an optional back arrow and actions.
ToolBar {
    id: bar
    property string title
    property string subtitle
    property bool showBack: false
    property color barColor: Theme.appBar
    property color foregroundColor: Theme.appBarForeground
    property int titleSize: Theme.fontHeadline
    property int subtitleSize: Theme.fontSmall
    default property alias actions: actionRow.data
    signal back()

    implicitHeight: subtitle === "" ? Theme.barHeight : Theme.barHeight + Theme.spacingS
    background: Rectangle {
        color: bar.barColor
        Behavior on color { ColorAnimation { duration: Theme.themeAnimationMs } }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.showBack ? 4 : 16
        anchors.rightMargin: Theme.spacingS
        spacing: Theme.spacingS

        IconButton {
            objectName: "backButton"
            visible: bar.showBack
            Accessible.name: "返回"
            contentItem: Icon { name: "arrow-left"; color: bar.foregroundColor; size: Theme.iconMedium }
            onClicked: bar.back()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs
            Label {
                Layout.fillWidth: true
                text: bar.title
                color: bar.foregroundColor
                font.pixelSize: bar.titleSize
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: bar.subtitle !== ""
                text: bar.subtitle
                color: Theme.appBarForegroundMuted
                font.pixelSize: bar.subtitleSize
                elide: Text.ElideRight
            }
        }
        Row { id: actionRow; spacing: Theme.spacingXs }
    }
}
