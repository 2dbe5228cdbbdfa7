/*
 * Gathers the reader's record from the preferences into one snapshot and writes it as a Markdown
 * file to read and a JSON file beside it. Both texts are built from the snapshot alone, so they
 * agree even if the store changes in between. Markdown shows labels and short local times, while
 * JSON keeps the section keys and ids and gives times with their offset.
 */
#include "services/record_export.h"

#include "platform/preferences_store.h"
#include "services/completed_days.h"
#include "services/prayer_store.h"
#include "services/section_label.h"
#include "services/storage_keys.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Local time with its offset, so the file says when it was for the reader.
QString isoTime(qint64 ms)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    // ISODate writes no offset for plain local time, hence the conversion: 0 ms in UTC+8 becomes
    // 1970-01-01T08:00:00+08:00.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QString readableTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).toString(u"yyyy-MM-dd HH:mm"_s);
}

// Leaves out the id and addedAt; the order of the array is all that remains of the latter. Both
// output formats read these same objects, so a renamed member must also change in markdown().
QJsonArray storedPrayers(const PreferencesStore &store)
{
    QJsonArray prayers;
    for (const Prayer &prayer : PrayerStore::list(store)) {
        QJsonObject kept{{u"title"_s, prayer.title},   {u"content"_s, prayer.content}, {u"category"_s, prayer.category},
                         {u"status"_s, prayer.status}, {u"date"_s, prayer.date}};
        if (!prayer.answeredOn.isEmpty())
            kept.insert(u"answered"_s, prayer.answeredOn);
        prayers.append(kept);
    }
    return prayers;
}

// Newest first, as the 我的 tab lists them.
QList<std::pair<QString, qint64>> readingNewestFirst(const ReadingRecord &reading)
{
    QList<std::pair<QString, qint64>> marks;
    for (auto it = reading.begin(); it != reading.end(); ++it)
        marks.append({it.key(), it.value()});
    // Marks with equal times keep the order the record gives them.
    std::stable_sort(marks.begin(), marks.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return marks;
}

// The reader's words as a quotation: nothing they wrote turns into a heading or a list.
QString quoted(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // An empty line still gets its ">", because a bare blank line would end the quotation: "a",
    // "", "b" becomes "> a", ">", "> b".
    for (QString &line : lines)
        line = line.isEmpty() ? u">"_s : u"> "_s + line;
    return lines.join(u'\n');
}

// The bytes go to a temporary file that replaces the target only at commit, so a failure before
// that leaves an existing file as it was. The error text is set only on failure.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // The chain stops at the first step that fails, so errorString() tells of that step. A short
    // write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        *error = QFileInfo(path).fileName() + u": "_s + file.errorString();
        return false;
    }
    return true;
}

} // namespace

namespace RecordExport {

// The values must follow the field order of RecordSnapshot.
RecordSnapshot collect(const PreferencesStore &store, const QDateTime &now)
{
    return {now,
            ReadingRecords::decode(store.value(PreferenceKeys::readMap.name)),
            Bookmarks::list(store),
            Reflections::list(store),
            Answers::list(store),
            storedPrayers(store),
            CompletedDays::read(store)};
}

// Each entry of the list becomes one line, and an empty string makes the blank line that sets
// headings and blocks apart. A part with nothing in it says so instead of ending at its heading.
QString markdown(const RecordSnapshot &snapshot)
{
    QStringList out{u"# 我的记录"_s, QString(), u"导出于 "_s + snapshot.exportedAt.toString(u"yyyy-MM-dd HH:mm"_s), QString()};

    out << u"## 阅读记录"_s << QString();
    for (const auto &[section, time] : readingNewestFirst(snapshot.reading))
        out << u"- %1 · %2"_s.arg(readableTime(time), sectionLabel(section));
    if (snapshot.reading.isEmpty())
        out << u"（暂无）"_s;

    out << QString() << u"## 我的书签"_s << QString();
    // All values go into one arg call, which fills the places in a single pass, so a "%1" in a
    // title stays as written.
    for (const Bookmark &bookmark : snapshot.bookmarks)
        out << u"- %1 %2（加入于 %3）"_s.arg(sectionLabel(bookmark.stageId, bookmark.sectionId), bookmark.title,
                                          readableTime(bookmark.addedAt));
    if (snapshot.bookmarks.isEmpty())
        out << u"（暂无）"_s;

    out << QString() << u"## 我的心得"_s;
    for (const Reflection &reflection : snapshot.reflections) {
        // The reference is optional; without it the heading is the day alone, with no separator.
        out << QString() << u"### "_s + reflection.day.toString(Qt::ISODate)
                                + (reflection.reference.isEmpty() ? QString() : u" · "_s + reflection.reference);
        out << QString() << quoted(reflection.text);
    }
    if (snapshot.reflections.isEmpty())
        out << QString() << u"（暂无）"_s;

    out << QString() << u"## 我的回答"_s;
    for (const Answer &answer : snapshot.answers) {
        const QString place = sectionLabel(answer.stageId, answer.sectionId);
        // An answer without a title takes its place as the heading, so the place then appears
        // twice.
        out << QString() << u"### %1（%2，%3）"_s.arg(answer.title.isEmpty() ? place : answer.title, place,
                                                  readableTime(answer.savedAt));
        out << QString() << quoted(answer.text);
    }
    if (snapshot.answers.isEmpty())
        out << QString() << u"（暂无）"_s;

    out << QString() << u"## 我的祷告"_s << QString();
    for (const QJsonValue &value : snapshot.prayers) {
        const QJsonObject prayer = value.toObject();
        const QString answered = prayer.value(u"answered"_s).toString();
        // Any status but "answered" shows as in progress, as Prayer::isActive has it. An answered
        // prayer shows its day when one is kept, and otherwise only that it was answered.
        const QString status = prayer.value(u"status"_s).toString() != u"answered"_s ? u"进行中"_s
                               : answered.isEmpty()                                 ? u"已应允"_s
                                                                                    : u"%1 应允"_s.arg(answered);
        QString line = u"- [%1] %2"_s.arg(status, prayer.value(u"title"_s).toString());
        // The details are added to the finished line rather than passed through its pattern, so
        // percent signs in the title are not read as places.
        if (const QString content = prayer.value(u"content"_s).toString(); !content.isEmpty())
            line += u"：%1"_s.arg(content);
        out << line + u"（%1，%2）"_s.arg(prayer.value(u"category"_s).toString(), prayer.value(u"date"_s).toString());
    }
    if (snapshot.prayers.isEmpty())
        out << u"（暂无）"_s;

    // Only the number of days goes here; the days themselves are in the JSON.
    out << QString() << u"## 光照天数"_s << QString() << u"共 %1 天"_s.arg(snapshot.completedDays.size());
    return out.join(u'\n') + u'\n';
}

QByteArray json(const RecordSnapshot &snapshot)
{
    // An array of objects rather than one object by section, because QJsonObject sorts its members
    // by name and would lose the newest-first order.
    QJsonArray reading;
    for (const auto &[section, time] : readingNewestFirst(snapshot.reading))
        reading.append(QJsonObject{{u"section"_s, section}, {u"read_at"_s, isoTime(time)}});
    QJsonArray bookmarks;
    for (const Bookmark &bookmark : snapshot.bookmarks)
        bookmarks.append(QJsonObject{{u"stage"_s, bookmark.stageId},
                                     {u"section"_s, bookmark.sectionId},
                                     {u"title"_s, bookmark.title},
                                     {u"added_at"_s, isoTime(bookmark.addedAt)}});
    QJsonArray reflections;
    for (const Reflection &reflection : snapshot.reflections)
        reflections.append(QJsonObject{{u"day"_s, reflection.day.toString(Qt::ISODate)},
                                       {u"reference"_s, reflection.reference},
                                       {u"text"_s, reflection.text},
                                       {u"saved_at"_s, isoTime(reflection.savedAt)}});
    QJsonArray answers;
    for (const Answer &answer : snapshot.answers)
        answers.append(QJsonObject{{u"stage"_s, answer.stageId},
                                   {u"section"_s, answer.sectionId},
                                   {u"title"_s, answer.title},
                                   {u"text"_s, answer.text},
                                   {u"saved_at"_s, isoTime(answer.savedAt)}});
    QJsonArray completed;
    for (const QDate &day : snapshot.completedDays)
        completed.append(day.toString(Qt::ISODate));
    // The prayers go in unchanged, as the snapshot already holds them as JSON.
    const QJsonObject document{{u"exported_at"_s, isoTime(snapshot.exportedAt.toMSecsSinceEpoch())},
                               {u"reading_record"_s, reading},
                               {u"bookmarks"_s, bookmarks},
                               {u"reflections"_s, reflections},
                               {u"answers"_s, answers},
                               {u"prayers"_s, snapshot.prayers},
                               {u"completed_devotional_days"_s, completed}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// "notes" becomes "notes.md" and "notes.txt" becomes "notes.txt.md", while "notes.MD" stays as
// chosen.
QString markdownPath(const QString &chosen)
{
    return chosen.endsWith(u".md"_s, Qt::CaseInsensitive) ? chosen : chosen + u".md"_s;
}

QString jsonPath(const QString &chosen)
{
    // Going through markdownPath makes sure the last three characters are the ending, so cutting
    // them is right for every name: "notes" and "notes.MD" both give "notes.json".
    const QString markdownFile = markdownPath(chosen);
    return markdownFile.left(markdownFile.size() - 3) + u".json"_s;
}

// Nothing returned means both files were written. The Markdown file comes first: if it fails the
// JSON is not tried, and if the JSON fails the new Markdown file stays.
std::optional<QString> write(const RecordSnapshot &snapshot, const QString &chosen)
{
    QString error;
    if (!writeWhole(markdownPath(chosen), markdown(snapshot).toUtf8(), &error)
        || !writeWhole(jsonPath(chosen), json(snapshot), &error))
        return error;
    return std::nullopt;
}

} // namespace RecordExport
