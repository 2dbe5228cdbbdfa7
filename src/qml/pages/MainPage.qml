import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// Three tabs; only the chosen tab's page exists, and a re-chosen tab starts afresh.
Page {
    id: screen
    objectName: "mainPage"
    background: Rectangle { color: Theme.pageBackground }

    MainPageState {
        id: screenState
        onUpdateAvailable: offer => updateFlow.offer(offer)
    }
    UpdateFlow { id: updateFlow }

    readonly property var tabs: [
        { label: "首页", icon: "home-outline", page: homePage },
        { label: "路灯", icon: "book-open-outline", page: devotionalPage },
        { label: "我的", icon: "account-outline", page: profilePage }
    ]

    Loader {
        id: pageLoader
        objectName: "tabPage"
        anchors.fill: parent
        focus: true
        sourceComponent: screen.tabs[screenState.tabIndex].page
    }
    Component { id: homePage; HomePage { focus: true } }
    Component { id: devotionalPage; DevotionalPage { focus: true } }
    Component { id: profilePage; ProfilePage { focus: true } }

    footer: TabBar {
        id: tabBar
        objectName: "tabBar"
        currentIndex: screenState.tabIndex
        background: Rectangle { color: Theme.tabBar }
        Repeater {
            model: screen.tabs
            TabButton {
                required property var modelData
                required property int index
                objectName: "tab" + index
                Accessible.name: modelData.label
                // A tab answers a screen reader's "press" as it answers a click.
                Accessible.onPressAction: screenState.selectTab(index)
                // A click leaves the keyboard focus in the page, so the scrolling keys keep working.
                focusPolicy: Qt.TabFocus
                readonly property color tint: screenState.tabIndex === index
                                              ? Theme.tabSelected
                                              : Theme.tabUnselected
                contentItem: Column {
                    spacing: Theme.spacingXxs
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: modelData.icon
                        color: tint
                        size: Theme.iconMedium
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.label
                        color: tint
                        font.pixelSize: Theme.fontSmall
                    }
                }
                onClicked: screenState.selectTab(index)
            }
        }
    }
}
