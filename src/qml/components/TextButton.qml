import QtQuick
import QtQuick.Controls

// A text button that a screen reader presses as a mouse does. Qt Quick's controls (6.4)
// leave the accessible "press" action to the item, which answers it with success and
// does nothing; every button of the program answers it with its click.
Button {
    Accessible.onPressAction: clicked()
}
