import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The lamps tab: today's devotional as one card that opens the detail page.
Page {
    id: page
    objectName: "devotionalPage"
    readonly property DevotionalPageState devotionalState: devotional
    readonly property color grey: Theme.dark ? Qt.rgba(1, 1, 1, 0.6) : "#9E9E9E"

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar { title: "路灯" }

    DevotionalPageState { id: devotional }

    Component { id: detailPage; DevotionalDetailPage {} }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: devotional.loading
        visible: running
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        focus: true
        ScrollKeys.enabled: true
        visible: !devotional.loading
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(scroller.width - 32, 720)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 16

            ElevatedCard {
                objectName: "todayCard"
                Layout.fillWidth: true
                visible: !devotional.failed
                clickable: true
                Accessible.name: (devotional.entry.isSunday ? "今日 · 周日" : "今日亮光") + " "
                                 + (devotional.entry.title ?? "")
                Accessible.description: devotional.cardVerse
                onClicked: Navigator.push(detailPage, { entry: devotional.entry })

                ColumnLayout {
                    width: parent.width
                    spacing: 0

                    RowLayout {
                        spacing: 12
                        Rectangle {
                            width: 40
                            height: 40
                            radius: 20
                            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15)
                            Icon {
                                objectName: "cardIcon"
                                anchors.centerIn: parent
                                name: devotional.entry.isSunday ? "church" : "calendar-today"
                                color: Theme.primary
                                size: 22
                            }
                        }
                        Label {
                            objectName: "cardHeading"
                            text: devotional.entry.isSunday ? "今日 · 周日" : "今日亮光"
                            color: Theme.textLarge
                            font.family: Theme.fontFamily
                            font.pixelSize: 16
                            font.bold: true
                        }
                    }
                    Label {
                        objectName: "cardTitle"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.topMargin: 14
                        text: devotional.entry.title ?? ""
                        color: Theme.primary
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Label {
                        objectName: "cardVerse"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        text: devotional.cardVerse
                        color: Theme.textMedium
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        lineHeight: 1.5
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 14
                        spacing: 8
                        Label {
                            objectName: "cardSource"
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: devotional.entry.sourceLabel ?? ""
                            color: page.grey
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            elide: Text.ElideRight
                        }
                        Icon {
                            name: "chevron-right"
                            color: page.grey
                            size: 16
                        }
                    }
                }
            }

            ElevatedCard {
                objectName: "failureCard"
                Layout.fillWidth: true
                visible: devotional.failed
                Label {
                    objectName: "failureText"
                    width: parent.width
                    text: "今日亮光加载失败"
                    color: Theme.textMedium
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
