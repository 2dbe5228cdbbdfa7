import QtQuick
import QtQuick.Layouts
import Solvane

// A text run of a 路上的灯 card: each verse as its reference line, the verse in
// quotation marks and its 【解读】; a piece without a verse as plain text.
ColumnLayout {
    id: root
    property var pieces: [] // {kind: "plain" | "unclosed" | "verse", …}
    property color textColor: Theme.readingText
    property real textSize: Theme.fontBody
    property string highlightQuery
    function highlightY() {
        for (let i = 0; i < pieceSlots.count; ++i) {
            const slot = pieceSlots.itemAt(i)
            const y = slot && slot.item ? slot.item.highlightY() : -1
            if (y >= 0)
                return slot.y + y
        }
        return -1
    }
    spacing: 0

    Repeater {
        id: pieceSlots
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
                    highlightQuery: root.highlightQuery
                }
            }
            Component {
                id: verse
                ColumnLayout {
                    objectName: "lampVerse"
                    spacing: 4
                    function highlightY() {
                        for (const text of [reference, verseText, interpretation]) {
                            const y = text.visible ? text.highlightY() : -1
                            if (y >= 0)
                                return text.y + y
                        }
                        return -1
                    }
                    StyledText {
                        id: reference
                        objectName: "lampReference"
                        highlightQuery: root.highlightQuery
                        Layout.fillWidth: true
                        text: slot.modelData.reference
                        color: Theme.verseReference
                        pixelSize: root.textSize
                        weight: Font.Bold
                        lineHeight: 1.6
                    }
                    StyledText {
                        id: verseText
                        objectName: "lampVerseText"
                        highlightQuery: root.highlightQuery
                        Layout.fillWidth: true
                        text: slot.modelData.verse
                        color: root.textColor
                        pixelSize: root.textSize
                        italic: true
                        lineHeight: 1.8
                    }
                    StyledText {
                        id: interpretation
                        objectName: "lampInterpretation"
                        highlightQuery: root.highlightQuery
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
