import QtQuick
import Solvane

// A card of the theme (white or dark grey, corner radius 12) lifted by a soft shadow.
GradientCard {
    colorFrom: Theme.card
    shadowColor: Theme.cardShadow
    shadowOffsetY: 1
    shadowBlur: 3
}
