#include "content_indexes.h"

#include "json_writer.h"

#include "reader/ecma.h"
#include "reader/lamp_layout.h"
#include "reader/section_header.h"
#include "reader/section_parser.h"
#include "reader/stage_layout.h"
#include "reader/table_blocks.h"

namespace {

// The devotional page shows the interpretation under its own heading, so the
// 【解读】 marker would only repeat it.
QString interpretationText(const QString &interpretation)
{
    static const QString marker = QStringLiteral("【解读】");
    if (!interpretation.startsWith(marker))
        return interpretation;
    return reader::ecma::trimmedString(QStringView(interpretation).sliced(marker.size()));
}

void writeLampsOf(JsonWriter &w, const QString &stageId, const reader::StageSection &section)
{
    const reader::ParseResult parsed = reader::parseSection(section.content);
    for (const reader::SectionCard &card : parsed.sections) {
        if (card.kind != reader::CardKind::Lamp)
            continue;
        for (const reader::BodyItem &item : reader::bodyItems(card.content, reader::TableVariant::SectionCard)) {
            if (item.type != reader::BodyItem::Type::Text)
                continue;
            for (const reader::LampPiece &piece : reader::lampLayout(item.text)) {
                if (piece.kind != reader::LampPiece::Kind::Verse || !piece.afterBook)
                    continue;
                w.beginObject();
                w.member(u"stage", stageId);
                w.member(u"section", section.id);
                w.member(u"ref", piece.reference);
                w.member(u"text", piece.verse);
                w.member(u"interp", interpretationText(piece.interpretation));
                w.endObject();
            }
        }
    }
}

} // namespace

QByteArray lampsIndexJson(const ContentDir &content)
{
    JsonWriter w;
    w.beginObject();
    w.key(u"lamps");
    w.beginArray();
    for (const StageSource &stage : content.stages) {
        if (!stage.file)
            continue;
        // Every section whose page shows cards, in the order of the stage page: the
        // grid, then the stopover card. A stopover page shows one plain text and
        // holds no lamps, but a stopover found only by its title opens as an
        // ordinary section.
        const reader::StageLayout layout = reader::layoutStage(*stage.file, stage.entry);
        QList<reader::StageSection> read = layout.sections;
        if (layout.stopover && !layout.stopoverDerived)
            read.append(*layout.stopover);
        for (const reader::StageSection &section : read) {
            if (!reader::isStopoverId(section.id))
                writeLampsOf(w, stage.stageId, section);
        }
    }
    w.endArray();
    w.endObject();
    return w.toUtf8();
}

QByteArray stagesIndexJson(const ContentDir &content)
{
    JsonWriter w;
    w.beginObject();
    w.key(u"stages");
    w.beginObject();
    for (const StageSource &stage : content.stages) {
        const QString title = reader::jsonText(stage.entry, u"title");
        const QString subtitle = reader::jsonText(stage.entry, u"subtitle");
        w.key(stage.stageId);
        w.beginObject();
        w.member(u"title", subtitle.isEmpty() ? title : title + u'｜' + subtitle);
        w.member(u"theme", reader::jsonText(stage.entry, u"theme"));
        w.endObject();
    }
    w.endObject();
    w.endObject();
    return w.toUtf8();
}
