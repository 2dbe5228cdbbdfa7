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
    // At desktop widths the day's card uses the room: the verse large and whole, and
    // the start of its interpretation under it.
    readonly property bool wide: scroller.width >= 900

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
            width: Math.min(scroller.width - 2 * Theme.spacingL, Theme.readingWidth)
            x: (scroller.width - width) / 2
            y: 16
            spacing: Theme.spacingL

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
                        spacing: Theme.spacingM
                        Rectangle {
                            width: 40
                            height: 40
                            radius: width / 2
                            color: Theme.alpha(Theme.primary, 0.15)
                            Icon {
                                objectName: "cardIcon"
                                anchors.centerIn: parent
                                name: devotional.entry.isSunday ? "church" : "calendar-today"
                                color: Theme.primaryText
                                size: Theme.iconMedium
                            }
                        }
                        Label {
                            objectName: "cardHeading"
                            text: devotional.entry.isSunday ? "今日 · 周日" : "今日亮光"
                            color: Theme.textLarge
                            font.pixelSize: Theme.fontSubtitle
                            font.bold: true
                        }
                    }
                    Label {
                        objectName: "cardTitle"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.spacingL
                        text: devotional.entry.title ?? ""
                        color: Theme.primaryText
                        font.pixelSize: Theme.fontTitle
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Label {
                        objectName: "cardVerse"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.topMargin: page.wide ? Theme.spacingL : Theme.spacingS
                        text: devotional.cardVerse
                        color: page.wide ? Theme.textLarge : Theme.textMedium
                        font.pixelSize: page.wide ? Theme.fontDisplay : Theme.fontReading
                        lineHeight: 1.5
                        wrapMode: Text.Wrap
                        maximumLineCount: page.wide ? 8 : 3
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "cardExplanation"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.spacingM
                        visible: page.wide && text !== ""
                        text: devotional.entry.explanation ?? ""
                        color: Theme.textMedium
                        font.pixelSize: Theme.fontReading
                        lineHeight: 1.5
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.spacingL
                        spacing: Theme.spacingS
                        Label {
                            objectName: "cardSource"
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: devotional.entry.sourceLabel ?? ""
                            color: Theme.mutedText
                            font.pixelSize: Theme.fontSmall
                            elide: Text.ElideRight
                        }
                        Icon {
                            name: "chevron-right"
                            color: Theme.mutedText
                            size: Theme.iconSmall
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
                    font.pixelSize: Theme.fontReading
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
