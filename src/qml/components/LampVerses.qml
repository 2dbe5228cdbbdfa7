import QtQuick
import QtQuick.Layouts
import Solvane

// A text run of a 路上的灯 card: each verse as its reference line, the verse in
// quotation marks and its 【解读】; a piece without a verse as plain text.
ColumnLayout {
    id: root
    property var pieces: [] // {kind: "plain" | "unclosed" | "verse", …}
    property color textColor: "#3A2A1A"
    property real textSize: 14
    spacing: 0

    Repeater {
        model: root.pieces
        delegate: Loader {
            id: slot
            required property var modelData
            Layout.fillWidth: true
            Layout.preferredHeight: item ? item.implicitHeight : 0
            Layout.bottomMargin: modelData.kind === "unclosed" ? 12 : 16
            sourceComponent: modelData.kind === "verse" ? verse : plain

            Component {
                id: plain
                StyledText {
                    objectName: "lampText"
                    text: slot.modelData.text
                    color: root.textColor
                    pixelSize: root.textSize
                    lineHeight: slot.modelData.kind === "unclosed" ? 1.9 : 1.8
                }
            }
            Component {
                id: verse
                ColumnLayout {
                    objectName: "lampVerse"
                    spacing: 4
                    StyledText {
                        objectName: "lampReference"
                        Layout.fillWidth: true
                        text: slot.modelData.reference
                        color: "#5D4037"
                        pixelSize: root.textSize
                        weight: Font.Bold
                        lineHeight: 1.6
                    }
                    StyledText {
                        objectName: "lampVerseText"
                        Layout.fillWidth: true
                        text: slot.modelData.verse
                        color: root.textColor
                        pixelSize: root.textSize
                        italic: true
                        lineHeight: 1.8
                    }
                    StyledText {
                        objectName: "lampInterpretation"
                        Layout.fillWidth: true
                        visible: slot.modelData.interpretation !== ""
                        text: slot.modelData.interpretation
                        color: root.textColor
                        pixelSize: root.textSize
                        lineHeight: 1.8
                    }
                }
            }
        }
    }
}
