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

    readonly property string serif: "serif"
    readonly property string sans: "SimHei"
}
