import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Solvane
import Solvane.Ui

// The meeting on the room's screen, full screen: one slide at a time in large type.
// Right, Page Down and Space go on, Left and Page Up go back, B blanks the screen,
// T shows the time since the meeting began, Escape leaves.
Window {
    id: meeting
    objectName: "meetingWindow"
    property alias stageId: state.stageId
    property alias sections: state.sections
    property var targetScreen: Qt.application.screens[0]
    readonly property MeetingState meetingState: state
    signal left()

    title: "聚会模式"
    color: Theme.readingBackground
    screen: targetScreen
    // Placed on the chosen screen by hand too: full screen needs a window manager to act.
    x: targetScreen ? targetScreen.virtualX : 0
    y: targetScreen ? targetScreen.virtualY : 0
    width: targetScreen ? targetScreen.width : 1280
    height: targetScreen ? targetScreen.height : 800

    function start() {
        showFullScreen()
        raise()
        requestActivate()
        keys.forceActiveFocus()
    }
    // The window may be shown before the display gives it the keys: take them once it does.
    onActiveChanged: if (active) keys.forceActiveFocus()
    onClosing: left()

    // The keys are read at the window, whichever item inside holds the focus.
    Component.onCompleted: state.listenTo(meeting)

    MeetingState {
        id: state
        onLeaveRequested: meeting.close()
    }

    Item {
        id: keys
        objectName: "meetingSlides"
        anchors.fill: parent
        focus: true
        Accessible.role: Accessible.Pane
        Accessible.name: "聚会模式"
        Accessible.description: state.blanked ? "屏幕已变黑，按 B 恢复" : state.spoken

        readonly property real margin: Math.min(width, height) * Theme.slideMarginShare
        readonly property var slide: state.slide
        readonly property bool titleSlide: slide.type === "title"
        readonly property color accent: titleSlide ? Theme.legible(Theme.brown, Theme.readingBackground)
                                                   : Theme.legible(Theme.cardKindColor(slide.kind ?? 0), Theme.readingBackground)

        // The card's heading along the top; left out on a section's title slide.
        RowLayout {
            id: heading
            visible: !keys.titleSlide
            x: keys.margin
            y: keys.margin * 0.7
            width: keys.width - 2 * keys.margin
            spacing: keys.height * 0.015
            readonly property int size: Math.max(Theme.fontBody, keys.height * Theme.slideHeadingShare)
            Text {
                text: keys.slide.icon ?? ""
                font.family: Theme.emojiFamily
                font.pixelSize: heading.size
                Accessible.ignored: true
            }
            Label {
                objectName: "slideHeading"
                Layout.fillWidth: true
                text: keys.slide.heading ?? ""
                textFormat: Text.PlainText
                color: keys.accent
                font.family: ReadingStyle.family
                font.pixelSize: heading.size
                font.bold: true
                elide: Text.ElideRight
            }
        }
        Rectangle {
            visible: heading.visible
            x: keys.margin
            y: heading.y + heading.height + keys.height * 0.015
            width: keys.width * 0.08
            height: Math.max(2, keys.height * 0.005)
            color: keys.accent
        }

        // The slide's words, as large as the room's screen lets them be.
        Item {
            id: textArea
            x: keys.margin
            y: keys.titleSlide ? keys.margin : heading.y + heading.height + keys.height * 0.06
            width: keys.width - 2 * keys.margin
            height: keys.height - y - keys.margin * 1.2

            Column {
                anchors.centerIn: parent
                width: parent.width
                spacing: keys.height * 0.03
                Label {
                    objectName: "slideText"
                    width: parent.width
                    readonly property string shown: keys.titleSlide ? (keys.slide.heading ?? "") : (keys.slide.text ?? "")
                    readonly property real room: keys.titleSlide ? textArea.height * 0.6 : textArea.height
                    text: shown
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: keys.titleSlide ? Text.AlignHCenter : Text.AlignLeft
                    color: Theme.readingText
                    font.family: ReadingStyle.family
                    font.bold: keys.titleSlide
                    lineHeight: Theme.slideLineHeight
                    font.pixelSize: state.fitSize(shown, ReadingStyle.family, keys.titleSlide, width, room,
                                                  keys.height * (keys.titleSlide ? Theme.slideTitleShare : Theme.slideTextShare),
                                                  Theme.slideLineHeight)
                }
                Label {
                    objectName: "slideSubtitle"
                    width: parent.width
                    visible: keys.titleSlide && text !== ""
                    text: keys.titleSlide ? (keys.slide.text ?? "") : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.mutedText
                    font.family: ReadingStyle.family
                    font.pixelSize: state.fitSize(text, ReadingStyle.family, false, width, textArea.height * 0.3,
                                                  keys.height * Theme.slideHeadingShare, 1)
                }
            }
        }

        Label {
            objectName: "slidePosition"
            anchors { right: parent.right; bottom: parent.bottom; margins: keys.margin * 0.4 }
            text: state.position
            color: Theme.mutedText
            font.pixelSize: Math.max(Theme.fontSmall, keys.height * 0.022)
        }
        Label {
            objectName: "meetingClock"
            visible: state.clockShown
            anchors { right: parent.right; top: parent.top; margins: keys.margin * 0.4 }
            text: state.elapsed
            Accessible.name: "聚会已进行 " + state.elapsed
            color: Theme.mutedText
            font.pixelSize: Math.max(Theme.fontBody, keys.height * 0.035)
            font.family: ReadingStyle.family
        }

        Rectangle {
            objectName: "blankScreen"
            anchors.fill: parent
            visible: state.blanked
            color: Theme.black
        }
    }
}
