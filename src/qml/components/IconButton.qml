import QtQuick
import QtQuick.Controls

// A tool-bar button (an icon or a glyph) that a screen reader presses as a mouse does;
// see TextButton for why the press action needs answering.
ToolButton {
    Accessible.onPressAction: clicked()
}
