import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// The handbook's preface: a fixed header card, the card on why the handbook exists,
// and one card per section of the preface file, each kind in its own colours.
Page {
    id: page
    objectName: "prefacePage"
    // The words of a search that opened the page, marked wherever they occur.
    property string highlightQuery
    readonly property PrefacePageState prefaceState: preface

    PrefacePageState { id: preface }

    background: Rectangle { color: Theme.pageBackground }
    header: AppBar {
        title: preface.title
        subtitle: preface.subtitle
        titleSize: Theme.fontSubtitle
        subtitleSize: Theme.fontCaption
        showBack: true
        onBack: Navigator.pop()
        ReadingPanelButton {}
    }

    LoadPane {
        anchors.fill: parent
        loading: preface.loading
        failed: preface.failed
        ReadingColumn {
            id: body
            maximumWidth: ReadingStyle.columnWidth(Theme.readingWidth, Theme.fontLabel * TextScale.factor, 2 * Theme.spacingL)
            objectName: "prefaceBody"
            anchors.fill: parent

            GradientCard {
                Layout.fillWidth: true
                colorFrom: Theme.brownFrom
                colorTo: Theme.brownTo
                radius: Theme.radiusL
                shadowColor: Theme.alpha(Theme.brown, 0.3)
                shadowOffsetY: 4
                shadowBlur: 10
                padding: Theme.spacingXl
                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingM
                    IconHeading {
                        icon: "book-open-variant"
                        text: "前言"
                        iconSize: Theme.iconLarge
                        textSize: Theme.fontHero
                    }
                    Label {
                        text: "在地上，慢慢长成"
                        color: Theme.onColor
                        font.pixelSize: Theme.fontTitle
                        font.bold: true
                    }
                }
            }

            TextCard {
                objectName: "whyCard"
                Layout.fillWidth: true
                visible: preface.content !== ""
                iconName: "format-quote"
                heading: "为什么需要这份手册？"
                accent: Theme.brown
                headingSize: Theme.fontSubtitle
                text: preface.content
                textSize: Theme.fontBody
                textColor: Theme.bodyText
                lineHeight: 1.8
                highlightQuery: page.highlightQuery
            }

            Repeater {
                model: preface.sections
                TextCard {
                    required property var modelData
                    Layout.fillWidth: true
                    colorFrom: Theme.prefaceGround(modelData.kind)
                    borderColor: Theme.alpha(accent, 0.3)
                    borderWidth: 1
                    iconName: modelData.icon
                    heading: modelData.title
                    accent: Theme.prefaceAccent(modelData.kind)
                    text: modelData.content
                    highlightQuery: page.highlightQuery
                }
            }
        }
    }

    // A search opened the page: to its first marked word once the text is laid out.
    PagePlacer {
        flickable: body
        target: () => page.highlightQuery === "" ? -1 : Math.max(-1, body.firstMarkedY() - 120)
    }
}
