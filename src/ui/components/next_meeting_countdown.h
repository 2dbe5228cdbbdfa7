#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Counts down to the next salon meeting, Friday 19:30 local time, as four
// two-digit cells (days, hours, minutes, seconds). Every tick reads the clock
// afresh, so late or missed ticks never let the count drift.
class NextMeetingCountdown : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList cells READ cells NOTIFY cellsChanged)

public:
    explicit NextMeetingCountdown(QObject *parent = nullptr);

    QStringList cells() const { return m_cells; }
    // Reads the clock again; the timer calls this every second.
    Q_INVOKABLE void refresh();

    // The first Friday 19:30 strictly after `now`, in now's time zone. It is a
    // wall-clock time: across a daylight-saving change it stays at 19:30.
    static QDateTime nextMeeting(const QDateTime &now);
    static qint64 msUntilNextMeeting(const QDateTime &now);
    static QStringList cellsFor(qint64 remainingMs);
    // 7 -> "07", 12 -> "12".
    static QString pad(qint64 n);

signals:
    void cellsChanged();

private:
    QTimer m_timer;
    QStringList m_cells;
};
