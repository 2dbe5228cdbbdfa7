import QtQuick
import QtQuick.Controls

// A switch that a screen reader toggles as a mouse does: left to itself, the accessible
// action flips `checked` without `toggled`, so the choice would show and not be kept.
Switch {
    function toggleAsClicked() {
        toggle()
        toggled()
        clicked()
    }
    Accessible.onToggleAction: toggleAsClicked()
    Accessible.onPressAction: toggleAsClicked()
}
