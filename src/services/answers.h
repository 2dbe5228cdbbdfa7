#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "services/storage_keys.h"
#include "services/written_text.h"

class PreferencesStore;

// What the reader wrote under a section's questions (🌊 井边叩问).
struct Answer
{
    QString stageId;   // "stage_03"
    QString sectionId; // "3.1"
    QString title;     // the section's title as its page showed it
    QString text;
    qint64 savedAt = 0; // ms since the epoch

    bool operator==(const Answer &) const = default;
};

// Answers are stored one key per section ("answer." + section key), synced like the
// reflections: each section settles on its own, the later change winning. Emptying an
// answer keeps the key with no text, so the emptying reaches the other devices too.
namespace Answers {

inline const QString kPrefix = PreferenceKeys::answerPrefix;
constexpr qsizetype kMaxTextLength = WrittenText::kMaxLength;

QString keyOf(const QString &stageId, const QString &sectionId);

std::optional<Answer> forSection(const PreferencesStore &store, const QString &stageId, const QString &sectionId);
// The sections with an answer, the latest saved first; unreadable entries are left out.
QList<Answer> list(const PreferencesStore &store);
// False when it could not be stored: a text over kMaxTextLength is refused whole, and
// what was stored before stays.
bool save(PreferencesStore &store, const Answer &answer);

QString encode(const Answer &answer);
// The answer stored under `key`, when it is one and belongs there.
std::optional<Answer> decode(const QString &key, const QVariant &stored);

} // namespace Answers
