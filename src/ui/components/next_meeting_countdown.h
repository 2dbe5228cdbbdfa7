#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Counts down to the next salon meeting (MeetingSchedule) as four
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

    static QStringList cellsFor(qint64 remainingMs);
    // 7 -> "07", 12 -> "12".
    static QString pad(qint64 n);

signals:
    void cellsChanged();

private:
    QTimer m_timer;
    QStringList m_cells;
};
