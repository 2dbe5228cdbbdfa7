/*
 * Decides whether a value received for a synced key may be stored, and in what form. accepted
 * matches the key first against exact names, then against prefixes, and hands the value to the
 * check for that kind. Each check returns the value to store, or goes through refused, which gives
 * the reason and returns nullopt. Nothing is written here; the caller stores the result.
 */
#include "services/synced_values.h"

#include "services/answers.h"
#include "services/bookmarks.h"
#include "services/prayer_store.h"
#include "services/reading_preferences.h"
#include "services/reflections.h"
#include "services/removal_marker.h"
#include "services/storage_keys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

using namespace Qt::StringLiterals;

namespace SyncedValues {

namespace {

bool isText(const QVariant &value)
{
    // Compares the exact type because QVariant would readily turn a number or boolean into text.
    return value.typeId() == QMetaType::QString;
}

bool isNumber(const QVariant &value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
}

// Returns nullopt so that a check can refuse in a single return statement; `why` may be null when
// the reason is not wanted.
std::optional<QVariant> refused(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

std::optional<QVariant> bookmark(const QString &key, const QVariant &value, QString *why)
{
    if (Bookmarks::decodeRemoval(value))
        return value;
    const std::optional<Bookmark> decoded = Bookmarks::decode(value);
    // The key is rebuilt from the ids inside the value, so a well-formed bookmark of another
    // section is refused under this key.
    if (!decoded || Bookmarks::keyOf(decoded->stageId, decoded->sectionId) != key)
        return refused(why, u"not a bookmark of this section"_s);
    return value;
}

std::optional<QVariant> reflection(const QString &key, const QVariant &value, QString *why)
{
    const QDate day = QDate::fromString(key.mid(Reflections::kPrefix.size()), Qt::ISODate);
    // Building the key again from the parsed day turns away a key whose tail reads as a date but
    // is spelled differently from what this program would write.
    if (Reflections::keyOf(day) != key || !Reflections::decode(day, value))
        return refused(why, u"not a reflection of a day"_s);
    // Reading cuts an over-long text; what is stored must already be within the limit.
    const QJsonObject object = QJsonDocument::fromJson(value.toString().toUtf8()).object();
    if (object.value(u"text"_s).toString().size() > Reflections::kMaxTextLength)
        return refused(why, u"reflection text over the limit"_s);
    return value;
}

std::optional<QVariant> answer(const QString &key, const QVariant &value, QString *why)
{
    if (!Answers::decode(key, value))
        return refused(why, u"not an answer of this section within the length limit"_s);
    return value;
}

std::optional<QVariant> prayer(const QString &key, const QVariant &value, QString *why)
{
    if (!RemovalMarker::decode(value) && !PrayerStore::decode(key, value))
        return refused(why, u"not this prayer within the length limits, nor its removal"_s);
    return value;
}

std::optional<QVariant> textScale(const QVariant &value, QString *why)
{
    if (!isNumber(value))
        return refused(why, u"text size is not a number"_s);
    const double factor = value.toDouble();
    // The finite check is needed for NaN, for which both comparisons are false. The limits
    // themselves are accepted: 0.85 and 1.6 pass, 1.61 does not.
    if (!std::isfinite(factor) || factor < kMinTextScale || factor > kMaxTextScale)
        return refused(why, u"text size out of range"_s);
    return QVariant(factor);
}

// A reading preference is the name of one of its options; anything else would only read
// as the default, so it is not stored over the reader's choice.
std::optional<std::optional<QVariant>> readingPreference(const QString &key, const QVariant &value, QString *why)
{
    for (const ReadingPreferences::Aspect aspect : ReadingPreferences::kAspects) {
        if (key != ReadingPreferences::storedKey(aspect))
            continue;
        const bool known = isText(value) && ReadingPreferences::optionNames(aspect).contains(value.toString());
        return std::make_optional(known ? std::optional(value) : refused(why, u"not an option of this reading preference"_s));
    }
    return std::nullopt;
}

} // namespace

std::optional<QVariant> accepted(const QString &key, const QVariant &value, QString *why)
{
    if (key == PreferenceKeys::readMap.name)
        return isText(value) ? std::optional(value) : refused(why, u"reading record is not text"_s);
    if (key == PreferenceKeys::textScale.name)
        return textScale(value, why);
    if (const auto preference = readingPreference(key, value, why))
        return *preference;
    if (key.startsWith(Bookmarks::kPrefix))
        return bookmark(key, value, why);
    if (key.startsWith(Reflections::kPrefix))
        return reflection(key, value, why);
    if (key.startsWith(Answers::kPrefix))
        return answer(key, value, why);
    if (key.startsWith(PrayerStore::kPrefix))
        return prayer(key, value, why);
    // Reached by keys that match none of the rules above; their value passes unchanged.
    return value;
}

} // namespace SyncedValues
