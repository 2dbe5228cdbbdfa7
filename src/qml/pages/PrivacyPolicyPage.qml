import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// "隐私政策": the title, the date line and eleven numbered sections.
Page {
    id: page
    objectName: "privacyPolicyPage"
    background: Rectangle { color: Theme.pageBackground }
    header: AppBar { title: "隐私政策"; showBack: true; onBack: Navigator.pop() }

    Flickable {
        objectName: "privacyScroller"
        anchors.fill: parent
        focus: true
        ScrollKeys.enabled: true
        contentHeight: column.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(parent.width - 2 * Theme.spacingXl, Theme.readingWidth)
            x: (parent.width - width) / 2
            y: Theme.spacingXl
            spacing: 0
            Label {
                text: "隐私政策"
                font.pixelSize: Theme.fontDisplay
                font.bold: true
                color: Theme.readingText
            }
            Label {
                Layout.topMargin: Theme.spacingS
                Layout.bottomMargin: Theme.spacingXl
                text: PrivacyPolicy.dateLine
                font.pixelSize: Theme.fontSmall
                color: Theme.mutedText
            }
            Repeater {
                model: PrivacyPolicy.sections
                ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.bottomMargin: Theme.spacingXl
                    spacing: Theme.spacingS
                    Label {
                        text: modelData.heading
                        font.pixelSize: Theme.fontSubtitle
                        font.bold: true
                        color: Theme.readingText
                    }
                    Label {
                        Layout.fillWidth: true
                        text: modelData.body
                        lineHeight: 1.8
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.fontBody
                        color: Theme.verseReference
                    }
                }
            }
        }
    }
}
