import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "设置": dark mode, reading preferences, server address, update preferences, account actions.
Page {
    id: page
    objectName: "settingsPage"
    background: Rectangle { color: Theme.pageBackground }
    header: AppBar { title: "设置"; showBack: true; onBack: Navigator.pop() }

    SettingsPageState {
        id: settings
        onMessage: text => snackBar.show(text)
        onAddressEditorReady: initialText => { addressDialog.text = initialText; addressDialog.open() }
        onUpdateSettingsReady: (frequency, onlyWifi, autoInstall) => {
            updateDialog.frequency = frequency
            updateDialog.onlyWifi = onlyWifi
            updateDialog.autoInstall = autoInstall
            updateDialog.open()
        }
        onLogOutNeedsChoice: count => { logOutDialog.unsynced = count; logOutDialog.open() }
        onUpdateOffered: (title, notes, url) => {
            offerDialog.title = title
            offerDialog.notes = notes
            offerDialog.downloadUrl = url
            offerDialog.open()
        }
    }

    Flickable {
        anchors.fill: parent
        focus: true
        ScrollKeys.enabled: true
        contentHeight: column.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readingWidth)
            x: (parent.width - width) / 2
            y: Theme.spacingL
            spacing: Theme.spacingL

            Label {
                objectName: "syncPausedNote"
                Layout.fillWidth: true
                visible: settings.syncPaused
                text: "系统密钥环未响应，同步已暂停，下次启动时将重试"
                color: Theme.textSmall
                wrapMode: Text.Wrap
            }

            ElevatedCard {
                Layout.fillWidth: true
                padding: 0
                MenuRow {
                    width: parent.width
                    iconName: "weather-night"
                    title: "深色模式"
                    subtitle: "适合夜间阅读，保护眼睛"
                    // The switch is the keyboard's and the screen reader's stop; the row serves the mouse.
                    focusPolicy: Qt.NoFocus
                    Accessible.ignored: true
                    onClicked: darkSwitch.toggle()
                    ToggleSwitch {
                        id: darkSwitch
                        objectName: "darkModeSwitch"
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.spacingS
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.name: "深色模式"
                        Accessible.description: "适合夜间阅读，保护眼睛"
                        Material.accent: Theme.primary
                        checked: settings.darkMode
                        onToggled: settings.toggleDarkMode(checked)
                    }
                }
            }

            ElevatedCard {
                objectName: "readingSettings"
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingS
                    IconHeading {
                        icon: "book-open-variant"
                        text: "阅读"
                        color: Theme.primaryText
                        textSize: Theme.fontSubtitle
                        iconSize: Theme.iconMedium
                    }
                    ReadingChoices { Layout.fillWidth: true }
                }
            }

            ElevatedCard {
                Layout.fillWidth: true
                padding: 0
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    MenuRow {
                        objectName: "serverAddressRow"
                        Layout.fillWidth: true
                        iconName: "server"
                        title: "服务器地址"
                        subtitle: "点击配置后端地址"
                        trailing: "chevron-right"
                        onClicked: settings.editServerAddress()
                    }
                    MenuSeparator { Layout.fillWidth: true; padding: 0 }
                    SyncRow { Layout.fillWidth: true }
                    MenuSeparator { Layout.fillWidth: true; padding: 0 }
                    MenuRow {
                        objectName: "autoUpdateRow"
                        Layout.fillWidth: true
                        iconName: "autorenew"
                        title: "自动更新"
                        subtitle: settings.updateSummary
                        trailing: "chevron-right"
                        onClicked: settings.editUpdateSettings()
                    }
                    MenuSeparator { Layout.fillWidth: true; padding: 0 }
                    MenuRow {
                        objectName: "checkUpdateRow"
                        Layout.fillWidth: true
                        iconName: "cloud-download"
                        title: "检查更新"
                        subtitle: "手动检查是否有新版本"
                        trailing: "refresh"
                        busy: settings.checkingUpdate
                        onClicked: settings.checkForUpdate()
                    }
                    MenuSeparator { Layout.fillWidth: true; padding: 0 }
                    MenuRow {
                        objectName: "clearCacheRow"
                        Layout.fillWidth: true
                        iconName: "broom"
                        title: "清除缓存"
                        trailingText: "点击清除"
                        onClicked: settings.clearCache()
                    }
                    MenuSeparator { Layout.fillWidth: true; padding: 0 }
                    ExportRecordRow {
                        objectName: "exportRecordRow"
                        Layout.fillWidth: true
                        onDone: message => snackBar.show(message)
                    }
                }
            }

            ElevatedCard {
                Layout.fillWidth: true
                padding: 0
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    MenuRow {
                        objectName: "privacyRow"
                        Layout.fillWidth: true
                        iconName: "shield"
                        title: "隐私政策"
                        trailing: "chevron-right"
                        onClicked: Navigator.push(Qt.resolvedUrl("PrivacyPolicyPage.qml"))
                    }
                    MenuSeparator { Layout.fillWidth: true; padding: 0 }
                    MenuRow {
                        objectName: "contactRow"
                        Layout.fillWidth: true
                        iconName: "email"
                        title: "联系我们"
                        trailing: "chevron-right"
                        onClicked: Navigator.push(Qt.resolvedUrl("ContactPage.qml"))
                    }
                    MenuSeparator { Layout.fillWidth: true; padding: 0 }
                    MenuRow {
                        objectName: "deleteAccountRow"
                        Layout.fillWidth: true
                        iconName: "account-remove"
                        iconColor: Theme.red
                        textColor: Theme.redText
                        title: "注销账号"
                        trailing: "chevron-right"
                        onClicked: Navigator.push(Qt.resolvedUrl("AccountDeletePage.qml"))
                    }
                }
            }

            TextButton {
                objectName: "logOutButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                text: settings.loggingOut ? "正在同步…" : "退出登录"
                Accessible.name: "退出登录"
                Accessible.description: settings.loggingOut ? "正在同步，之后退出登录" : ""
                enabled: !settings.loggingOut
                Accessible.onPressAction: settings.logOut()
                font.pixelSize: Theme.fontSubtitle
                Material.foreground: Theme.onColor
                background: Rectangle { radius: Theme.buttonRadius; color: parent.down ? Theme.redDeep : Theme.dangerButton }
                onClicked: settings.logOut()
            }
        }
    }

    ServerAddressDialog {
        id: addressDialog
        parent: Overlay.overlay
        onSaved: text => settings.saveServerAddress(text)
    }
    UpdateSettingsDialog {
        id: updateDialog
        parent: Overlay.overlay
        choices: settings.frequencyChoices
        values: settings.frequencyValues
        onSaved: (frequency, onlyWifi, autoInstall) => settings.saveUpdateSettings(frequency, onlyWifi, autoInstall)
    }
    UpdateOfferDialog {
        id: offerDialog
        parent: Overlay.overlay
        onUpdateNow: url => settings.openUpdateUrl(url)
    }
    LogOutDialog {
        id: logOutDialog
        parent: Overlay.overlay
        onExportFirst: exportDialog.open()
    }
    RecordExportState { id: exportNames }
    FileDialog {
        id: exportDialog
        title: "导出我的记录"
        fileMode: FileDialog.SaveFile
        defaultSuffix: "md"
        nameFilters: ["Markdown (*.md)"]
        acceptLabel: "导出"
        rejectLabel: "取消"
        currentFolder: exportNames.suggestedFolder
        selectedFile: exportNames.suggestedFile
        onAccepted: settings.exportAndLogOut(selectedFile)
    }
    SnackBar { id: snackBar }
}
