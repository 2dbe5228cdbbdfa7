/*
 * Sorts a stage file's sections for display: ordinary ones first, walker notes after them, the
 * stopover apart. layoutStage() makes one pass over the JSON array, then assigns missing ids, and
 * only then looks for a stopover inside the last section if none was given. The core perspective
 * and the intro come from the stage's entry, with the text of the first section as fallback. The
 * badge, heading and tint functions work on the finished sections.
 */
#include "reader/stage_layout.h"

#include "reader/ecma.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QStringBuilder>

#include <array>

using namespace Qt::StringLiterals;

namespace reader {

namespace {

constexpr QStringView kStopover = u"驻足";

// No match gives nullopt, which differs from a match whose group trims to an empty string.
std::optional<QString> firstGroupTrimmed(const ecma::Regex &expression, QStringView text)
{
    const ecma::Match m = expression.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return ecma::trimmedString(m.group(1).in(text));
}

StageSection sectionFrom(const QJsonObject &object, qsizetype filePosition)
{
    StageSection section;
    // Only a string counts as an id. A numeric one reads as empty text, and layoutStage() replaces
    // it with the section's position.
    section.hasId = object.value(u"id").isString();
    section.id = jsonText(object, u"id");
    section.title = jsonText(object, u"title");
    section.subtitle = jsonText(object, u"subtitle");
    section.location = jsonText(object, u"location");
    section.content = jsonText(object, u"content");
    section.filePosition = filePosition;
    return section;
}

StageSection stopoverFrom(const QJsonObject &object, qsizetype filePosition)
{
    StageSection stopover = sectionFrom(object, filePosition);
    if (!stopover.hasId)
        stopover.id = kStopover.toString();
    // Tests the type and not the text, so a title given as an empty string stays empty.
    if (!object.value(u"title").isString())
        stopover.title = kStopover.toString();
    return stopover;
}

} // namespace

QString jsonText(const QJsonObject &object, QStringView key)
{
    return object.value(key).toString();
}

bool isStopoverObject(const QJsonObject &section)
{
    const QString id = jsonText(section, u"id");
    return id == u"zhu" || id.contains(kStopover) || jsonText(section, u"title").contains(kStopover);
}

bool isWalkerNotes(const QJsonObject &section)
{
    return jsonText(section, u"id").toLower().contains(u"xingzhe")
        || jsonText(section, u"title").contains(u"行者须知");
}

// The spaces skipped after the colon may include line breaks, so a perspective written on the next
// line is found too.
std::optional<QString> corePerspectiveIn(QStringView content)
{
    static const ecma::Regex expression(u"核心视角[：:]\\s*(.+?)(?:\\n|$)");
    return firstGroupTrimmed(expression, content);
}

// Takes what stands between the blank line after the 核心视角 line and the next 📍 mark: "核心视角：A", a
// blank line, "B", a blank line and "📍" give "B". Without such a mark there is no intro.
std::optional<QString> introIn(QStringView content)
{
    static const ecma::Regex expression(u"核心视角[：:].+?\\n\\n(.+?)(?:\\n\\n📍|📍路上的灯)");
    return firstGroupTrimmed(expression, content);
}

std::optional<StageSection> derivedStopover(QStringView content)
{
    static const ecma::Regex titled(u"(?:第.+程)?驻足[｜|]\\s*(.+?)(?:\\n|$)");
    static const ecma::Regex start(u"(?:第.+程)?驻足[｜|]");
    const ecma::Match at = start.match(content);
    if (!at.hasMatch())
        return std::nullopt;
    // The stopover runs from its marker to the end of the content, marker line included. For
    // "第一程驻足｜静" the title is "静"; with nothing after the bar it falls back to 驻足.
    const QString text = ecma::trimmedString(content.sliced(at.start()));
    if (text.isEmpty())
        return std::nullopt;
    StageSection stopover;
    stopover.id = kStopover.toString();
    stopover.title = firstGroupTrimmed(titled, content).value_or(kStopover.toString());
    stopover.content = text;
    return stopover;
}

StageLayout layoutStage(const QJsonObject &stageFile, const QJsonObject &entry)
{
    StageLayout layout;
    const QJsonArray sections = stageFile.value(u"sections").toArray();
    QList<StageSection> ordinary;
    QList<StageSection> walkerNotes;
    std::optional<qsizetype> stopoverAt;
    for (qsizetype p = 0; p < sections.size(); ++p) {
        if (!sections[p].isObject())
            continue;
        const QJsonObject object = sections[p].toObject();
        if (isStopoverObject(object)) {
            // The last stopover wins, and the positions of the earlier ones are recorded: with
            // stopovers at 2 and 5, the list holds 2.
            if (stopoverAt)
                layout.replacedStopovers.append(*stopoverAt);
            stopoverAt = p;
            layout.stopover = stopoverFrom(object, p);
            continue;
        }
        StageSection section = sectionFrom(object, p);
        // Tied to array position 0: if that item is a stopover or not an object, neither field is
        // set from a later section.
        if (p == 0) {
            const QString persp = jsonText(entry, u"stage_persp");
            const QString intro = jsonText(entry, u"intro");
            layout.corePerspective = persp.isEmpty() ? corePerspectiveIn(section.content) : persp;
            layout.intro = intro.isEmpty() ? introIn(section.content) : intro;
        }
        section.walkerNotes = isWalkerNotes(object);
        (section.walkerNotes ? walkerNotes : ordinary).append(std::move(section));
    }
    layout.sections = ordinary + walkerNotes;
    // Runs after the two lists are joined, so a missing id becomes the 1-based position in display
    // order, not in the file.
    for (qsizetype i = 0; i < layout.sections.size(); ++i) {
        if (!layout.sections[i].hasId)
            layout.sections[i].id = QString::number(i + 1);
    }
    if (!layout.stopover && !layout.sections.isEmpty()) {
        // The last section in display order, which is a walker notes section if there is one. Its
        // own content stays uncut, so the derived text exists in both places.
        layout.stopover = derivedStopover(layout.sections.last().content);
        layout.stopoverDerived = layout.stopover.has_value();
    }
    return layout;
}

// Accepts "3" and "3.2", but not "3." or an empty id.
bool isSectionNumber(QStringView id)
{
    static const ecma::Regex number(u"^\\d+(?:\\.\\d+)*$");
    return number.match(id).hasMatch();
}

// Walker notes keep their own badge even when their id is a number.
QString sectionBadge(const StageSection &section)
{
    if (section.walkerNotes)
        return u"行者须知"_s;
    return isSectionNumber(section.id) ? section.id + u"里"_s : QString();
}

QString sectionHeading(const StageSection &section)
{
    return isSectionNumber(section.id) ? section.id + u"里 "_s + section.title : section.title;
}

int sectionCardTint(qsizetype position)
{
    // The second modulo brings negative positions into 0 to 7: -1 gives 7, and 9 gives 1.
    return int(((position % 8) + 8) % 8);
}

} // namespace reader
