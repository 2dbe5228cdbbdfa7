import QtQuick
import QtQuick.Controls
import Solvane
import Solvane.Ui

// Selectable text in the reader's chosen face and line spacing, with Greek and Hebrew
// words in their own font, at the reader's text size, with the words of a search marked. Select with the
// mouse; copy with the usual shortcut or the right-click menu.
Item {
    id: root
    property string text
    property color color: Theme.readingText
    property real pixelSize: Theme.fontBody
    property int weight: Font.Normal
    property bool italic: false
    property string family: ReadingStyle.family
    // The text's own line height at the standard spacing; the reader's spacing scales it.
    property real lineHeight: 1.0
    property string highlightQuery
    readonly property bool hasHighlight: runs.firstHighlight >= 0

    // Where the first marked word sits, in this item's coordinates, as laid out now; -1 without one.
    function highlightY() {
        return runs.firstHighlight < 0 ? -1 : edit.positionToRectangle(runs.firstHighlight).y
    }
    property int horizontalAlignment: TextEdit.AlignLeft
    readonly property alias selectedText: edit.selectedText
    readonly property alias textDocument: edit.textDocument

    function selectAll() { edit.selectAll() }
    function copy() { edit.copy() }

    implicitWidth: edit.implicitWidth
    implicitHeight: edit.implicitHeight

    TextEdit {
        id: edit
        width: root.width
        readOnly: true
        selectByMouse: true
        persistentSelection: true
        wrapMode: TextEdit.Wrap
        horizontalAlignment: root.horizontalAlignment
        color: root.color
        selectionColor: Theme.selection
        selectedTextColor: root.color
        font.family: root.family
        font.pixelSize: root.pixelSize * TextScale.factor
        font.weight: root.weight
        font.italic: root.italic

        LanguageRunDocument {
            id: runs
            document: edit.textDocument
            text: root.text
            pixelSize: root.pixelSize * TextScale.factor
            highlightQuery: root.highlightQuery
            highlightColor: Theme.searchHighlight
            highlightTextColor: Theme.searchHighlightText
            lineHeight: root.lineHeight * ReadingStyle.spacingFactor
            runFamily: Theme.greekHebrewFamily
            emojiFamily: Theme.emojiFamily
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => {
            menu.active = true
            menu.item.popup()
        }
    }
    // Made on the first right click: a page holds many texts.
    Loader {
        id: menu
        active: false
        sourceComponent: Menu {
            MenuItem {
                text: "复制"
                enabled: edit.selectedText !== ""
                onTriggered: edit.copy()
                Accessible.onPressAction: triggered()
            }
            MenuItem {
                text: "全选"
                onTriggered: edit.selectAll()
                Accessible.onPressAction: triggered()
            }
        }
    }
}
