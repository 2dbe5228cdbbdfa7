import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Solvane
import Solvane.Ui

// Every reading preference: text size, typeface, weight, spacing, column, cards and
// scripture. Each choice shows at once on the open reading page and is kept.
ColumnLayout {
    id: choices
    spacing: Theme.spacingM

    TextSizeRow {
        objectName: "textSizeRow"
        Layout.fillWidth: true
        leftPadding: 0
        rightPadding: 0
    }
    ChoiceRow {
        objectName: "typefaceChoice"
        Layout.fillWidth: true
        label: "字体"
        options: ["黑体", "宋体", "楷体"]
        chosen: ReadingStyle.typeface
        onChoose: index => ReadingStyle.typeface = index
    }
    ChoiceRow {
        objectName: "weightChoice"
        Layout.fillWidth: true
        label: "字重"
        options: ["粗", "常规"]
        chosen: ReadingStyle.weight
        onChoose: index => ReadingStyle.weight = index
    }
    ChoiceRow {
        objectName: "spacingChoice"
        Layout.fillWidth: true
        label: "行距"
        options: ["紧", "标准", "宽"]
        chosen: ReadingStyle.spacing
        onChoose: index => ReadingStyle.spacing = index
    }
    ChoiceRow {
        objectName: "columnChoice"
        Layout.fillWidth: true
        label: "版心"
        options: ["标准", "窄"]
        chosen: ReadingStyle.column
        onChoose: index => ReadingStyle.column = index
    }
    ChoiceRow {
        objectName: "cardsChoice"
        Layout.fillWidth: true
        label: "卡片"
        options: ["收起", "全部展开", "记住每一里"]
        chosen: ReadingStyle.cards
        onChoose: index => ReadingStyle.cards = index
    }
    ChoiceRow {
        objectName: "scriptureChoice"
        Layout.fillWidth: true
        label: "经文"
        options: ["斜体", "正体"]
        chosen: ReadingStyle.scripture
        onChoose: index => ReadingStyle.scripture = index
    }
}
