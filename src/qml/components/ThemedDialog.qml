import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Solvane

// A modal dialog in the program's colours: the page behind it darkened by a black veil
// in both themes, its face one step above the cards, its buttons in a gold that reads.
Dialog {
    Material.background: Theme.dialogSurface
    Material.accent: Theme.dialogAccent
    Overlay.modal: Rectangle { color: Theme.dialogScrim }
    Overlay.modeless: Rectangle { color: Theme.dialogScrim }
}
