/*
 * Keeps each bookmarked section as compact JSON under its own key, and turns a removed one into a
 * marker under that same key. A key that exists is therefore no proof of a bookmark: the stored
 * value has to pass decode, which turns markers away. Adding and removing overwrite each other's
 * form.
 */
#include "services/bookmarks.h"

#include "platform/preferences_store.h"
#include "services/removal_marker.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace Bookmarks {

// Stage "stage_03" and section "3.1" give the prefix followed by "stage_03.3.1".
QString keyOf(const QString &stageId, const QString &sectionId)
{
    return kPrefix + stageId + u'.' + sectionId;
}

// Must not gain a "removed" member, since decode takes any object that has one as no bookmark.
QString encode(const Bookmark &bookmark)
{
    const QJsonObject object{{u"stage"_s, bookmark.stageId},
                             {u"section"_s, bookmark.sectionId},
                             {u"title"_s, bookmark.title},
                             {u"added"_s, bookmark.addedAt}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString encodeRemoval(qint64 removedAt)
{
    return RemovalMarker::encode(removedAt);
}

std::optional<Bookmark> decode(const QVariant &stored)
{
    // Anything a sync may have brought that is not a bookmark reads as none.
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    // Text that is not JSON gives an empty object, so the stage and section tests below reject it.
    const QJsonObject object = QJsonDocument::fromJson(stored.toString().toUtf8()).object();
    const QJsonValue stage = object.value(u"stage"_s);
    const QJsonValue section = object.value(u"section"_s);
    if (object.contains(u"removed"_s) || !stage.isString() || !section.isString() || stage.toString().isEmpty())
        return std::nullopt;
    // A missing title reads as empty and a missing time as 0, which sorts the bookmark last.
    return Bookmark{stage.toString(), section.toString(), object.value(u"title"_s).toString(),
                    object.value(u"added"_s).toInteger()};
}

std::optional<qint64> decodeRemoval(const QVariant &stored)
{
    return RemovalMarker::decode(stored);
}

QList<Bookmark> list(const PreferencesStore &store)
{
    QList<Bookmark> bookmarks;
    for (const QString &key : store.keys()) {
        if (!key.startsWith(kPrefix))
            continue;
        // An entry counts only under the key its own stage and section produce, so a misfiled copy
        // cannot show a section twice.
        if (const auto bookmark = decode(store.value(key)); bookmark && keyOf(bookmark->stageId, bookmark->sectionId) == key)
            bookmarks.append(*bookmark);
    }
    // Bookmarks with equal times stay in the order of the store's keys.
    std::stable_sort(bookmarks.begin(), bookmarks.end(),
                     [](const Bookmark &a, const Bookmark &b) { return a.addedAt > b.addedAt; });
    return bookmarks;
}

bool contains(const PreferencesStore &store, const QString &stageId, const QString &sectionId)
{
    // A removal marker decodes to nothing, so a removed section gives false although its key is
    // still there.
    return decode(store.value(keyOf(stageId, sectionId))).has_value();
}

bool add(PreferencesStore &store, const Bookmark &bookmark)
{
    // Replaces whatever the key holds: a marker from an earlier removal, or an older bookmark
    // along with its time.
    return store.setString(keyOf(bookmark.stageId, bookmark.sectionId), encode(bookmark));
}

bool remove(PreferencesStore &store, const QString &stageId, const QString &sectionId, qint64 removedAt)
{
    // A section never bookmarked needs no marker.
    if (!store.contains(keyOf(stageId, sectionId)))
        return true;
    // The key also exists when it already holds a marker, so removing again writes the marker anew
    // with the later call's time.
    return store.setString(keyOf(stageId, sectionId), encodeRemoval(removedAt));
}

} // namespace Bookmarks
