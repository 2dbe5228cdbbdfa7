#pragma once

#include "services/answers.h"
#include "services/bookmarks.h"
#include "services/reading_record.h"
#include "services/reflections.h"

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <optional>

class PreferencesStore;

// Everything of the reader's own that leaves the program in an export: what they
// read, marked and wrote. Never a token, a device identity or a setting.
struct RecordSnapshot
{
    QDateTime exportedAt;
    ReadingRecord reading;
    QList<Bookmark> bookmarks;
    QList<Reflection> reflections;
    QList<Answer> answers;
    QJsonArray prayers; // the stored prayers: title, content, category, status, date, answered
    QList<QDate> completedDays;
};

// The reader's record written out twice: a Markdown file to read and, beside it
// under the same name, the same as JSON for other programs.
namespace RecordExport {

RecordSnapshot collect(const PreferencesStore &store, const QDateTime &now);

QString markdown(const RecordSnapshot &snapshot);
QByteArray json(const RecordSnapshot &snapshot);

// The Markdown file's path for the chosen one (".md" added when missing) and the JSON beside it.
QString markdownPath(const QString &chosen);
QString jsonPath(const QString &chosen);

// Writes both files, each whole or not at all; the reason when it failed.
std::optional<QString> write(const RecordSnapshot &snapshot, const QString &chosen);

} // namespace RecordExport
