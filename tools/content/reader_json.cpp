/*
 * Turns the reader's results into JSON text, with one function for each kind of result. Each of
 * them fills its own JsonWriter, walks the result in its stored order and returns the finished
 * bytes, so no state passes between calls. Begin and end calls must stay paired, and the order of
 * the member calls is the order in the output.
 */
#include "reader_json.h"

#include "json_writer.h"

namespace {

// An absent value is written as null, so the key is present either way and an empty string stays
// distinct from no value.
void writeOptional(JsonWriter &w, QStringView name, const std::optional<QString> &value)
{
    w.key(name);
    if (value)
        w.string(*value);
    else
        w.null();
}

} // namespace

// Padding to eight digits keeps a zero alpha visible: 0x0080FF becomes #000080FF.
QString argbText(reader::Argb color)
{
    return u'#' + QStringLiteral("%1").arg(color, 8, 16, QChar(u'0')).toUpper();
}

QByteArray parseResultJson(const reader::ParseResult &result)
{
    JsonWriter w;
    w.beginObject();
    w.member(u"body", result.body);
    w.key(u"sections");
    w.beginArray();
    for (const reader::SectionCard &card : result.sections) {
        w.beginObject();
        w.member(u"icon", card.icon);
        w.member(u"title", card.title);
        w.member(u"content", card.content);
        w.member(u"color", argbText(card.color));
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w.toUtf8();
}

QByteArray bodyItemsJson(const QList<reader::BodyItem> &items)
{
    JsonWriter w;
    w.beginArray();
    for (const reader::BodyItem &item : items) {
        w.beginObject();
        // Each item becomes an object with a single key, text or table, and that key tells its
        // type.
        if (item.type == reader::BodyItem::Type::Text) {
            w.member(u"text", item.text);
        } else {
            w.key(u"table");
            w.beginArray();
            for (const QStringList &row : item.rows) {
                // Rows are inlined, so a two-cell row prints as ["a", "b"] on a line of its own.
                w.beginInlineArray();
                for (const QString &cell : row)
                    w.string(cell);
                w.endArray();
            }
            w.endArray();
        }
        w.endObject();
    }
    w.endArray();
    return w.toUtf8();
}

QByteArray languageRunsJson(const QList<reader::LanguageRun> &runs)
{
    JsonWriter w;
    w.beginArray();
    for (const reader::LanguageRun &run : runs) {
        w.beginObject();
        w.member(u"class", reader::languageClassName(run.cls));
        w.member(u"text", run.text);
        w.endObject();
    }
    w.endArray();
    return w.toUtf8();
}

QByteArray stageLayoutJson(const reader::StageLayout &layout)
{
    JsonWriter w;
    w.beginObject();
    writeOptional(w, u"corePerspective", layout.corePerspective);
    writeOptional(w, u"intro", layout.intro);
    w.key(u"sectionCount");
    // Counts the entries of layout.sections; the stopover written below is not added.
    w.number(layout.sections.size());
    w.key(u"sections");
    w.beginArray();
    for (const reader::StageSection &section : layout.sections) {
        w.beginObject();
        w.member(u"id", section.id);
        w.member(u"title", section.title);
        w.member(u"subtitle", section.subtitle);
        w.member(u"location", section.location);
        w.endObject();
    }
    w.endArray();
    w.key(u"stopover");
    // The stopover carries its content, which the section entries leave out. Without a stopover
    // the key holds null.
    if (layout.stopover) {
        w.beginObject();
        w.member(u"id", layout.stopover->id);
        w.member(u"title", layout.stopover->title);
        w.member(u"subtitle", layout.stopover->subtitle);
        w.member(u"content", layout.stopover->content);
        w.endObject();
    } else {
        w.null();
    }
    w.endObject();
    return w.toUtf8();
}
