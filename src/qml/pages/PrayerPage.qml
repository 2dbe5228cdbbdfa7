import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "我的祷告": the prayers still prayed for or those answered, each to edit, mark
// answered or delete (with an undo), and a sheet to add or edit one. While the
// reader has none, the samples show, marked 示例.
Page {
    id: page
    objectName: "prayerPage"
    background: Rectangle { color: Theme.pageBackground }
    header: AppBar { title: "我的祷告"; showBack: true; onBack: Navigator.pop() }

    // A prayer card's action: a word in the accent, as low as its text.
    component CardAction: TextButton {
        flat: true
        topInset: 0
        bottomInset: 0
        topPadding: Theme.spacingS
        bottomPadding: Theme.spacingS
        Material.foreground: Theme.primaryText
    }

    PrayerListModel {
        id: prayers
        onMessage: (text, undoable) => snackBar.show(text, undoable ? "撤销" : "")
    }

    function openSheet(prayerId, title, details) {
        sheet.editingId = prayerId
        titleField.text = title
        detailField.text = details
        sheet.open()
    }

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
        // Room below the last card for the add button.
        footer: Item { width: 1; height: 80 }
        ScrollBar.vertical: ScrollBar {}
        header: ColumnLayout {
            width: list.width
            spacing: Theme.spacingS
            ChoiceRow {
                objectName: "prayerFilter"
                Layout.bottomMargin: Theme.spacingS
                label: "显示"
                options: ["进行中", "已应允"]
                chosen: prayers.showAnswered ? 1 : 0
                onChoose: index => prayers.showAnswered = index === 1
            }
            Label {
                objectName: "samplesNote"
                Layout.fillWidth: true
                visible: prayers.showingSamples
                text: "以下是示例。添加你自己的第一条祷告后，示例就不再显示。"
                color: Theme.mutedText
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "noPrayers"
                Layout.fillWidth: true
                Layout.bottomMargin: Theme.spacingM
                visible: list.count === 0
                text: prayers.showAnswered ? "还没有已应允的祷告" : "没有进行中的祷告"
                color: Theme.mutedText
                font.pixelSize: Theme.fontBody
            }
        }
        delegate: ElevatedCard {
            id: prayerCard
            required property string prayerId
            required property string title
            required property string details
            required property string category
            required property string date
            required property string answeredOn
            required property bool sample
            width: ListView.view.width
            ColumnLayout {
                width: parent.width
                spacing: Theme.spacingS
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS
                    Repeater {
                        model: prayerCard.sample ? [prayerCard.category, "示例"] : [prayerCard.category]
                        Rectangle {
                            required property string modelData
                            implicitWidth: tag.implicitWidth + 2 * Theme.spacingS
                            implicitHeight: tag.implicitHeight + 6
                            radius: Theme.radiusXs
                            color: Theme.alpha(Theme.primary, 0.15)
                            Label {
                                id: tag
                                anchors.centerIn: parent
                                text: modelData
                                color: Theme.legible(Theme.primary, Theme.tagGround(Theme.primary, Theme.card))
                                font.pixelSize: Theme.fontSmall
                            }
                        }
                    }
                    Item { Layout.fillWidth: true }
                    Label {
                        text: prayerCard.answeredOn !== "" ? "应允于 " + prayerCard.answeredOn : prayerCard.date
                        color: Theme.mutedText
                        font.pixelSize: Theme.fontSmall
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: prayerCard.title
                    color: Theme.textLarge
                    font.pixelSize: Theme.fontSubtitle
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: prayerCard.details
                    color: Theme.mutedText
                    font.pixelSize: Theme.fontBody
                    wrapMode: Text.Wrap
                }
                // Samples are only shown: nothing to change in them.
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    visible: !prayerCard.sample
                    spacing: Theme.spacingXs
                    CardAction {
                        objectName: "editPrayerButton"
                        text: "编辑"
                        Accessible.name: "编辑 " + prayerCard.title
                        onClicked: page.openSheet(prayerCard.prayerId, prayerCard.title, prayerCard.details)
                    }
                    CardAction {
                        objectName: "answeredPrayerButton"
                        visible: prayerCard.answeredOn === ""
                        text: "标为已应允"
                        Accessible.name: "标为已应允 " + prayerCard.title
                        onClicked: prayers.markAnswered(prayerCard.prayerId)
                    }
                    CardAction {
                        objectName: "deletePrayerButton"
                        text: "删除"
                        Accessible.name: "删除 " + prayerCard.title
                        Material.foreground: Theme.redText
                        onClicked: prayers.remove(prayerCard.prayerId)
                    }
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
        // Above the snack bar while it shows, as it would cover the button.
        anchors.bottomMargin: snackBar.visible ? snackBar.height + Theme.spacingXl : Theme.spacingXl
        width: 56; height: 56
        Material.background: Theme.primary
        contentItem: Icon { name: "plus"; color: Theme.buttonText; size: Theme.iconLarge }
        onClicked: page.openSheet("", "", "")
        Accessible.onPressAction: clicked()
    }

    SnackBar {
        id: snackBar
        onAction: prayers.undoRemove()
    }

    Drawer {
        id: sheet
        objectName: "addPrayerSheet"
        // The prayer being edited; empty while adding one.
        property string editingId
        edge: Qt.BottomEdge
        // The same black veil as the dialogs (the style's own lightens a dark page).
        Overlay.modal: Rectangle { color: Theme.dialogScrim }
        width: page.width
        height: sheetColumn.implicitHeight + 40
        // The sheet's lower edge stays above an on-screen keyboard.
        y: page.height - height - (Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0)
        onOpened: titleField.forceActiveFocus()
        onClosed: problem.text = ""
        background: Rectangle { color: Theme.card; radius: Theme.radiusL }

        ColumnLayout {
            id: sheetColumn
            anchors.fill: parent
            anchors.margins: Theme.spacingXl
            spacing: Theme.spacingM
            Label {
                text: sheet.editingId === "" ? "添加祷告" : "编辑祷告"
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
            // Why the prayer was not kept; the sheet stays open with what was typed.
            Label {
                id: problem
                objectName: "prayerProblem"
                Layout.fillWidth: true
                visible: text !== ""
                color: Theme.redText
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            TextButton {
                objectName: "submitPrayerButton"
                Layout.fillWidth: true
                text: sheet.editingId === "" ? "提交祷告" : "保存修改"
                highlighted: true
                Material.foreground: Theme.buttonText
                onClicked: {
                    const kept = sheet.editingId === "" ? prayers.submit(titleField.text, detailField.text)
                                                        : prayers.edit(sheet.editingId, titleField.text, detailField.text)
                    if (kept)
                        sheet.close()
                    else
                        problem.text = prayers.problem
                }
            }
        }
    }
}
