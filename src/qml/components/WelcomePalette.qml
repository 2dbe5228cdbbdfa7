pragma Singleton
import QtQuick

// The welcome scene's fixed night-and-gold colours; they follow neither theme.
QtObject {
    readonly property color nightTop: "#FF120D08"
    readonly property color nightMiddle: "#FF171008"
    readonly property color nightBottom: "#FF1A110A"
    readonly property color glowCentre: "#1AE6B87D"

    readonly property color cream: "#FFFFF8E7"
    readonly property color gold: "#FFE6B87D"
    readonly property color paleGold: "#FFF5D4A0"
    readonly property color sand: "#FFC4A484"
    readonly property color dimSand: "#E6C4A484"
    readonly property color bronze: "#FF8A6F52"
    readonly property color ink: "#FF1C140D"

    readonly property color hairline: "#2EC4A484"
    readonly property color track: "#24C4A484"
    readonly property color transparentGold: "#00E6B87D"

    // Glows and shadows.
    readonly property color logoGlow: "#40E6B87D"
    readonly property color trailGlow: "#99E6B87D"
    readonly property color tabGlow: "#8CE6B87D"
    readonly property color seatGlow: "#80E6B87D"
    readonly property color buttonGlow: "#47E6B87D"
    readonly property color cardGlow: "#29E6B87D"
    readonly property color cardShadow: "#59000000"

    // Fills of the pictured bars and the countdown card.
    readonly property color logoDisc: "#14C4A484"
    readonly property color pillFill: "#12E6B87D"
    readonly property color pillBorder: "#59E6B87D"
    readonly property color tabBar: "#EB110C08"
    readonly property color cardTop: "#EB2A1F15"
    readonly property color cardBottom: "#F518110B"
    readonly property color cellFill: "#B30E0B07"

    readonly property string serif: "serif"
    readonly property string sans: "SimHei"
}
