pragma Singleton
import QtQuick
import Solvane.Ui

// Every colour, text size and spacing step of the views, in light and dark, in one
// place. The handbook's own hues stay as they are; where text would not read on them
// (WCAG AA: 4.5:1, large text 3:1) the text takes a shade of the same hue that does,
// or the darker ink.
QtObject {
    id: theme
    readonly property bool dark: SolvaneApp.darkMode

    // ---- The handbook's hues (fills, icons, borders) ----
    readonly property color primary: "#D4A574"            // gold
    readonly property color secondary: "#8B9A6D"          // olive
    readonly property color goldLight: "#E8C9A0"
    readonly property color goldDeep: "#C9A96E"
    readonly property color goldShade: "#B8956A"
    readonly property color brown: "#8B7355"
    readonly property color brownDeep: "#6B5344"
    readonly property color green: "#6B8E6B"
    readonly property color greenDeep: "#4A6B4A"
    readonly property color orange: "#E65100"
    readonly property color red: "#E53935"
    readonly property color redDeep: "#C62828"
    // A button that destroys something: white reads on it (4.98:1).
    readonly property color dangerButton: "#D32F2F"
    readonly property color yellow: "#FFD54F"
    readonly property color teal: "#5AADAD"
    readonly property color success: "#4CAF50"
    readonly property color white: "white"
    readonly property color black: "black"
    readonly property color transparent: "transparent"

    // ---- Grounds ----
    readonly property color surface: dark ? "#2D2D2D" : "#FDF8F3"
    readonly property color pageBackground: dark ? "#1A1A1A" : "#FDF8F3"
    // The section page's paper, a shade warmer than the other pages.
    readonly property color readingBackground: dark ? "#1C1916" : "#F5F0EA"
    readonly property color card: dark ? "#2D2D2D" : "white"
    // Pale fills of the notice cards, and their dark-ground counterparts.
    readonly property color paleYellow: dark ? "#3A3424" : "#FFF8E1"
    readonly property color paleGreen: dark ? "#26332A" : "#E8F5E9"
    readonly property color paleOrange: dark ? "#3B2E22" : "#FFF3E0"
    readonly property color paleRed: dark ? "#3B2426" : "#FFEBEE"
    readonly property color greenBorder: "#81C784"
    readonly property color leafGreen: "#2E7D32"
    readonly property color noticeIcon: Contrast.legible("#F9A825", paleYellow, 3)
    readonly property color noticeText: dark ? "#E8D9A8" : "#6D5A2B"
    readonly property color orangeBorder: "#FFB74D"
    // An unselected filter pill and its text.
    readonly property color chip: dark ? "#3A3A3A" : "#EEEEEE"
    readonly property color chipText: dark ? Qt.rgba(1, 1, 1, 0.75) : "#616161"
    readonly property color divider: dark ? "#4A4A4A" : "#E0E0E0"
    readonly property color disabledFill: dark ? "#3A3A3A" : "#E0E0E0"
    readonly property color disabledText: dark ? Qt.rgba(1, 1, 1, 0.6) : "#616161"
    readonly property color fieldBorder: dark ? Qt.rgba(1, 1, 1, 0.3) : "#BDBDBD"
    readonly property color snackBar: dark ? "#4A4540" : "#323232"
    // Darkens the page behind a dialog, in both themes.
    readonly property color dialogScrim: Qt.rgba(0, 0, 0, dark ? 0.6 : 0.5)
    // A dialog's face: in dark one step lighter than the cards, so it stands above them.
    readonly property color dialogSurface: dark ? "#383838" : "#FDF8F3"
    // A dialog's buttons and controls: the gold as text reads it on the dialog's face.
    readonly property color dialogAccent: legible(primary, dialogSurface)
    // Laid over a clickable card or row under the pointer and when pressed.
    readonly property color pressTint: dark ? "white" : "black"
    // Behind a small label (a stage's number) on a coloured card.
    readonly property color badgeOnCard: dark ? Qt.rgba(0, 0, 0, 0.22) : Qt.rgba(1, 1, 1, 0.4)
    readonly property color softShadow: Qt.rgba(0, 0, 0, dark ? 0.3 : 0.12)
    readonly property color faintShadow: Qt.rgba(0, 0, 0, dark ? 0.25 : 0.08)
    readonly property color cardShadow: Qt.rgba(0, 0, 0, dark ? 0.4 : 0.14)
    // The handbook's tables: a teal header row, plain cells.
    readonly property color tableHeader: Qt.rgba(teal.r, teal.g, teal.b, dark ? 0.25 : 0.12)
    readonly property color tableHeaderText: dark ? "#8FD3D3" : "#2A6E6E"
    // A scrollbar's handle (3:1 on the card) and its track.
    readonly property color scrollHandle: dark ? "#A8927A" : "#8B7355"
    readonly property color scrollTrack: dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04)
    readonly property color selection: Qt.rgba(primary.r, primary.g, primary.b, 0.4)
    // Behind the words a search found, and their text: one pair, legible in both themes.
    readonly property color searchHighlight: dark ? "#7A5F22" : "#F6D88E"
    readonly property color searchHighlightText: dark ? "white" : "#1F1B16"
    // The ring around whatever the keyboard has focused; drawn just outside the item.
    readonly property color focusRing: dark ? "#E8C9A0" : "#8B5E34"

    // ---- Bars ----
    readonly property color appBar: dark ? "#2D2D2D" : primary
    // Dark ink on the gold bar (white on gold reads at 2.2:1), white on the dark one.
    readonly property color appBarForeground: dark ? "white" : ink
    readonly property color appBarForegroundMuted: dark ? Qt.rgba(1, 1, 1, 0.7) : Qt.rgba(ink.r, ink.g, ink.b, 0.8)
    // The tab bar: the chosen tab in the gold as text reads it (2.2:1 in the plain gold).
    readonly property color tabBar: dark ? "#2D2D2D" : "white"
    readonly property color tabSelected: Contrast.legible(primary, tabBar, 4.5)
    readonly property color tabUnselected: dark ? Qt.rgba(1, 1, 1, 0.6) : "#7A6A58"
    readonly property color button: primary
    readonly property color buttonText: ink
    readonly property color buttonPressed: Qt.darker(primary, 1.15)

    // ---- Text ----
    // The darkest brown, for text on gold and on the pastel cards.
    readonly property color ink: "#1C140D"
    readonly property color textLarge: dark ? "white" : "#1F1B16"
    readonly property color textMedium: dark ? Qt.rgba(1, 1, 1, 0.7) : "#1F1B16"
    readonly property color textSmall: dark ? Qt.rgba(1, 1, 1, 0.6) : "#4F4539"
    // Reading text: the handbook's dark brown on paper, warm white on a dark ground.
    readonly property color readingText: dark ? "#EDE3D6" : "#3A2A1A"
    readonly property color bodyText: dark ? Qt.rgba(1, 1, 1, 0.82) : "#444444"
    readonly property color mutedText: dark ? Qt.rgba(1, 1, 1, 0.62) : "#6B6B6B"
    readonly property color verseReference: dark ? "#D7B9A8" : "#5D4037"
    // The hues as text on the card ground of the theme.
    readonly property color placeholderText: mutedText
    readonly property color primaryText: legible(primary, card)
    // Icons need 3:1.
    readonly property color primaryIcon: Contrast.legible(primary, card, 3)
    readonly property color brownText: legible(brown, card)
    readonly property color greenText: legible(green, card)
    readonly property color orangeText: legible(orange, card)
    readonly property color redText: legible(red, card)
    // Insets (a quote, a button) on the deep cards: darker, so the white on them reads better still.
    readonly property color insetOnColor: Qt.rgba(0, 0, 0, 0.18)
    readonly property color onColor: "white"                 // on the deep brown and green cards
    readonly property color onColorMuted: Qt.rgba(1, 1, 1, 0.94)

    // ---- Fonts and the type scale (pixels at the standard text size) ----
    readonly property string fontFamily: "SimHei"
    readonly property string emojiFamily: "Noto Color Emoji"
    readonly property string greekHebrewFamily: "Times New Roman"
    readonly property int fontCaption: 11     // the smallest text anywhere
    readonly property int fontSmall: 12
    readonly property int fontLabel: 13
    readonly property int fontBody: 14
    readonly property int fontReading: 15
    readonly property int fontSubtitle: 16
    readonly property int fontTitle: 18
    readonly property int fontHeadline: 20
    readonly property int fontDisplay: 22
    readonly property int fontHero: 24
    readonly property int fontMonument: 38

    readonly property int iconSmall: 18
    readonly property int iconNormal: 20
    readonly property int iconMedium: 24
    readonly property int iconLarge: 28
    readonly property int iconHuge: 48
    readonly property int iconAvatar: 52
    readonly property int iconHero: 64
    readonly property int iconGiant: 72

    // ---- Spacing and shapes ----
    // Every gap, margin and padding is one of these steps, every corner one of the radii;
    // a source check keeps literal values out of the views.
    readonly property int spacingXxs: 2
    readonly property int spacingXs: 4
    readonly property int spacingS: 8
    readonly property int spacingM: 12
    readonly property int spacingL: 16
    readonly property int spacingXl: 24
    readonly property int spacingXxl: 32
    readonly property int spacingXxxl: 48
    readonly property int radiusXs: 4
    readonly property int radiusS: 8
    readonly property int radiusM: 12
    readonly property int radiusL: 16
    readonly property int radiusXl: 20
    readonly property int cardRadius: radiusM
    readonly property int buttonRadius: radiusS
    // A bar across the top of a page, and a collapsed page header.
    readonly property int barHeight: 56
    // Every page's content sits in a centred column at most this wide.
    readonly property int readingWidth: 760

    // The meeting screen: type as a share of the slide's height, so a projector's
    // picture and a laptop's read alike; the text shrinks from there to fit.
    readonly property real slideTitleShare: 0.1
    readonly property real slideTextShare: 0.075
    readonly property real slideHeadingShare: 0.045
    readonly property real slideMarginShare: 0.07
    readonly property real slideLineHeight: 1.35

    readonly property int themeAnimationMs: 200

    // ---- Card colours by kind and position ----
    // A hue dimmed for the dark ground: the same colour, darker, so white reads on it.
    function grounded(c) { return dark ? Qt.darker(c, 2.2) : c }
    // `c` as text on `ground`: the same hue, darker or lighter just as far as reading needs.
    // (4.6: a little above the line, so rounding never drops a text under it.)
    function legible(c, ground) { return Contrast.legible(c, ground, 4.6) }
    // Dark ink or white, whichever reads better on both ends of a gradient.
    function alpha(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }
    // What a tag tinted with `c` at 20 % comes to on `ground`: its text is made legible on that.
    function tagGround(c, ground) { return Qt.tint(ground, alpha(c, 0.2)) }
    function inkOn(from, to) { return Contrast.inkOn(from, to, ink, white) }

    // The stage cards' gradients, by position in the grid (24 kinds).
    readonly property var stageGradients: [
        ["#E8C9A0", "#D4A574"], ["#B8D4B8", "#8FBC8F"], ["#D4C4A8", "#C9B896"], ["#B8C8D8", "#8FA8C8"],
        ["#D8B8B8", "#C89898"], ["#C8B8D8", "#A898C8"], ["#E8D8B8", "#D8C898"], ["#B8D8D8", "#98C8C8"],
        ["#D8C8B8", "#C8B898"], ["#C8D8B8", "#A8C898"], ["#B8B8D8", "#9898C8"], ["#D8B8C8", "#C898A8"],
        ["#D4D8B8", "#C4C898"], ["#B8D4D8", "#98C4C8"], ["#D8D4B8", "#C8C498"], ["#C8B8D4", "#A898C4"],
        ["#D4C8B8", "#C4B898"], ["#B8C8C8", "#98A8A8"], ["#D8C8C8", "#C8A8A8"], ["#C8D4C8", "#A8C4A8"],
        ["#D0C8C0", "#C0A8A0"], ["#C0D0C8", "#A0C0A8"], ["#D8D0C0", "#C8C0A0"], ["#8B9A6B", "#6B8A4B"]
    ]
    // The section cards take the first eight.
    function stageFrom(tint) { return grounded(stageGradients[tint % 24][0]) }
    function stageTo(tint) { return grounded(stageGradients[tint % 24][1]) }
    function sectionFrom(tint) { return stageFrom(tint % 8) }
    function sectionTo(tint) { return stageTo(tint % 8) }

    // The section text's seven kinds of card: core perspective, lamp, fellow walkers,
    // footprints, questions at the well, today's road, walkers' notes.
    readonly property var cardKindColors: ["#D4A574", "#7AAD6A", "#6A8FC8", "#C87070", "#9A7DC8", "#5AADAD", "#B8A060"]
    function cardKindColor(kind) { return cardKindColors[kind] ?? primary }

    // The preface's kinds of section: accent and ground.
    readonly property var prefaceKinds: ({
        "overview": [primary, "#FFF8E1"],
        "structure": [brown, "white"],
        "flow": [green, "white"],
        "special": ["#8FA8C8", "white"],
        "resources": ["#A898C8", "white"],
        "cautions": [orange, "#FFF3E0"],
        "milestones": [green, "white"],
        "other": [brown, "white"]
    })
    function prefaceAccent(kind) { return (prefaceKinds[kind] ?? prefaceKinds.other)[0] }
    function prefaceGround(kind) {
        const ground = Qt.lighter((prefaceKinds[kind] ?? prefaceKinds.other)[1], 1)
        return dark ? Qt.tint(card, alpha(ground, 0.06)) : ground
    }

    // The handbook map's five parts.
    readonly property var partColors: ["#D4A574", "#8FBC8F", "#C9B896", "#8FA8C8", "#A898C8"]

    // The deep brown and green cards, their light end darkened enough for white text, and white at 94 %, to read.
    readonly property color brownFrom: Contrast.legible(brown, white, 5)
    readonly property color brownTo: brownDeep
    readonly property color greenFrom: Contrast.legible(green, white, 5)
    readonly property color greenTo: greenDeep

    // ---- The reader's record on the 我的 tab: calendar, bookmarks, reflections, export ----
    readonly property int recordCaptionSize: fontSmall
    readonly property int recordTextSize: fontBody
    readonly property int recordHeadingSize: fontSubtitle
    readonly property int recordFigureSize: fontHero
    readonly property int recordSpacing: spacingM
    readonly property int recordIconSize: iconNormal
    // A day of the calendar at most this wide; narrower when the card is.
    readonly property int calendarCellMax: 22
    readonly property int calendarGap: 3
    // No reading that day, then four shades of the gold by how much was read: the first
    // stands 3:1 from an empty day and each 1.5:1 from the next, so the levels tell apart.
    readonly property var calendarShades: dark ? ["#363636", "#AF753A", "#CC9A67", "#E3C6AA", "#FCFAF7"]
                                               : ["#F1E9DF", "#AF7942", "#865D33", "#614325", "#3B2916"]
    readonly property color calendarSelected: dark ? "white" : "#1F1B16"
}
