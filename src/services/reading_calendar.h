#pragma once

#include "services/reading_record.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

// One day of the calendar: the sections whose latest mark falls on it.
struct CalendarDay
{
    QDate date;
    QStringList sections; // section keys, in the order of their marks

    bool operator==(const CalendarDay &) const = default;
};

// The reading record laid out by the reader's local days: the last weeks as a grid
// (whole weeks from Monday, up to today) and the runs of consecutive reading days.
struct ReadingCalendar
{
    QList<CalendarDay> days; // from the Monday of the first week up to today, one per day
    int currentStreak = 0;
    int longestStreak = 0;

    static ReadingCalendar of(const ReadingRecord &record, QDate today, int weeks = 12);

    // Each mark's local day, with the sections marked on it.
    static QMap<QDate, QStringList> byLocalDay(const ReadingRecord &record);
    // Consecutive days ending today, or yesterday while today has no mark yet.
    static int currentRun(const QSet<QDate> &days, QDate today);
    static int longestRun(const QSet<QDate> &days);
};
