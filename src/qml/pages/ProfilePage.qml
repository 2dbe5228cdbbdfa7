import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The "我的" tab: the reader's figure, two counters, the reader's record (reading
// calendar, bookmarks, reflections, answers) and the way to the prayer list.
Page {
    id: page
    objectName: "profilePage"
    background: Rectangle { color: Theme.pageBackground }
    onVisibleChanged: if (visible) record.refresh()

    RecordPageState {
        id: record
        onOpenRequested: (url, inputs) => Navigator.push(Qt.resolvedUrl(url), inputs)
    }
    header: AppBar {
        title: "我的"
        IconButton {
            objectName: "settingsButton"
            Accessible.name: "设置"
            contentItem: Icon { name: "settings"; color: Theme.appBarForeground; size: Theme.iconMedium }
            onClicked: Navigator.push(Qt.resolvedUrl("SettingsPage.qml"))
        }
    }

    Flickable {
        anchors.fill: parent
        focus: true
        ScrollKeys.enabled: true
        contentHeight: column.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readingWidth)
            x: (parent.width - width) / 2
            y: Theme.spacingL
            spacing: Theme.spacingL

            ElevatedCard {
                Layout.fillWidth: true
                padding: Theme.spacingXl
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingM
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        width: 88; height: 88; radius: width / 2
                        color: Theme.primary
                        Icon { anchors.centerIn: parent; name: "account"; color: Theme.buttonText; size: Theme.iconAvatar }
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: "行者"
                        font.pixelSize: Theme.fontHero
                        font.bold: true
                        color: Theme.textLarge
                    }
                    Row {
                        id: counters
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.spacingS
                        Repeater {
                            model: ["光照天数", "发表帖子"]
                            ColumnLayout {
                                required property string modelData
                                // Equal shares of the row, so the counters spread across the card.
                                width: counters.width / 2
                                spacing: Theme.spacingXxs
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    objectName: modelData === "光照天数" ? "daysCounter" : "postsCounter"
                                    text: modelData === "光照天数" ? String(record.completedDays) : "0"
                                    font.pixelSize: Theme.fontHero
                                    font.bold: true
                                    color: Theme.primaryText
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: modelData
                                    font.pixelSize: Theme.fontSmall
                                    color: Theme.mutedText
                                }
                            }
                        }
                    }
                }
            }

            ElevatedCard {
                Layout.fillWidth: true
                padding: 0
                MenuRow {
                    objectName: "prayerRow"
                    width: parent.width
                    iconName: "heart"
                    iconColor: Theme.primaryIcon
                    title: "我的祷告"
                    subtitle: "祷告事项"
                    trailing: "chevron-right"
                    onClicked: Navigator.push(Qt.resolvedUrl("PrayerPage.qml"))
                }
            }

            ReadingCalendar {
                objectName: "readingCalendar"
                Layout.fillWidth: true
                days: record.calendarDays
                months: record.calendarMonths
                weeks: record.calendarWeeks
                onFittingWeeksChanged: record.calendarWeeks = fittingWeeks
                currentStreak: record.currentStreak
                longestStreak: record.longestStreak
            }
            BookmarkList {
                objectName: "bookmarkList"
                Layout.fillWidth: true
                bookmarks: record.bookmarks
                onOpen: (stageId, sectionId) => record.openBookmark(stageId, sectionId)
                onRemove: (stageId, sectionId) => record.removeBookmark(stageId, sectionId)
            }
            ReflectionList {
                objectName: "reflectionList"
                Layout.fillWidth: true
                reflections: record.reflections
            }
            AnswerList {
                objectName: "answerList"
                Layout.fillWidth: true
                answers: record.answers
                onOpen: (stageId, sectionId) => record.openAnswer(stageId, sectionId)
            }
        }
    }
}
