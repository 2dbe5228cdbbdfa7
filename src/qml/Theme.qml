pragma Singleton
import QtQuick
import Solvane.Ui

// Colours and text styles of the two themes, in one place.
QtObject {
    readonly property bool dark: SolvaneApp.darkMode

    readonly property color primary: "#D4A574"
    readonly property color secondary: "#8B9A6D"
    readonly property color surface: dark ? "#2D2D2D" : "#FDF8F3"
    readonly property color pageBackground: dark ? "#1A1A1A" : "#FDF8F3"
    readonly property color appBar: dark ? "#2D2D2D" : "#D4A574"
    readonly property color appBarForeground: "white"
    readonly property color card: dark ? "#2D2D2D" : "white"
    readonly property int cardRadius: 12
    readonly property int buttonRadius: 8
    // The ring around whatever the keyboard has focused; drawn just outside the item.
    readonly property color focusRing: dark ? "#E8C9A0" : "#8B5E34"
    // Behind the words a search found; reading pages stay light, so one shade serves both themes.
    readonly property color searchHighlight: "#F6D88E"

    // Body text: toolkit defaults in light mode, white shades in dark mode.
    readonly property color textLarge: dark ? "white" : "#1F1B16"
    readonly property color textMedium: dark ? Qt.rgba(1, 1, 1, 0.7) : "#1F1B16"
    readonly property color textSmall: dark ? Qt.rgba(1, 1, 1, 0.6) : "#4F4539"

    readonly property string fontFamily: "SimHei"
    readonly property string emojiFamily: "Noto Color Emoji"
    readonly property string greekHebrewFamily: "Times New Roman"

    readonly property int themeAnimationMs: 200
}
