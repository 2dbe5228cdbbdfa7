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

    colorFrom: Theme.brownFrom
    colorTo: Theme.brownTo
    radius: Theme.radiusL
    shadowColor: Theme.alpha(Theme.brown, 0.25)
    shadowOffsetY: 4
    shadowBlur: 10
    padding: Theme.spacingL

    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingM

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: Theme.spacingXxs
                Label {
                    objectName: "bannerStage"
                    text: banner.currentStage < 1 ? "启程" : "第 " + banner.currentStage + " 程"
                    color: Theme.onColor
                    font.pixelSize: Theme.fontDisplay
                    font.bold: true
                }
                Label {
                    objectName: "bannerStageCaption"
                    text: banner.currentStage < 1 ? "今日启程，走向旷野" : "你读到这里"
                    color: Theme.onColorMuted
                    font.pixelSize: Theme.fontCaption
                }
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "bannerStreak"
                text: "连续 " + banner.streak + " 天"
                color: Theme.onColor
                font.pixelSize: Theme.fontReading
                font.bold: true
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: verseRow.implicitHeight + 20
            radius: Theme.radiusM
            color: Theme.insetOnColor
            RowLayout {
                id: verseRow
                anchors.fill: parent
                anchors.margins: Theme.spacingM
                spacing: Theme.spacingS
                Icon {
                    Layout.alignment: Qt.AlignTop
                    name: "format-quote"
                    color: Theme.onColorMuted
                    size: Theme.iconSmall
                }
                Label {
                    objectName: "bannerVerse"
                    Layout.fillWidth: true
                    text: banner.verse
                    color: Theme.onColor
                    font.pixelSize: Theme.fontLabel
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize * 1.3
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
