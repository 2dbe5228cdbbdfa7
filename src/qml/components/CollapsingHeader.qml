import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// A page header that shrinks from its full height to an app bar's as the page
// scrolls, with a back arrow, the title at the bottom left and, optionally, a
// second line and a reading-progress bar along its bottom edge.
Rectangle {
    id: header
    property real expandedHeight: 140
    property real collapsedHeight: Theme.barHeight
    property real scrollY: 0
    property color colorTop
    property color colorBottom
    property string title
    property bool showSubtitle: false
    property string subtitle
    property bool showProgress: false
    property real progress: 0
    // How wide the buttons a page puts at the bar's right are: the title keeps clear of
    // them as the header collapses into their row.
    property real actionsWidth: 0
    signal back()
    // Dark ink on the gold, white on the brown and on the dark theme's shades.
    readonly property color foreground: Theme.inkOn(colorTop, colorBottom)

    readonly property real openness: (height - collapsedHeight) / (expandedHeight - collapsedHeight)

    height: Math.max(collapsedHeight, expandedHeight - Math.max(0, scrollY))
    clip: true
    color: colorTop
    gradient: Gradient {
        GradientStop { position: 0; color: header.colorTop }
        GradientStop { position: 1; color: header.colorBottom }
    }

    IconButton {
        id: backButton
        objectName: "backButton"
        x: Theme.spacingXs
        y: (header.collapsedHeight - height) / 2
        Accessible.name: "返回"
        contentItem: Icon { name: "arrow-left"; color: header.foreground; size: Theme.iconMedium }
        onClicked: header.back()
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: backButton.x + backButton.width + Theme.spacingS
        anchors.rightMargin: Theme.spacingL + header.actionsWidth * Math.max(0, 1 - header.openness)
        anchors.bottomMargin: Theme.spacingL
        spacing: Theme.spacingXxs

        Label {
            objectName: "headerTitle"
            Layout.fillWidth: true
            text: header.title
            color: header.foreground
            font.pixelSize: Theme.fontTitle
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: header.openness > 0.5 ? 2 : 1
            elide: Text.ElideRight
        }
        Label {
            objectName: "headerSubtitle"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight * header.openness
            visible: header.showSubtitle
            opacity: header.openness
            text: header.subtitle
            color: header.foreground
            font.pixelSize: Theme.fontLabel
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Rectangle {
        objectName: "progressTrack"
        visible: header.showProgress
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 3
        color: Theme.alpha(header.foreground, 0.24)
        Rectangle {
            objectName: "progressFill"
            width: parent.width * header.progress
            height: parent.height
            color: header.foreground
        }
    }
}
