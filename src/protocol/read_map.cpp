/*
 * Converts the reading record between its JSON text and a map, and merges two such maps. The three
 * readers share recordObject and markTime and differ in strictness: parse refuses the whole text
 * for one bad mark, plausibleMarks drops the bad marks and keeps the rest, and kept ignores dates
 * but refuses a mark that is not a 64-bit number.
 */
#include "protocol/read_map.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kFirstPlausibleMark = 946'684'800'000;  // 2000-01-01T00:00:00Z
constexpr qint64 kEndOfPlausibleMarks = 4'133'980'800'000; // 2101-01-01T00:00:00Z

// A member's mark time: any number, cut towards zero; none for what is not a number.
std::optional<qint64> markTime(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant number = value.toVariant();
    // A whole number is taken as it is, since a double cannot hold every integer above 2^53.
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    const double truncated = std::trunc(number.toDouble());
    // Beyond 64 bits (or not finite) a conversion is undefined; such a time is no mark.
    if (!(std::abs(truncated) < std::ldexp(1.0, 63)))
        return std::nullopt;
    // The negated comparison above also turns away NaN, so this cast stays defined;
    // 1700000000000.9 arrives here as 1700000000000.
    return static_cast<qint64>(truncated);
}

// Gives none for malformed text or a top-level array, which lets callers tell these from "{}", a
// valid empty record.
std::optional<QJsonObject> recordObject(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

namespace ReadMaps {

std::optional<ReadMap> parse(const QString &text, QString *fault)
{
    const auto refuse = [fault](const QString &why) -> std::optional<ReadMap> {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    const std::optional<QJsonObject> object = recordObject(text);
    if (!object)
        return refuse(u"must be the text of a JSON object of numbers"_s);
    ReadMap record;
    for (auto it = object->begin(); it != object->end(); ++it) {
        // Checked before markTime, which returns none both for a non-number and for a number too
        // large, so that each gets its own message.
        if (!it.value().isDouble())
            return refuse(u"holds a mark of \"%1\" that is not a number"_s.arg(it.key()));
        const std::optional<qint64> time = markTime(it.value());
        if (!time || !isPlausibleMark(*time))
            return refuse(u"holds a mark of \"%1\" outside the years 2000 to 2100 (milliseconds since 1970)"_s.arg(it.key()));
        record.insert(it.key(), *time);
    }
    return record;
}

ReadMap plausibleMarks(const QString &text)
{
    ReadMap record;
    // Unreadable text counts as an empty record, and merging that changes nothing.
    const QJsonObject object = recordObject(text).value_or(QJsonObject());
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<qint64> time = markTime(it.value());
        if (time && isPlausibleMark(*time))
            record.insert(it.key(), *time);
    }
    return record;
}

std::optional<ReadMap> kept(const QString &text)
{
    const std::optional<QJsonObject> object = recordObject(text);
    if (!object)
        return std::nullopt;
    ReadMap record;
    for (auto it = object->begin(); it != object->end(); ++it) {
        const std::optional<qint64> time = markTime(it.value());
        // One unusable mark gives up the whole record, so a caller never takes a part of it for
        // all of it.
        if (!time)
            return std::nullopt;
        record.insert(it.key(), *time);
    }
    return record;
}

QString encode(const ReadMap &record)
{
    QJsonObject object;
    for (auto it = record.begin(); it != record.end(); ++it)
        object.insert(it.key(), QJsonValue(it.value()));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Takes ours by value, so the caller's record stays as it was. With {a: 5, b: 9} and {b: 7, c: 3}
// the result is {a: 5, b: 9, c: 3}, whichever side comes first.
ReadMap merged(ReadMap ours, const ReadMap &theirs)
{
    for (auto it = theirs.begin(); it != theirs.end(); ++it) {
        auto mine = ours.find(it.key());
        if (mine == ours.end())
            ours.insert(it.key(), it.value());
        else
            *mine = std::max(*mine, it.value());
    }
    return ours;
}

bool isPlausibleMark(qint64 msSinceEpoch)
{
    // The upper bound is exclusive: 4133980799999 is the last mark accepted.
    return msSinceEpoch >= kFirstPlausibleMark && msSinceEpoch < kEndOfPlausibleMarks;
}

} // namespace ReadMaps
