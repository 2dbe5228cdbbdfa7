import QtQuick

Rectangle {
    radius: 12
    color: "#14213D"
    Column { spacing: Theme.spacingS; anchors.leftMargin: 6 }
}
