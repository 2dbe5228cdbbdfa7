import QtQuick
import QtQuick.Shapes
import Solvane
import Solvane.Ui

// The countdown card without its running figures: frame, texts, the four cells
// with their units, the seats and the call to join. It never changes.
Item {
    id: card
    readonly property int inset: Theme.spacingL
    // Where the figures go: the top left of the first cell's figure, in the card.
    readonly property point figuresOrigin: Qt.point(content.x + cells.x, content.y + cells.y + cells.figureTop)
    readonly property real cellWidth: cells.cellWidth
    readonly property real cellSpacing: cells.spacing

    implicitHeight: content.implicitHeight + 2 * inset

    // An SVG outline of a rounded rectangle, `grow` beyond (or inside, when negative) the card.
    function roundedOutline(grow, r) {
        const x0 = -grow, y0 = -grow, x1 = width + grow, y1 = height + grow
        return `M ${x0 + r} ${y0} H ${x1 - r} A ${r} ${r} 0 0 1 ${x1} ${y0 + r} V ${y1 - r} `
             + `A ${r} ${r} 0 0 1 ${x1 - r} ${y1} H ${x0 + r} A ${r} ${r} 0 0 1 ${x0} ${y1 - r} `
             + `V ${y0 + r} A ${r} ${r} 0 0 1 ${x0 + r} ${y0} Z`
    }

    Item { id: frame; anchors.fill: parent }
    SoftShadow {
        target: frame
        targetRadius: 18
        blur: 30
        offsetY: 12
        color: WelcomePalette.cardShadow
    }
    Shape {
        anchors.fill: parent
        // The face, darkening towards the bottom right.
        ShapePath {
            strokeColor: WelcomePalette.transparentGold
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: card.width; y2: card.height
                GradientStop { position: 0; color: WelcomePalette.cardTop }
                GradientStop { position: 1; color: WelcomePalette.cardBottom }
            }
            PathSvg { path: card.roundedOutline(0, 18) }
        }
        // A warm glow from beyond the top-right corner; the card's outline cuts it off.
        ShapePath {
            strokeColor: WelcomePalette.transparentGold
            fillGradient: RadialGradient {
                centerX: card.width - 19; centerY: 19; centerRadius: 65
                focalX: centerX; focalY: centerY
                GradientStop { position: 0; color: WelcomePalette.cardGlow }
                GradientStop { position: 1; color: WelcomePalette.transparentGold }
            }
            PathSvg { path: card.roundedOutline(0, 18) }
        }
        ShapePath {
            strokeColor: WelcomePalette.hairline
            strokeWidth: 1
            fillColor: WelcomePalette.transparentGold
            PathSvg { path: card.roundedOutline(-0.5, 17.5) }
        }
    }

    Column {
        id: content
        x: card.inset
        y: card.inset
        width: card.width - 2 * card.inset

        Row {
            spacing: Theme.spacingS
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 1
                color: WelcomePalette.gold
            }
            WelcomeText {
                text: "下一场 · 三日后"
                color: WelcomePalette.gold
                font.pixelSize: Theme.fontCaption
                font.letterSpacing: 3.4
            }
        }
        Item { width: 1; height: 8 }
        Rectangle {
            width: tag.implicitWidth + 20
            height: tag.implicitHeight + 8
            radius: Theme.radiusS
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: WelcomePalette.paleGold }
                GradientStop { position: 1; color: WelcomePalette.gold }
            }
            WelcomeText {
                id: tag
                anchors.centerIn: parent
                text: "第 22 程 · 薪火"
                color: WelcomePalette.ink
                font.pixelSize: Theme.fontCaption
                font.bold: true
                font.letterSpacing: 2.4
            }
        }
        Item { width: 1; height: 8 }
        WelcomeText {
            text: "把火传下去"
            font.family: WelcomePalette.serif
            font.pixelSize: Theme.fontHero
            font.letterSpacing: 2.4
        }
        Item { width: 1; height: 4 }
        WelcomeText {
            text: "当你的公司活过了最难的一年"
            color: WelcomePalette.sand
            font.pixelSize: Theme.fontLabel
        }
        Item { width: 1; height: 10 }
        WelcomeText {
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            color: WelcomePalette.bronze
            font.pixelSize: Theme.fontCaption
            font.letterSpacing: 1.1
            lineHeight: 1.7
            text: `<span style="color:${WelcomePalette.sand}; font-weight:600">周五 19:30</span>`
                + ` · 老城墙下篝火场（线下）<br>本期同路人：`
                + `<span style="color:${WelcomePalette.sand}; font-weight:600">创业者 × 过来人 × 带路人</span>`
        }
        Item { width: 1; height: 12 }
        Row {
            id: cells
            spacing: Theme.spacingS
            readonly property real cellWidth: (content.width - 3 * spacing) / 4
            readonly property real figureTop: children[0]?.figureTop ?? 0
            Repeater {
                model: ["天", "时", "分", "秒"]
                CountdownCell {
                    required property string modelData
                    width: cells.cellWidth
                    label: modelData
                }
            }
        }
        Item { width: 1; height: 12 }
        Item {
            width: parent.width
            height: Math.max(taken.implicitHeight, left.implicitHeight)
            WelcomeText {
                id: taken
                textFormat: Text.RichText
                text: `已到 <span style="color:${WelcomePalette.paleGold}; font-weight:600">37</span> / 40 席`
                color: WelcomePalette.sand
                font.pixelSize: Theme.fontCaption
                font.letterSpacing: 0.9
            }
            WelcomeText {
                id: left
                anchors.right: parent.right
                text: "余 3 席"
                color: WelcomePalette.sand
                font.pixelSize: Theme.fontCaption
                font.letterSpacing: 0.9
            }
        }
        Item { width: 1; height: 6 }
        Item {
            width: parent.width
            height: 5
            Rectangle {
                anchors.fill: parent
                radius: Theme.radiusXs
                color: WelcomePalette.track
            }
            SoftShadow {
                target: seats
                targetRadius: 4
                blur: 8
                color: WelcomePalette.seatGlow
            }
            Rectangle {
                id: seats
                width: parent.width * 37 / 40
                height: parent.height
                radius: Theme.radiusXs
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: WelcomePalette.gold }
                    GradientStop { position: 1; color: WelcomePalette.paleGold }
                }
            }
        }
        Item { width: 1; height: 16 }
        Item {
            width: parent.width
            height: call.implicitHeight + 28
            SoftShadow {
                target: button
                targetRadius: 14
                blur: 22
                offsetY: 8
                color: WelcomePalette.buttonGlow
            }
            Rectangle {
                id: button
                anchors.fill: parent
                radius: Theme.radiusL
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: WelcomePalette.paleGold }
                    GradientStop { position: 1; color: WelcomePalette.gold }
                }
                WelcomeText {
                    id: call
                    anchors.centerIn: parent
                    text: "我 要 同 行"
                    color: WelcomePalette.ink
                    font.pixelSize: Theme.fontReading
                    font.bold: true
                    font.letterSpacing: 4.5
                }
            }
        }
    }
}
