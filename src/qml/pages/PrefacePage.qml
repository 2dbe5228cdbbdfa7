import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The handbook's preface: a fixed header card, the card on why the handbook exists,
// and one card per section of the preface file, each kind in its own colours.
Page {
    id: page
    objectName: "prefaceScreen"
    // The words of a search that opened the page, marked wherever they occur.
    property string highlightQuery
    readonly property PrefacePageState prefaceState: preface

    PrefacePageState { id: preface }

    background: Rectangle { color: "#FDF8F3" }
    header: AppBar {
        title: preface.title
        subtitle: preface.subtitle
        titleSize: 16
        subtitleSize: 11
        subtitleOpacity: 0.7
        showBack: true
        onBack: Navigator.pop()
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: preface.loading
        visible: running
    }
    Label {
        objectName: "failureText"
        anchors.centerIn: parent
        visible: preface.failed
        text: "内容加载失败"
        color: "#757575"
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    ReadingColumn {
        id: body
        objectName: "prefaceBody"
        anchors.fill: parent
        visible: !preface.loading && !preface.failed

        GradientCard {
            Layout.fillWidth: true
            colorFrom: "#8B7355"
            colorTo: "#6B5344"
            radius: 16
            shadowColor: Qt.rgba(0x8B / 255, 0x73 / 255, 0x55 / 255, 0.3)
            shadowOffsetY: 4
            shadowBlur: 10
            padding: 24
            ColumnLayout {
                width: parent.width
                spacing: 12
                IconHeading {
                    icon: "book-open-variant"
                    text: "前言"
                    iconSize: 28
                    textSize: 24
                }
                Label {
                    text: "在地上，慢慢长成"
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                }
            }
        }

        TextCard {
            objectName: "whyCard"
            Layout.fillWidth: true
            visible: preface.content !== ""
            icon: "format-quote"
            heading: "为什么需要这份手册？"
            accent: "#8B7355"
            headingSize: 16
            text: preface.content
            textSize: 14
            textColor: "#444444"
            lineHeight: 1.8
            highlightQuery: page.highlightQuery
        }

        Repeater {
            model: preface.sections
            TextCard {
                required property var modelData
                Layout.fillWidth: true
                colorFrom: modelData.background
                borderColor: Qt.rgba(accent.r, accent.g, accent.b, 0.3)
                borderWidth: 1
                icon: modelData.icon
                heading: modelData.title
                accent: modelData.accent
                text: modelData.content
                highlightQuery: page.highlightQuery
            }
        }
    }

    // A search opened the page: to its first marked word once the text is laid out.
    PagePlacer {
        flickable: body
        target: () => page.highlightQuery === "" ? -1 : Math.max(-1, body.firstMarkedY() - 120)
    }
}
