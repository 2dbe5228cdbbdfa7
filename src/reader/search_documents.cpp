/*
 * Builds a list of passages for each section, stopover, preface and conclusion. sectionDocument
 * takes a section's text through parseAll and pageCards, addBody breaks each card's text into
 * table cells, verse parts or plain text, and addPassage, through which passages enter a document,
 * drops the empty ones. A passage carries the number of its card, or -1 when it belongs to none.
 */
#include "reader/search_documents.h"

#include "reader/lamp_layout.h"
#include "reader/page_cards.h"
#include "reader/section_header.h"
#include "reader/section_parser.h"
#include "reader/stage_layout.h"
#include "reader/table_blocks.h"

#include <QJsonArray>

namespace reader {

namespace {

void addPassage(SearchDocument &document, int card, const QString &text)
{
    if (!text.isEmpty())
        document.passages.append({card, text});
}

// Each cell, reference line, verse and interpretation becomes a passage of its own, in reading
// order. The item type is tested before lamp, so a table inside a lamp card still goes in cell by
// cell.
void addBody(SearchDocument &document, int card, QStringView content, TableVariant variant, bool lamp)
{
    for (const BodyItem &item : bodyItems(content, variant)) {
        if (item.type == BodyItem::Type::Table) {
            for (const QStringList &row : item.rows) {
                for (const QString &cell : row)
                    addPassage(document, card, cell);
            }
        } else if (!lamp) {
            addPassage(document, card, item.text);
        } else {
            for (const LampPiece &piece : lampLayout(item.text)) {
                if (piece.kind != LampPiece::Kind::Verse) {
                    addPassage(document, card, piece.shownText());
                    continue;
                }
                addPassage(document, card, piece.referenceLine());
                addPassage(document, card, piece.quotedVerse());
                addPassage(document, card, piece.interpretation);
            }
        }
    }
}

SearchDocument sectionDocument(const StageSection &section, const QString &stageId, const QString &stageTitle)
{
    SearchDocument document{SearchDocument::Kind::Section, stageId, stageTitle, section.id, section.title, {}};
    // A stopover is recognised by its id and returns before parseAll: its text is not split into
    // cards, and its passages have card number -1.
    if (isStopoverId(section.id)) {
        document.kind = SearchDocument::Kind::Stopover;
        addPassage(document, -1, section.title);
        addBody(document, -1, section.content, TableVariant::Stopover, false);
        return document;
    }
    addPassage(document, -1, headerText(section.title, section.subtitle, section.location));
    const ParseResult parsed = parseAll(section.content);
    if (parsed.sections.isEmpty()) {
        // The page shows such a text whole, in one plain card.
        if (!parsed.body.isEmpty())
            addPassage(document, -1, section.content);
        return document;
    }
    const QList<SectionCard> cards = pageCards(parsed, stageId);
    // i is the position in the list from pageCards, not in parsed.sections. If the second of three
    // parsed cards is a 👣 card that pageCards drops, the third gets number 1. A caller that looks
    // a card up by this number needs the same list.
    for (int i = 0; i < cards.size(); ++i) {
        addPassage(document, i, cards[i].title);
        addBody(document, i, cards[i].content, TableVariant::SectionCard, cards[i].kind == CardKind::Lamp);
    }
    return document;
}

// A missing key and a value that is not a string both give an empty string, which addPassage then
// leaves out.
QString textOf(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

QList<SearchDocument> stageDocuments(const QJsonObject &stageFile, const QJsonObject &entry)
{
    const QString stageId = textOf(entry, QLatin1String("id"));
    const QString stageTitle = textOf(entry, QLatin1String("title"));
    const StageLayout layout = layoutStage(stageFile, entry);
    QList<SearchDocument> documents;
    for (const StageSection &section : layout.sections)
        documents.append(sectionDocument(section, stageId, stageTitle));
    // The stopover goes through the same function as the sections; its id, not this call, decides
    // the document's kind.
    if (layout.stopover)
        documents.append(sectionDocument(*layout.stopover, stageId, stageTitle));
    return documents;
}

SearchDocument prefaceDocument(const QJsonObject &preface)
{
    SearchDocument document{SearchDocument::Kind::Preface, {}, {}, {}, QStringLiteral("前言"), {}};
    addPassage(document, -1, textOf(preface, QLatin1String("content")));
    // toArray() gives an empty array when "sections" is missing or is no array, so the document
    // then holds the main content at most.
    for (const QJsonValue &value : preface.value(QLatin1String("sections")).toArray()) {
        const QJsonObject section = value.toObject();
        const QString content = textOf(section, QLatin1String("content"));
        if (content.isEmpty())
            continue; // the page leaves such a section out
        addPassage(document, -1, textOf(section, QLatin1String("title")));
        addPassage(document, -1, content);
    }
    return document;
}

SearchDocument conclusionDocument(const QJsonObject &conclusion)
{
    SearchDocument document{SearchDocument::Kind::Conclusion, {}, {}, {}, QStringLiteral("全书结语"), {}};
    addPassage(document, -1, textOf(conclusion, QLatin1String("content")));
    for (const QJsonValue &value : conclusion.value(QLatin1String("sections")).toArray()) {
        const QJsonObject section = value.toObject();
        // Only sections with this id contribute, and only with their content: unlike in the
        // preface, section titles are not added.
        if (textOf(section, QLatin1String("id")) == QStringLiteral("结语"))
            addPassage(document, -1, textOf(section, QLatin1String("content")));
    }
    return document;
}

} // namespace reader
