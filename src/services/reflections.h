#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "services/storage_keys.h"
#include "services/written_text.h"

class PreferencesStore;

// What the reader wrote under a day's devotional.
struct Reflection
{
    QDate day;         // the reader's local day
    QString reference; // the verse it was written under
    QString text;
    qint64 savedAt = 0; // ms since the epoch

    bool operator==(const Reflection &) const = default;
};

// Reflections are stored one key per day ("journal." + yyyy-MM-dd), synced like the
// bookmarks: each day settles on its own, the later change winning. Emptying a day's
// text keeps the key with no text, so the emptying reaches the other devices too.
namespace Reflections {

inline const QString kPrefix = PreferenceKeys::journalPrefix + u'.';
constexpr qsizetype kMaxTextLength = WrittenText::kMaxLength;

QString keyOf(QDate day);

std::optional<Reflection> forDay(const PreferencesStore &store, QDate day);
// The days with text, newest first; unreadable entries are left out.
QList<Reflection> list(const PreferencesStore &store);
// False when it could not be stored: a text over kMaxTextLength is refused whole, and
// what was stored before stays.
bool save(PreferencesStore &store, const Reflection &reflection);

QString encode(const Reflection &reflection);
std::optional<Reflection> decode(QDate day, const QVariant &stored);

} // namespace Reflections
