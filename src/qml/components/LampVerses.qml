import QtQuick
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// A text run of a 路上的灯 card: each verse as its reference line, the verse in
// quotation marks and its 【解读】; a piece without a verse as plain text.
ColumnLayout {
    id: root
    property var pieces: [] // {kind: "plain" | "unclosed" | "verse", …}
    property color textColor: Theme.readingText
    property real textSize: Theme.fontBody
    property color accent: Theme.primary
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
                    spacing: Theme.spacingXs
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
                    // Italic by default; set upright, in the scripture face between “ ”
                    // with a thin rule in the card's colour at its left.
                    StyledText {
                        id: verseText
                        objectName: "lampVerseText"
                        readonly property bool upright: ReadingStyle.scriptureUpright
                        highlightQuery: root.highlightQuery
                        Layout.fillWidth: true
                        Layout.leftMargin: upright ? Theme.spacingM : 0
                        text: upright ? slot.modelData.uprightVerse : slot.modelData.verse
                        family: upright ? ReadingStyle.scriptureFamily : ReadingStyle.family
                        color: root.textColor
                        pixelSize: root.textSize
                        italic: !upright
                        lineHeight: 1.8
                        Rectangle {
                            objectName: "scriptureRule"
                            visible: verseText.upright
                            x: -Theme.spacingM
                            width: 3
                            height: parent.height
                            radius: width / 2
                            color: Contrast.legible(root.accent, Theme.card, 3)
                        }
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
