#pragma once

#include "platform/preferences_file.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

template<typename T>
class QFutureWatcher;

// Typed key/value store kept as one JSON file. Each value carries its type tag,
// so an integer never comes back as a real, and the time it last changed on this
// device. Reads and changes are served from memory at once; the file is written
// on a worker thread, one write at a time and in order, changes made meanwhile
// folded into the next write. Each write is atomic and takes in what another
// writer (a second program on the same folder) stored since. A write that fails
// (a full disk) keeps its changes in memory and is tried again every few seconds
// until it succeeds.
class PreferencesStore
{
public:
    explicit PreferencesStore(QString filePath);
    // Writes what is still pending.
    ~PreferencesStore();

    std::optional<QString> string(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<double> real(const QString &key) const;

    // The stored value with its type (QString, qint64, bool or double); invalid when absent.
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const;
    // When the value last changed on this device (milliseconds since the epoch); 0 when
    // it came from elsewhere or was stored before change times were kept.
    qint64 changedAt(const QString &key) const;

    // Each returns false only when the value was refused; the write follows.
    bool setString(const QString &key, const QString &value);
    bool setInteger(const QString &key, qint64 value);
    bool setBoolean(const QString &key, bool value);
    bool setReal(const QString &key, double value);
    // The four stored types: text, 64-bit integer, boolean, real.
    static bool isStorable(const QVariant &value);
    // Accepts the four stored types only; anything else is refused.
    bool setValue(const QString &key, const QVariant &value);
    // Stores all of `values` in one write, each stamped `changedAt` (0: taken from
    // elsewhere, not changed here). Refuses the whole batch when one value is not storable.
    bool setValues(const QHash<QString, QVariant> &values, qint64 changedAt);
    // The same with a change time per value.
    bool setEntries(const PreferenceValues &entries);

    bool remove(const QString &key);
    bool clear();

    // When another writer changed the file, `rule` decides what this store writes for `key`.
    void setMergeRule(const QString &key, PreferenceMergeRule rule);
    // The clock that stamps changes; the system clock unless set.
    void setClock(std::function<qint64()> nowMs);

    // How long after a failed write the store tries again.
    static constexpr int retryIntervalMs = 3000;

    // Waits until every change so far is in the file; false when the last write failed.
    bool flush();
    // The same without holding the event loop, for a caller that must know the change is saved.
    QCoro::Task<bool> written();
    // Writes handed to the worker thread so far (each may carry many changes).
    int writeCount() const { return m_writeCount; }
    // Changes that are not in the file yet (a write runs or waits).
    bool writesPending() const { return m_writing || !m_pending.isEmpty(); }

    QString filePath() const { return m_filePath; }

private:
    bool change(PreferenceChanges changes);
    void startWrite();
    void finishWrite();
    void scheduleRetry();

    QString m_filePath;
    std::unique_ptr<PreferencesFile> m_file;
    PreferenceValues m_values;
    QHash<QString, PreferenceMergeRule> m_rules;
    std::function<qint64()> m_nowMs;

    PreferenceChanges m_pending;  // not yet handed to the worker
    PreferenceChanges m_inFlight; // being written
    bool m_writing = false;
    bool m_lastWriteOk = true;
    bool m_retryScheduled = false;
    QString m_lastError; // of the last write, empty when it succeeded
    int m_writeCount = 0;
    QThreadPool m_worker;
    QFuture<PreferencesFile::WriteResult> m_future;
    std::unique_ptr<QFutureWatcher<PreferencesFile::WriteResult>> m_watcher;
};
