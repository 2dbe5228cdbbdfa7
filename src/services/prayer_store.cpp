/*
 * Keeps each prayer as compact JSON text under its own preference key. Single prayers and the
 * whole list are read back through decode, which drops whatever does not stand as a prayer under
 * its key. A change finds the stored prayer, alters a copy and writes it whole, so a refused
 * change leaves the stored text alone. Removing hands back the prayer that restore later takes,
 * and a one-time step turns the old single list into such keys.
 */
#include "services/prayer_store.h"

#include "platform/preferences_store.h"
#include "services/log_categories.h"
#include "services/removal_marker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// These words are the stored form: with another kAnswered, prayers already marked would read as
// active. The Markdown export compares with the same word.
const QString kActive = u"active"_s;
const QString kAnswered = u"answered"_s;

QString dayText(QDate day)
{
    return day.toString(u"yyyy-MM-dd"_s);
}

// The member "answered" holds the day, not the state, and is left out while that day is empty.
QJsonObject toJson(const Prayer &prayer)
{
    QJsonObject object{{u"id"_s, prayer.id},           {u"title"_s, prayer.title},   {u"content"_s, prayer.content},
                       {u"category"_s, prayer.category}, {u"status"_s, prayer.status}, {u"date"_s, prayer.date},
                       {u"added"_s, prayer.addedAt}};
    if (!prayer.answeredOn.isEmpty())
        object.insert(u"answered"_s, prayer.answeredOn);
    return object;
}

// A member that is missing or of another type reads as empty text or 0, so the callers do the
// checking.
Prayer fromJson(const QJsonObject &object)
{
    const auto text = [&object](const QString &name) { return object.value(name).toString(); };
    return {text(u"id"_s),   text(u"title"_s), text(u"content"_s),  text(u"category"_s),
            text(u"status"_s), text(u"date"_s),  text(u"answered"_s), object.value(u"added"_s).toInteger()};
}

bool store(PreferencesStore &preferences, const Prayer &prayer)
{
    return preferences.setString(PrayerStore::keyOf(prayer.id), PrayerStore::encode(prayer));
}

// Goes by the words and the day; the id and status play no part.
bool isSample(const Prayer &prayer)
{
    const QList<Prayer> samples = PrayerStore::samples();
    return std::any_of(samples.begin(), samples.end(), [&prayer](const Prayer &sample) {
        return sample.title == prayer.title && sample.content == prayer.content && sample.date == prayer.date;
    });
}

} // namespace

// An empty or unknown status counts as active; only the exact word for answered ends it.
bool Prayer::isActive() const
{
    return status != kAnswered;
}

namespace PrayerStore {

QString keyOf(const QString &id)
{
    return kPrefix + id;
}

QList<Prayer> samples()
{
    // The values follow the field order of Prayer: the {} is answeredOn and the last 0 is addedAt.
    return {{u"sample-1"_s, u"公司融资顺利"_s, u"求神带领这次融资谈判"_s, u"事业"_s, kActive, u"2026-03-15"_s, {}, 0},
            {u"sample-2"_s, u"团队合一"_s, u"求神帮助团队成员合一"_s, u"团队"_s, kAnswered, u"2026-03-10"_s, {}, 0},
            {u"sample-3"_s, u"家庭平安"_s, u"求神保守家人健康"_s, u"家庭"_s, kActive, u"2026-03-20"_s, {}, 0}};
}

QString encode(const Prayer &prayer)
{
    return QString::fromUtf8(QJsonDocument(toJson(prayer)).toJson(QJsonDocument::Compact));
}

std::optional<Prayer> decode(const QString &key, const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    // Text that does not parse gives an empty object, which the next check turns away.
    const QJsonObject object = QJsonDocument::fromJson(stored.toString().toUtf8()).object();
    if (!object.value(u"id"_s).isString() || !object.value(u"title"_s).isString())
        return std::nullopt;
    const Prayer prayer = fromJson(object);
    // The id must lead back to the key it was read from, or a later edit would write to a
    // different key. An empty id would match the bare prefix, so it is refused by itself.
    if (keyOf(prayer.id) != key || prayer.id.isEmpty() || fault(prayer.title, prayer.content))
        return std::nullopt;
    return prayer;
}

QList<Prayer> list(const PreferencesStore &store)
{
    QList<Prayer> prayers;
    for (const QString &key : store.keys()) {
        if (!key.startsWith(kPrefix))
            continue;
        if (const auto prayer = decode(key, store.value(key)))
            prayers.append(*prayer);
    }
    // Prayers added at the same millisecond keep the order in which the store listed their keys.
    std::stable_sort(prayers.begin(), prayers.end(),
                     [](const Prayer &a, const Prayer &b) { return a.addedAt > b.addedAt; });
    return prayers;
}

std::optional<Prayer> find(const PreferencesStore &store, const QString &id)
{
    return decode(keyOf(id), store.value(keyOf(id)));
}

// A result means refusal, so callers test it as a condition. The limits are checked on the text as
// passed, before add or edit trims it.
std::optional<QString> fault(const QString &title, const QString &content)
{
    if (title.trimmed().isEmpty())
        return u"请先写下祷告事项"_s;
    if (!WrittenText::fits(title, kMaxTitleLength))
        return WrittenText::overLimitMessage(u"祷告事项"_s, title.size(), kMaxTitleLength);
    if (!WrittenText::fits(content, kMaxContentLength))
        return WrittenText::overLimitMessage(u"详细说明"_s, content.size(), kMaxContentLength);
    return std::nullopt;
}

std::optional<Prayer> add(PreferencesStore &preferences, const QString &title, const QString &content, const QDateTime &now)
{
    if (fault(title, content))
        return std::nullopt;
    // The date is the reader's local day while addedAt is an absolute time: at 01:00 on 2 May in
    // UTC+8 the date is 2 May, though it is still 1 May in UTC.
    const Prayer added{QUuid::createUuid().toString(QUuid::WithoutBraces),
                       title.trimmed(),
                       content.trimmed(),
                       u"祷告"_s,
                       kActive,
                       dayText(now.toLocalTime().date()),
                       {},
                       now.toMSecsSinceEpoch()};
    return store(preferences, added) ? std::optional(added) : std::nullopt;
}

// Starts from the stored prayer, so id, category, status, date and addedAt survive and the prayer
// keeps its place in the list.
std::optional<Prayer> edit(PreferencesStore &preferences, const QString &id, const QString &title, const QString &content)
{
    std::optional<Prayer> prayer = find(preferences, id);
    if (!prayer || fault(title, content))
        return std::nullopt;
    prayer->title = title.trimmed();
    prayer->content = content.trimmed();
    return store(preferences, *prayer) ? prayer : std::nullopt;
}

std::optional<Prayer> markAnswered(PreferencesStore &preferences, const QString &id, QDate day)
{
    std::optional<Prayer> prayer = find(preferences, id);
    if (!prayer)
        return std::nullopt;
    if (!prayer->isActive())
        return prayer; // keeps the day it was first answered
    prayer->status = kAnswered;
    prayer->answeredOn = dayText(day);
    return store(preferences, *prayer) ? prayer : std::nullopt;
}

std::optional<Prayer> remove(PreferencesStore &preferences, const QString &id, qint64 removedAt)
{
    const std::optional<Prayer> prayer = find(preferences, id);
    // The prayer is read before this write, because the marker replaces its text under the same
    // key. The key itself stays.
    if (!prayer || !preferences.setString(keyOf(id), RemovalMarker::encode(removedAt)))
        return std::nullopt;
    return prayer;
}

// Applies the same conditions as decode, so nothing is written that could not be read back. As
// addedAt is unchanged, the prayer returns to its old place.
bool restore(PreferencesStore &preferences, const Prayer &prayer)
{
    return !prayer.id.isEmpty() && !fault(prayer.title, prayer.content) && store(preferences, prayer);
}

bool adoptLegacyList(PreferencesStore &preferences, const QDateTime &now)
{
    const std::optional<QString> stored = PreferenceKeys::prayerList.find(preferences);
    // Asks for the key itself, since find also gives nothing for a value of another type. Such a
    // value goes on as an empty list and its key is removed below.
    if (!preferences.contains(PreferenceKeys::prayerList.name))
        return true;
    QHash<QString, QVariant> adopted;
    const QJsonArray legacy = QJsonDocument::fromJson(stored.value_or(QString()).toUtf8()).array();
    // Counts down for entries whose id is no time, so they keep their sequence: with now at 1000
    // the first gets 999 and the next 998, still newest first.
    qint64 order = now.toMSecsSinceEpoch();
    for (const QJsonValue &value : legacy) {
        Prayer prayer = fromJson(value.toObject());
        // Trimmed before the comparison, so that spaces around a sample's title do not hide it.
        prayer.title = prayer.title.trimmed();
        if (isSample(prayer) || fault(prayer.title, prayer.content))
            continue;
        // Earlier ids were the millisecond time of adding; the list was newest first.
        bool isTime = false;
        const qint64 time = prayer.id.toLongLong(&isTime);
        prayer.addedAt = isTime ? time : --order;
        // A second entry with the same id gets a new one instead of replacing the first in the
        // hash. This comes after addedAt is set, which still needs the old id.
        if (prayer.id.isEmpty() || adopted.contains(keyOf(prayer.id)))
            prayer.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (prayer.status != kAnswered)
            prayer.status = kActive;
        if (prayer.category.isEmpty())
            prayer.category = u"祷告"_s;
        adopted.insert(keyOf(prayer.id), encode(prayer));
    }
    // One write for the prayers, then the old list goes: a crash between the two leaves
    // both, and the next start adopts the list again over the same keys.
    if ((!adopted.isEmpty() && !preferences.setValues(adopted, now.toMSecsSinceEpoch()))
        || !PreferenceKeys::prayerList.remove(preferences)) {
        // Reached when either step fails; the old list is removed only once the prayers are
        // written.
        qCWarning(lcStartup) << "The earlier prayer list could not be taken over; it stays for the next start";
        return false;
    }
    return true;
}

} // namespace PrayerStore
