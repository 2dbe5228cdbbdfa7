import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "我的祷告": the prayers still being prayed for, and a sheet to add one.
Page {
    id: page
    objectName: "prayerPage"
    background: Rectangle { color: Theme.pageBackground }
    header: AppBar { title: "我的祷告"; showBack: true; onBack: Navigator.pop() }

    PrayerListModel { id: prayers }

    ListView {
        id: list
        objectName: "prayerList"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.margins: Theme.spacingL
        width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readingWidth)
        focus: true
        ScrollKeys.enabled: true
        spacing: Theme.spacingM
        model: prayers
        clip: true
        ScrollBar.vertical: ScrollBar {}
        header: Row {
            spacing: Theme.spacingS
            bottomPadding: Theme.spacingM
            Repeater {
                model: [{ label: "进行中", selected: true }, { label: "已应允", selected: false }]
                Rectangle {
                    required property var modelData
                    width: pill.implicitWidth + 28
                    height: 32
                    radius: Theme.radiusL
                    color: modelData.selected ? Theme.button : Theme.chip
                    Label {
                        id: pill
                        anchors.centerIn: parent
                        text: modelData.label
                        color: modelData.selected ? Theme.buttonText : Theme.chipText
                        font.pixelSize: Theme.fontBody
                    }
                }
            }
        }
        delegate: ElevatedCard {
            required property string title
            required property string details
            required property string category
            required property string date
            width: ListView.view.width
            ColumnLayout {
                width: parent.width
                spacing: Theme.spacingS
                RowLayout {
                    Layout.fillWidth: true
                    Rectangle {
                        implicitWidth: tag.implicitWidth + 16
                        implicitHeight: tag.implicitHeight + 6
                        radius: Theme.radiusXs
                        color: Theme.alpha(Theme.primary, 0.15)
                        Label {
                            id: tag
                            anchors.centerIn: parent
                            text: category
                            color: Theme.legible(Theme.primary, Theme.tagGround(Theme.primary, Theme.card))
                            font.pixelSize: Theme.fontSmall
                        }
                    }
                    Item { Layout.fillWidth: true }
                    Label { text: date; color: Theme.mutedText; font.pixelSize: Theme.fontSmall }
                }
                Label {
                    Layout.fillWidth: true
                    text: title
                    color: Theme.textLarge
                    font.pixelSize: Theme.fontSubtitle
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    text: details
                    color: Theme.mutedText
                    font.pixelSize: Theme.fontBody
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    RoundButton {
        objectName: "addPrayerButton"
        Accessible.name: "添加祷告"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingXl
        width: 56; height: 56
        Material.background: Theme.primary
        contentItem: Icon { name: "plus"; color: Theme.buttonText; size: Theme.iconLarge }
        onClicked: sheet.open()
        Accessible.onPressAction: clicked()
    }

    Drawer {
        id: sheet
        objectName: "addPrayerSheet"
        edge: Qt.BottomEdge
        // The same black veil as the dialogs (the style's own lightens a dark page).
        Overlay.modal: Rectangle { color: Theme.dialogScrim }
        width: page.width
        height: sheetColumn.implicitHeight + 40
        // The sheet's lower edge stays above an on-screen keyboard.
        y: page.height - height - (Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0)
        onOpened: { titleField.text = ""; detailField.text = ""; titleField.forceActiveFocus() }
        background: Rectangle { color: Theme.card; radius: Theme.radiusL }

        ColumnLayout {
            id: sheetColumn
            anchors.fill: parent
            anchors.margins: Theme.spacingXl
            spacing: Theme.spacingM
            Label {
                text: "添加祷告"
                color: Theme.textLarge
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
            TextField {
                id: titleField
                objectName: "prayerTitleField"
                Layout.fillWidth: true
                placeholderText: "祷告事项"
                placeholderTextColor: Theme.placeholderText
                Accessible.name: "祷告事项"
            }
            TextArea {
                id: detailField
                objectName: "prayerDetailField"
                Layout.fillWidth: true
                Layout.preferredHeight: 96
                placeholderText: "详细说明"
                placeholderTextColor: Theme.placeholderText
                Accessible.name: "详细说明"
                // Tab leaves the field for the next control instead of typing a tab.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                wrapMode: TextEdit.Wrap
            }
            TextButton {
                objectName: "submitPrayerButton"
                Layout.fillWidth: true
                text: "提交祷告"
                highlighted: true
                Material.foreground: Theme.buttonText
                onClicked: {
                    prayers.submit(titleField.text, detailField.text)
                    sheet.close()
                }
            }
        }
    }
}
