import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// The home page's banner: how far the reader got, the reading streak and the line for the day.
GradientCard {
    id: banner
    property int currentStage
    property int streak
    property string verse
    // The last section read ("8.2 爱惜光阴"), or nothing.
    property string continueTarget
    signal continueReading()

    colorFrom: "#8B7355"
    colorTo: "#6B5344"
    radius: 16
    shadowColor: Qt.rgba(0x8B / 255, 0x73 / 255, 0x55 / 255, 0.25)
    shadowOffsetY: 4
    shadowBlur: 10
    padding: 16

    ColumnLayout {
        width: parent.width
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 2
                Label {
                    objectName: "bannerStage"
                    text: banner.currentStage < 1 ? "启程" : "第 " + banner.currentStage + " 程"
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 22
                    font.bold: true
                }
                Label {
                    objectName: "bannerStageCaption"
                    text: banner.currentStage < 1 ? "今日启程，走向旷野" : "你读到这里"
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "bannerStreak"
                text: "连续 " + banner.streak + " 天"
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: verseRow.implicitHeight + 20
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.12)
            RowLayout {
                id: verseRow
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8
                Icon {
                    Layout.alignment: Qt.AlignTop
                    name: "format-quote"
                    color: Qt.rgba(1, 1, 1, 0.7)
                    size: 15
                }
                Label {
                    objectName: "bannerVerse"
                    Layout.fillWidth: true
                    text: banner.verse
                    color: Qt.rgba(1, 1, 1, 0.92)
                    font.family: Theme.fontFamily
                    font.pointSize: 12.5 * 0.75 // 12.5 px; pixelSize takes whole pixels only
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 12.5 * 1.3
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }

        ContinueReadingButton {
            objectName: "continueReadingButton"
            Layout.fillWidth: true
            visible: banner.continueTarget !== ""
            target: banner.continueTarget
            onClicked: banner.continueReading()
        }
    }
}
