#pragma once

#include "services/storage_keys.h"
#include "services/written_text.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class PreferencesStore;

struct Prayer
{
    QString id;
    QString title;
    QString content;
    QString category;
    QString status;     // "active" while still prayed for, "answered"
    QString date;       // the day it was added, "yyyy-MM-dd"
    QString answeredOn; // the day it was marked answered, "yyyy-MM-dd"; empty while active
    qint64 addedAt = 0; // ms since the epoch; orders the list

    bool isActive() const;
    friend bool operator==(const Prayer &, const Prayer &) = default;
};

// The reader's prayer list, one synced key per prayer ("prayer." + id) holding the
// prayer as a JSON object, so that the sync settles each prayer on its own. A deleted
// prayer leaves its removal marker behind, which wins over an older copy on another
// device. The three samples are only shown, never stored.
namespace PrayerStore {

inline const QString kPrefix = PreferenceKeys::prayerPrefix;
constexpr qsizetype kMaxTitleLength = 200;
constexpr qsizetype kMaxContentLength = WrittenText::kMaxLength;

QString keyOf(const QString &id);

// What an empty list shows, marked as samples; never the reader's own.
QList<Prayer> samples();
// The stored prayers that stand, newest first.
QList<Prayer> list(const PreferencesStore &store);
std::optional<Prayer> find(const PreferencesStore &store, const QString &id);

// Why a title and details cannot be kept (empty title, over a limit), in the reader's words; nothing when they can.
std::optional<QString> fault(const QString &title, const QString &content);

// Each gives the prayer as stored, or nothing when it was refused (see fault), is not
// in the list, or could not be stored; what was stored before stays.
std::optional<Prayer> add(PreferencesStore &store, const QString &title, const QString &content, const QDateTime &now);
std::optional<Prayer> edit(PreferencesStore &store, const QString &id, const QString &title, const QString &content);
std::optional<Prayer> markAnswered(PreferencesStore &store, const QString &id, QDate day);
// Leaves the removal marker; gives the removed prayer, for an undo.
std::optional<Prayer> remove(PreferencesStore &store, const QString &id, qint64 removedAt);
// Stores a removed prayer again (an undo): a new change, so it wins over its marker.
bool restore(PreferencesStore &store, const Prayer &prayer);

// Moves a list kept by an earlier version (one local JSON array) into prayer keys, the
// samples it may hold left out, and removes it; true when there was nothing to move.
bool adoptLegacyList(PreferencesStore &store, const QDateTime &now);

QString encode(const Prayer &prayer);
// The prayer stored under `key`, when it is one and belongs there.
std::optional<Prayer> decode(const QString &key, const QVariant &stored);

} // namespace PrayerStore
