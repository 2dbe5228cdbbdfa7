import QtQuick
import QtQuick.Controls
import Solvane

// Stands in for a page that is not part of the program yet.
Page {
    id: page
    property string heading
    background: Rectangle { color: Theme.pageBackground }
    header: AppBar { title: page.heading }
    Label {
        anchors.centerIn: parent
        text: page.heading
        color: Theme.textMedium
        font.pixelSize: Theme.fontTitle
    }
}
