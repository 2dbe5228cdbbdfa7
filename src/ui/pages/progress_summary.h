#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

// What the home page's banner says about the reader: the furthest stage marked,
// the run of reading days up to today, and the line for the day.
struct ProgressSummary
{
    int currentStage = 0;
    int streak = 0;
    QString verse;

    // `record` maps section keys ("stage_03.3.1") to mark times in ms since the epoch;
    // `now` is the local time the summary is seen at.
    static ProgressSummary of(const QMap<QString, qint64> &record, const QDateTime &now);

    // The highest number n of a key holding "stage_n."; 0 when no key does.
    static int stageReached(const QList<QString> &keys);
    // Consecutive local calendar days with a mark, ending today, or yesterday when
    // today has no mark yet.
    static int streakOf(const QList<qint64> &markTimes, const QDateTime &now);
    // Row 0 to 6 of the lines for the day, counted from 1 January 2026 local time.
    static int verseRow(const QDateTime &now);
    static QString verseFor(int row);
};
