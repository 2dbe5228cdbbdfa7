#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The reader's own record on the 我的 tab: the completed devotional days, the
// reading calendar with its streaks, the bookmarks, the reflections and the answers.
class RecordPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int completedDays READ completedDays NOTIFY changed)
    // {date, label, count, level (0 to 4), column, row, sections (readable names)} per day.
    Q_PROPERTY(QVariantList calendarDays READ calendarDays NOTIFY changed)
    // How many weeks the calendar shows: as many as the page has room for, 12 to 53.
    Q_PROPERTY(int calendarWeeks READ calendarWeeks WRITE setCalendarWeeks NOTIFY changed)
    // {column, label} for each column whose week starts a month ("3月").
    Q_PROPERTY(QVariantList calendarMonths READ calendarMonths NOTIFY changed)
    Q_PROPERTY(int currentStreak READ currentStreak NOTIFY changed)
    Q_PROPERTY(int longestStreak READ longestStreak NOTIFY changed)
    // {stageId, sectionId, title, place, added}, newest first.
    Q_PROPERTY(QVariantList bookmarks READ bookmarks NOTIFY changed)
    // {day, reference, text}, newest first.
    Q_PROPERTY(QVariantList reflections READ reflections NOTIFY changed)
    // {stageId, sectionId, title, saved, text}, the latest saved first.
    Q_PROPERTY(QVariantList answers READ answers NOTIFY changed)

public:
    static constexpr int kMinWeeks = 12;
    static constexpr int kMaxWeeks = 53;

    explicit RecordPageState(QObject *parent = nullptr);

    int completedDays() const { return m_completedDays; }
    QVariantList calendarDays() const { return m_calendarDays; }
    QVariantList calendarMonths() const { return m_calendarMonths; }
    int calendarWeeks() const { return m_weeks; }
    void setCalendarWeeks(int weeks);
    int currentStreak() const { return m_currentStreak; }
    int longestStreak() const { return m_longestStreak; }
    QVariantList bookmarks() const { return m_bookmarks; }
    QVariantList reflections() const { return m_reflections; }
    QVariantList answers() const { return m_answers; }

    // Reads everything again (the tab shown again, back from a section).
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void removeBookmark(const QString &stageId, const QString &sectionId);
    // openRequested follows, unless the section is no longer in the handbook.
    Q_INVOKABLE void openBookmark(const QString &stageId, const QString &sectionId);
    // The same, the page opening at the answer.
    Q_INVOKABLE void openAnswer(const QString &stageId, const QString &sectionId);

    // The shade of a day with `count` sections read: 0 none, up to 4.
    static int level(int count);

signals:
    void changed();
    void openRequested(const QString &page, const QVariantMap &inputs);

private:
    void readCalendar();
    QCoro::Task<> openSection(QString stageId, QString sectionId, QVariantMap extraInputs);

    int m_weeks = kMinWeeks;
    int m_completedDays = 0;
    QVariantList m_calendarDays;
    QVariantList m_calendarMonths;
    int m_currentStreak = 0;
    int m_longestStreak = 0;
    QVariantList m_bookmarks;
    QVariantList m_reflections;
    QVariantList m_answers;
};
