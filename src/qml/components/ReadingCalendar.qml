import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// The last weeks of reading as a grid of days, one column a week from Monday, each
// day shaded by the sections read on it, with the current and the longest streak.
// One stop for the keyboard: the arrows move the chosen day (left and right by a
// week, up and down by a day) and the line under the grid lists what was read.
ElevatedCard {
    id: card
    // {date, label, count, level, column, row, sections} per day, oldest first (RecordPageState).
    property var days: []
    property var months: []
    property int weeks: 12
    // As many weeks as fit at the largest cell; the page asks its record for that many.
    readonly property int fittingWeeks: Math.floor((gridArea.width - gridArea.labelWidth)
                                                   / (Theme.calendarCellMax + Theme.calendarGap))
    property int currentStreak: 0
    property int longestStreak: 0
    property int chosen: days.length - 1

    readonly property var chosenDay: days[chosen] ?? ({ label: "", count: 0, sections: [] })
    readonly property string chosenText: chosenDay.count > 0
        ? chosenDay.label + "：" + chosenDay.sections.join("、")
        : chosenDay.label + "：未读"

    padding: Theme.spacingXl

    ColumnLayout {
        width: parent.width
        spacing: Theme.recordSpacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            Icon { name: "calendar-check"; color: Theme.primaryIcon; size: Theme.recordIconSize }
            Label {
                Layout.fillWidth: true
                text: "阅读日历"
                color: Theme.textLarge
                font.pixelSize: Theme.recordHeadingSize
                font.bold: true
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: Theme.calendarCellMax * 20
            Repeater {
                model: [{ label: "当前连续", value: card.currentStreak, name: "currentStreak" },
                        { label: "最长连续", value: card.longestStreak, name: "longestStreak" }]
                ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: Theme.spacingXxs
                    // Filling the column, so the two figures spread across the card.
                    Label {
                        objectName: modelData.name
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.value + " 天"
                        color: Theme.primaryText
                        font.pixelSize: Theme.recordFigureSize
                        font.bold: true
                        Accessible.name: modelData.label + " " + text
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.label
                        color: Theme.textSmall
                        font.pixelSize: Theme.recordCaptionSize
                    }
                }
            }
        }

        // Weekday names at the left, month names over the weeks that start one.
        Item {
            id: gridArea
            objectName: "readingCalendarGrid"
            Layout.fillWidth: true
            readonly property real labelWidth: dayNames.implicitWidth + 6
            readonly property real step: Math.min(Theme.calendarCellMax + Theme.calendarGap,
                                                  Math.floor((width - labelWidth) / card.weeks))
            readonly property real cell: step - Theme.calendarGap
            implicitHeight: monthRow.height + 7 * step

            activeFocusOnTab: true
            Accessible.role: Accessible.Table
            Accessible.name: "阅读日历：" + card.chosenText
            Accessible.description: "方向键选择日期"
            Keys.onPressed: event => {
                const moves = { [Qt.Key_Left]: -7, [Qt.Key_Right]: 7, [Qt.Key_Up]: -1, [Qt.Key_Down]: 1 }
                const move = moves[event.key]
                if (move === undefined)
                    return
                event.accepted = true
                card.chosen = Math.max(0, Math.min(card.days.length - 1, card.chosen + move))
            }

            Item {
                id: monthRow
                x: gridArea.labelWidth
                width: parent.width - x
                height: monthMetrics.height + 4
                Repeater {
                    model: card.months
                    Label {
                        required property var modelData
                        x: modelData.column * gridArea.step
                        text: modelData.label
                        color: Theme.textSmall
                        font.pixelSize: Theme.recordCaptionSize
                    }
                }
                FontMetrics { id: monthMetrics; font.family: Theme.fontFamily; font.pixelSize: Theme.recordCaptionSize }
            }
            Column {
                id: dayNames
                y: monthRow.height
                Repeater {
                    model: ["一", "二", "三", "四", "五", "六", "日"]
                    Label {
                        required property string modelData
                        height: gridArea.step
                        verticalAlignment: Text.AlignVCenter
                        text: modelData
                        color: Theme.textSmall
                        font.pixelSize: Theme.recordCaptionSize
                    }
                }
            }
            Repeater {
                model: card.days
                Rectangle {
                    id: dayCell
                    required property var modelData
                    required property int index
                    x: gridArea.labelWidth + modelData.column * gridArea.step
                    y: monthRow.height + modelData.row * gridArea.step
                    width: gridArea.cell
                    height: gridArea.cell
                    radius: Theme.radiusXs
                    color: Theme.calendarShades[modelData.level]
                    // Around the day, on the card's ground: it shows on the darkest shade too.
                    Rectangle {
                        visible: dayCell.index === card.chosen
                        anchors.fill: parent
                        anchors.margins: -Theme.spacingXxs
                        radius: Theme.radiusXs
                        color: Theme.transparent
                        border.width: 2
                        border.color: Theme.calendarSelected
                    }
                    ToolTip.visible: dayPointer.containsMouse
                    ToolTip.text: modelData.count > 0 ? modelData.label + "：" + modelData.sections.join("、")
                                                      : modelData.label + "：未读"
                    ToolTip.delay: 300
                    MouseArea {
                        id: dayPointer
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            card.chosen = dayCell.index
                            gridArea.forceActiveFocus(Qt.MouseFocusReason)
                        }
                    }
                }
            }
        }

        Label {
            objectName: "chosenDayText"
            Layout.fillWidth: true
            text: card.chosenText
            color: Theme.textSmall
            font.pixelSize: Theme.recordCaptionSize
            wrapMode: Text.Wrap
        }
    }
}
