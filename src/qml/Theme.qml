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

    // ---- The reader's record on the 我的 tab: calendar, bookmarks, reflections, export ----
    readonly property int recordCaptionSize: 12
    readonly property int recordTextSize: 14
    readonly property int recordHeadingSize: 16
    readonly property int recordFigureSize: 24
    readonly property int recordSpacing: 12
    readonly property int recordIconSize: 20
    // A day of the calendar at most this wide; narrower when the card is.
    readonly property int calendarCellMax: 22
    readonly property int calendarGap: 3
    // No reading that day, then four shades by how much was read; the strongest is the focus ring's.
    readonly property var calendarShades: dark ? ["#3A3A3A", "#5E4A35", "#8A6A47", "#B88B5C", "#E8C9A0"]
                                               : ["#EFE6DA", "#EBD3B4", "#DDB78A", "#C98F55", "#8B5E34"]
    readonly property color calendarSelected: dark ? "white" : "#1F1B16"
}
