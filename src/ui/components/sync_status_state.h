#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct SyncOutcome;

// The sync row of the settings page: when the last sync fully succeeded, a sync
// started by hand with its progress, and what went wrong in the last one this run
// (the start's own sync included).
class SyncStatusState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)

public:
    explicit SyncStatusState(QObject *parent = nullptr);

    bool syncing() const { return m_syncing; }
    bool failed() const { return !m_problem.isEmpty(); }
    // "上次同步：…", "尚未同步", "正在同步…" or what stopped the last attempt.
    QString summary() const;

    // What the row says about an outcome that did not fully succeed; empty when it did.
    static QString problemOf(const SyncOutcome &outcome);

    // A tap while a sync runs is not a second sync.
    Q_INVOKABLE void syncNow();

signals:
    void changed();

private:
    QCoro::Task<> runSync();

    bool m_syncing = false;
    QString m_problem;
};
