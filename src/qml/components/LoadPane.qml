import QtQuick
import QtQuick.Controls
import Solvane

// A page's body in its three states: a spinner while it loads, a short message when
// there is nothing to show ("内容加载失败"), else the body itself.
Item {
    id: pane
    property bool loading: false
    property bool failed: false
    property string message: "内容加载失败"
    default property alias body: holder.data

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: pane.loading
        visible: running
    }
    Label {
        objectName: "failureText"
        anchors.centerIn: parent
        visible: !pane.loading && pane.failed
        text: pane.message
        color: Theme.mutedText
        font.pixelSize: Theme.fontBody
    }
    Item {
        id: holder
        anchors.fill: parent
        visible: !pane.loading && !pane.failed
    }
}
