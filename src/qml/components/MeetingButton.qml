import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Solvane
import Solvane.Ui

// "聚会模式" in a reading page's header: the section's or the stage's slides, full
// screen on the room's screen; Escape brings the leader back here.
IconButton {
    id: button
    // The header's own foreground, so the icon reads on its colour.
    property color foreground: Theme.appBarForeground
    property string stageId
    // [{heading, subtitle, content}], as the page states give them.
    property var sections: []
    // Where the keys were before the meeting, to give them back after it.
    property Item returnFocus: null
    property MeetingWindow meetingWindow: null

    objectName: "meetingButton"
    Accessible.name: "聚会模式"
    ToolTip.visible: hovered
    ToolTip.text: Accessible.name
    enabled: sections.length > 0
    contentItem: Icon { name: "presentation-play"; color: button.foreground; size: Theme.iconMedium }
    onClicked: chooseScreen()

    // The projector when there is one: with several screens the leader picks, the
    // screens not showing this window offered first.
    function chooseScreen() {
        const screens = Qt.application.screens
        if (screens.length < 2)
            startMeeting(screens[0])
        else
            screenDialog.open()
    }

    function startMeeting(screen) {
        if (meetingWindow)
            return
        returnFocus = button.Window.activeFocusItem
        meetingWindow = meetingComponent.createObject(null, {
            targetScreen: screen, stageId: button.stageId, sections: button.sections })
        meetingWindow.start()
    }

    function endMeeting() {
        const ended = meetingWindow
        meetingWindow = null
        ended.destroy()
        if (button.Window.window)
            button.Window.window.requestActivate()
        if (returnFocus)
            returnFocus.forceActiveFocus()
        else
            button.forceActiveFocus()
    }

    // The page closing takes its meeting with it.
    Component.onDestruction: if (meetingWindow) meetingWindow.destroy()

    Component {
        id: meetingComponent
        MeetingWindow { onLeft: button.endMeeting() }
    }

    ThemedDialog {
        id: screenDialog
        objectName: "meetingScreenDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: "在哪个屏幕上放映？"
        standardButtons: Dialog.Cancel
        Column {
            spacing: Theme.spacingS
            Repeater {
                model: {
                    const own = button.Window.window ? button.Window.window.screen : null
                    const screens = Array.from(Qt.application.screens)
                    return screens.filter(s => s !== own).concat(screens.filter(s => s === own))
                }
                delegate: TextButton {
                    required property var modelData
                    required property int index
                    text: "屏幕 " + (index + 1) + "：" + modelData.name + "（" + modelData.width + "×" + modelData.height + "）"
                    focus: index === 0
                    onClicked: {
                        screenDialog.close()
                        button.startMeeting(modelData)
                    }
                }
            }
        }
    }
}
