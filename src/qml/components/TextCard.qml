import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane

// A card of running text under an icon heading, as the preface and the conclusion
// show them; the text keeps its own line breaks and can be selected and copied.
GradientCard {
    id: card
    property string iconName
    property string heading
    property color accent
    property real headingSize: Theme.fontReading
    // The running text is the card's `text`.
    property real textSize: Theme.fontLabel
    property color textColor: Theme.bodyText
    property real lineHeight: 1.7
    property string highlightQuery

    radius: Theme.radiusM
    shadowColor: Theme.softShadow
    shadowOffsetY: 2
    shadowBlur: 6

    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingM
        IconHeading {
            Layout.fillWidth: true
            icon: card.iconName
            text: card.heading
            color: Theme.legible(card.accent, card.colorFrom)
            textSize: card.headingSize
        }
        StyledText {
            objectName: "styledText"
            Layout.fillWidth: true
            text: card.text
            color: card.textColor
            pixelSize: card.textSize
            lineHeight: card.lineHeight
            highlightQuery: card.highlightQuery
        }
    }
}
