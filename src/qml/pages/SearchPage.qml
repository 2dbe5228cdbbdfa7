import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "搜索": a field and live results, grouped by stage in reading order, each with
// its section, count and marked snippets; recent searches while the field is empty.
Page {
    id: page
    objectName: "searchPage"
    readonly property SearchPageState searchState: search
    // Words to search for as the page opens (the screenshot tool's, for one).
    property string initialQuery
    background: Rectangle { color: Theme.pageBackground }

    function focusField() {
        field.forceActiveFocus()
        field.selectAll()
    }

    SearchPageState {
        id: search
        highlightColor: Theme.searchHighlight
        highlightTextColor: Theme.searchHighlightText
        onOpenRequested: (url, inputs) => Navigator.push(Qt.resolvedUrl(url), inputs)
    }

    header: AppBar {
        title: "搜索手册"
        showBack: true
        onBack: Navigator.pop()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TextField {
            id: field
            objectName: "searchField"
            Layout.fillWidth: true
            Layout.maximumWidth: Theme.readingWidth
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: Theme.spacingL
            focus: true
            placeholderText: "搜索全书：词语之间用空格分开"
            placeholderTextColor: Theme.placeholderText
            Accessible.name: "搜索手册"
            font.pixelSize: Theme.fontSubtitle
            Material.accent: Theme.primary
            leftPadding: searchIcon.x + searchIcon.width + Theme.spacingS
            onTextChanged: search.query = text
            onAccepted: search.rememberQuery()
            Keys.onDownPressed: results.forceActiveFocus()
            Icon {
                id: searchIcon
                x: Theme.spacingS
                anchors.verticalCenter: parent.verticalCenter
                name: "magnify"
                color: Theme.textSmall
                size: Theme.iconMedium
            }
            Component.onCompleted: {
                text = page.initialQuery
                forceActiveFocus()
            }
        }

        Label {
            objectName: "searchSummary"
            Layout.fillWidth: true
            Layout.maximumWidth: Theme.readingWidth
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingL
            visible: text !== ""
            text: !search.ready ? "正在准备搜索…"
                : search.noMatch ? "没有找到“" + search.query.trim() + "”"
                : search.hitCount > 0 ? "共 " + search.hitCount + " 里，" + search.totalCount + " 处" : ""
            color: Theme.textSmall
            font.pixelSize: Theme.fontBody
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Flickable {
            id: results
            objectName: "searchResults"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollKeys.enabled: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                y: 8
                width: Math.min(results.width - 32, Theme.readingWidth)
                x: (results.width - width) / 2
                spacing: Theme.spacingM

                // Recent searches, while the field is empty.
                ColumnLayout {
                    objectName: "recentSearches"
                    Layout.fillWidth: true
                    visible: search.query.trim() === "" && search.recentSearches.length > 0
                    spacing: Theme.spacingXs
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.fillWidth: true
                            text: "最近搜索"
                            color: Theme.textMedium
                            font.pixelSize: Theme.fontBody
                            font.bold: true
                        }
                        IconButton {
                            objectName: "clearRecentButton"
                            Accessible.name: "清除最近搜索"
                            contentItem: Icon { name: "close"; color: Theme.textSmall; size: Theme.iconSmall }
                            onClicked: search.clearRecentSearches()
                        }
                    }
                    Repeater {
                        model: search.recentSearches
                        delegate: ItemDelegate {
                            required property string modelData
                            objectName: "recentSearch"
                            Layout.fillWidth: true
                            focusPolicy: Qt.StrongFocus
                            Accessible.name: "再次搜索：" + modelData
                            Accessible.onPressAction: clicked()
                            leftPadding: Theme.spacingS
                            contentItem: RowLayout {
                                spacing: Theme.spacingM
                                Icon { name: "history"; color: Theme.textSmall; size: Theme.iconSmall }
                                Label {
                                    Layout.fillWidth: true
                                    text: modelData
                                    color: Theme.textLarge
                                    font.pixelSize: Theme.fontReading
                                    elide: Text.ElideRight
                                }
                            }
                            onClicked: field.text = modelData
                        }
                    }
                }

                Repeater {
                    model: search.groups
                    delegate: ColumnLayout {
                        id: group
                        required property var modelData
                        objectName: "searchGroup"
                        Layout.fillWidth: true
                        spacing: Theme.spacingS
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: Theme.spacingS
                            Label {
                                objectName: "searchGroupTitle"
                                Layout.fillWidth: true
                                text: group.modelData.title
                                color: Theme.dark ? Theme.goldLight : Theme.legible(Theme.brown, Theme.pageBackground)
                                font.pixelSize: Theme.fontReading
                                font.bold: true
                            }
                            Label {
                                text: group.modelData.count + " 处"
                                color: Theme.textSmall
                                font.pixelSize: Theme.fontLabel
                            }
                        }
                        Repeater {
                            model: group.modelData.hits
                            delegate: SearchHitCard {
                                required property var modelData
                                Layout.fillWidth: true
                                title: modelData.title
                                count: modelData.count
                                mine: modelData.mine
                                snippets: modelData.snippets
                                onClicked: mine ? search.openAnswer(modelData.document) : search.open(modelData.document)
                            }
                        }
                    }
                }
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: !search.ready || search.searching
        visible: running
        Material.accent: Theme.primary
    }
}
