#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "services/storage_keys.h"

class PreferencesStore;

// A section the reader marked to come back to.
struct Bookmark
{
    QString stageId;   // "stage_03"
    QString sectionId; // "3.1", or the stopover's id
    QString title;
    qint64 addedAt = 0; // ms since the epoch

    bool operator==(const Bookmark &) const = default;
};

// Bookmarks are stored one key per section ("bookmark." + section key), so the sync,
// which settles each key on its own, keeps what two devices added apart. A removal
// stays behind as a marker with its time: it wins over the older add on the other
// device instead of being brought back by it.
namespace Bookmarks {

inline const QString kPrefix = PreferenceKeys::bookmarkPrefix + u'.';

QString keyOf(const QString &stageId, const QString &sectionId);

// The bookmarks that stand, newest first; unreadable entries are left out.
QList<Bookmark> list(const PreferencesStore &store);
bool contains(const PreferencesStore &store, const QString &stageId, const QString &sectionId);

// Each returns false when the change could not be stored.
bool add(PreferencesStore &store, const Bookmark &bookmark);
bool remove(PreferencesStore &store, const QString &stageId, const QString &sectionId, qint64 removedAt);

// The stored forms: an added bookmark, or the removal marker (nullopt from decode).
QString encode(const Bookmark &bookmark);
QString encodeRemoval(qint64 removedAt);
std::optional<Bookmark> decode(const QVariant &stored);
// The time of a removal marker; nullopt for anything else.
std::optional<qint64> decodeRemoval(const QVariant &stored);

} // namespace Bookmarks
