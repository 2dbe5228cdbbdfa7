import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// "我的心得": the days with a reflection, newest first, each with the verse it was
// written under and the reader's words.
ElevatedCard {
    id: card
    // {day, reference, text} per day (RecordPageState).
    property var reflections: []

    padding: Theme.spacingL

    ColumnLayout {
        width: parent.width
        spacing: Theme.recordSpacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            Icon { name: "lead-pencil"; color: Theme.primaryIcon; size: Theme.recordIconSize }
            Label {
                Layout.fillWidth: true
                text: "我的心得"
                color: Theme.textLarge
                font.pixelSize: Theme.recordHeadingSize
                font.bold: true
            }
        }
        Label {
            objectName: "noReflections"
            visible: card.reflections.length === 0
            Layout.fillWidth: true
            text: "暂无心得：在今日亮光页写下的感动会留在这里"
            color: Theme.textSmall
            font.pixelSize: Theme.recordTextSize
            wrapMode: Text.Wrap
        }
        Repeater {
            model: card.reflections
            ColumnLayout {
                required property var modelData
                objectName: "reflectionItem"
                Layout.fillWidth: true
                spacing: Theme.spacingXs
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.day + " " + modelData.reference + "：" + modelData.text
                Label {
                    Layout.fillWidth: true
                    text: modelData.reference !== "" ? modelData.day + " · " + modelData.reference : modelData.day
                    color: Theme.textSmall
                    font.pixelSize: Theme.recordCaptionSize
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: modelData.text
                    color: Theme.textLarge
                    font.pixelSize: Theme.recordTextSize
                    wrapMode: Text.Wrap
                    maximumLineCount: 8
                    elide: Text.ElideRight
                }
            }
        }
    }
}
