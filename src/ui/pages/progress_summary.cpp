#include "ui/pages/progress_summary.h"

#include "services/reading_calendar.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QString kVerses[7] = {
    QStringLiteral("不是与别人赛跑，是与自己里面的呼召对齐。"),
    QStringLiteral("根若稳，枝自然舒展。"),
    QStringLiteral("真正的成功，是生命的成熟。"),
    QStringLiteral("在地上，一程一里，慢慢前行。"),
    QStringLiteral("听见旷野的声音，才听得见呼召。"),
    QStringLiteral("你不是孤身上路，有一群路人同行。"),
    QStringLiteral("今日所需的力量，今日必不缺席。"),
};

} // namespace

ProgressSummary ProgressSummary::of(const QMap<QString, qint64> &record, const QDateTime &now)
{
    return {stageReached(record.keys()), streakOf(record.values(), now), verseFor(verseRow(now))};
}

int ProgressSummary::stageReached(const QList<QString> &keys)
{
    static const QRegularExpression stageKey(QStringLiteral(R"(stage_([0-9]+)\.)"));
    int highest = 0;
    for (const QString &key : keys) {
        const QRegularExpressionMatch match = stageKey.match(key);
        bool ok = false;
        const int stage = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
        if (ok)
            highest = std::max(highest, stage);
    }
    return highest;
}

int ProgressSummary::streakOf(const QList<qint64> &markTimes, const QDateTime &now)
{
    QSet<QDate> readingDays;
    for (const qint64 ms : markTimes)
        readingDays.insert(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date());
    // The same rule as the reading calendar's, so the home page and the 我的 tab agree.
    return ReadingCalendar::currentRun(readingDays, now.toLocalTime().date());
}

int ProgressSummary::verseRow(const QDateTime &now)
{
    // Whole local days since 1 January 2026, the part of a day dropped towards zero:
    // before 2026 that shifts the count by one, so 31 December 2025 shares row 0.
    // Counting calendar days keeps the change at local midnight across clock changes.
    const QDateTime local = now.toLocalTime();
    qint64 days = QDate(2026, 1, 1).daysTo(local.date());
    if (days < 0 && local > local.date().startOfDay())
        ++days;
    return int(((days % 7) + 7) % 7);
}

QString ProgressSummary::verseFor(int row)
{
    return kVerses[((row % 7) + 7) % 7];
}
