/*
 * Keeps reading positions in two layers: a hash in memory for the present run, and JSON text in
 * the preferences for what outlasts it. Remembering a place touches only the hash, while the last
 * section and the open cards are written to the preferences. Looking up a place tries the hash
 * first and then the stored last section. Stored text that cannot be read counts as nothing
 * stored.
 */
#include "services/reading_places.h"

#include "platform/platform.h"
#include "services/storage_keys.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// The places of this run: kept with the platform they were made under, so that a
// platform set up anew (a restart, as tests make one) starts with none.
QHash<QString, ReadingPlaces::Place> &runPlaces()
{
    static QHash<QString, ReadingPlaces::Place> places;
    static const Platform *owner = nullptr;
    static QString ownerFile;
    Platform *current = &Platform::current();
    const QString file = current->preferences().filePath();
    // Both are compared because a new platform may be created at the address of the old one. The
    // owner pointer serves only for this comparison and is never followed.
    if (owner != current || ownerFile != file) {
        places.clear();
        owner = current;
        ownerFile = file;
    }
    return places;
}

QString placeKey(const QString &stageId, const QString &sectionId)
{
    // The null character keeps the two ids apart: without it "a" with "bc" and "ab" with "c" would
    // share one place.
    return stageId + QChar(0) + sectionId;
}

QString storedSectionName(const QString &stageId, const QString &sectionId)
{
    // This form is on disk; entries stored under another form would no longer be found.
    return stageId + u'/' + sectionId;
}

// Gives an empty array when there is no platform, no stored text or no valid JSON array, so
// callers can loop without checking.
QJsonArray storedOpenCardsList()
{
    if (!Platform::isInstalled())
        return {};
    const std::optional<QString> stored = Platform::current().preferences().string(PreferenceKeys::openCards.name);
    return stored ? QJsonDocument::fromJson(stored->toUtf8()).array() : QJsonArray();
}

} // namespace

std::optional<ReadingPlaces::Place> ReadingPlaces::placeOf(const QString &stageId, const QString &sectionId)
{
    const auto found = runPlaces().constFind(placeKey(stageId, sectionId));
    if (found != runPlaces().constEnd())
        return *found;
    const std::optional<LastSection> last = lastSection();
    // The stored offset belongs to one section only, so both ids must match. The cards stay empty,
    // which means the page's default.
    if (last && last->stageId == stageId && last->sectionId == sectionId)
        return Place{last->offset, {}};
    return std::nullopt;
}

void ReadingPlaces::remember(const QString &stageId, const QString &sectionId, const Place &place)
{
    runPlaces().insert(placeKey(stageId, sectionId), place);
}

std::optional<ReadingPlaces::LastSection> ReadingPlaces::lastSection()
{
    // A page closed as the program ends may outlive the platform.
    if (!Platform::isInstalled())
        return std::nullopt;
    const std::optional<QString> stored = PreferenceKeys::lastSection.find(Platform::current().preferences());
    if (!stored)
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(stored->toUtf8()).object();
    // The values follow the field order of LastSection. A missing offset reads as 0 and a negative
    // one is raised to 0.
    LastSection last{object.value(QLatin1String("stageId")).toString(),
                     object.value(QLatin1String("sectionId")).toString(),
                     object.value(QLatin1String("label")).toString(),
                     std::max(0.0, object.value(QLatin1String("offset")).toDouble())};
    // Without both ids there is no section to return to; an empty label is accepted.
    if (last.stageId.isEmpty() || last.sectionId.isEmpty())
        return std::nullopt;
    return last;
}

bool ReadingPlaces::setLastSection(const LastSection &last)
{
    const QJsonObject object{{u"stageId"_s, last.stageId},
                             {u"sectionId"_s, last.sectionId},
                             {u"label"_s, last.label},
                             {u"offset"_s, last.offset}};
    if (!Platform::isInstalled())
        return false;
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return PreferenceKeys::lastSection.write(Platform::current().preferences(), text);
}

void ReadingPlaces::forgetRun()
{
    runPlaces().clear();
}

QList<int> ReadingPlaces::storedOpenCards(const QString &stageId, const QString &sectionId)
{
    const QString name = storedSectionName(stageId, sectionId);
    // The first entry with the name decides, even if its list is empty. An entry that is not an
    // object has no name and is passed over.
    for (const QJsonValue &entry : storedOpenCardsList()) {
        if (entry[u"section"_s].toString() != name)
            continue;
        QList<int> open;
        for (const QJsonValue &index : entry[u"open"_s].toArray()) {
            // A number such as 2.5 is not whole, so toInt gives the fallback -1 and it is dropped
            // like a negative index.
            if (index.isDouble() && index.toInt(-1) >= 0)
                open.append(index.toInt());
        }
        return open;
    }
    return {};
}

bool ReadingPlaces::storeOpenCards(const QString &stageId, const QString &sectionId, const QList<int> &open)
{
    const QString name = storedSectionName(stageId, sectionId);
    QJsonArray indexes;
    for (int index : open)
        indexes.append(index);
    // The new entry goes first and the section's earlier one is skipped below, so each save moves
    // its section to the front. With 400 other sections stored, 399 are copied and the last one
    // falls out.
    QJsonArray list{QJsonObject{{u"section"_s, name}, {u"open"_s, indexes}}};
    for (const QJsonValue &entry : storedOpenCardsList()) {
        if (list.size() >= kMaxStoredSections)
            break;
        if (entry.isObject() && entry[u"section"_s].toString() != name)
            list.append(entry);
    }
    if (!Platform::isInstalled())
        return false;
    const QString text = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    return Platform::current().preferences().setString(PreferenceKeys::openCards.name, text);
}
