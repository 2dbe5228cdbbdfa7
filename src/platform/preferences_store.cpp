/*
 * Serves preferences from memory and writes changes to the file in the background. A change is
 * applied to the in-memory values at once and folded into a pending batch; when no write is
 * running, that batch becomes the one in flight and goes to a single worker thread. The end of a
 * write is handled on the store's side, where a failed batch returns to pending and is tried again
 * by timer, and values from another writer are taken in under the changes still waiting. Changes
 * made during a write gather into one batch, which starts when that write ends. Callers can block
 * until everything is written or await it.
 */
#include "platform/preferences_store.h"

#include "platform/log_categories.h"

#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Widens int and unsigned int to qint64, the one integer type the store accepts. An unsigned
// 64-bit value is not converted and is refused later.
QVariant normalised(const QVariant &value)
{
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt)
        return QVariant(value.toLongLong());
    return value;
}

} // namespace

// Has to agree with the encoder in the preferences file, which writes any type it does not know as
// a real.
bool PreferencesStore::isStorable(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
        return true;
    default:
        return false; // null, array, object
    }
}

PreferencesStore::PreferencesStore(QString filePath)
    : m_filePath(std::move(filePath))
    , m_file(std::make_unique<PreferencesFile>(m_filePath))
    , m_nowMs([] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_watcher(std::make_unique<QFutureWatcher<PreferencesFile::WriteResult>>())
{
    m_values = m_file->load();
    // One worker: writes reach the file in the order they were made.
    m_worker.setMaxThreadCount(1);
    QObject::connect(m_watcher.get(), &QFutureWatcherBase::finished, m_watcher.get(), [this] { finishWrite(); });
}

// The worker uses the file object through a raw pointer, so a running write must end before the
// members go. Changes that still cannot be written are lost here.
PreferencesStore::~PreferencesStore()
{
    flush();
}

// Each write copies the rules when it starts, so a new rule counts from the next write on. A rule
// runs on the worker thread as well as on the store's own, so it must not touch unguarded shared
// state.
void PreferencesStore::setMergeRule(const QString &key, PreferenceMergeRule rule)
{
    m_rules.insert(key, std::move(rule));
}

void PreferencesStore::setClock(std::function<qint64()> nowMs)
{
    m_nowMs = std::move(nowMs);
}

// True means that the change was accepted and can be read back, not that it has reached the file.
bool PreferencesStore::change(PreferenceChanges changes)
{
    changes.applyTo(m_values);
    m_pending.fold(changes);
    startWrite();
    return true;
}

void PreferencesStore::startWrite()
{
    // While a write runs, changes stay in the pending batch and finishWrite() sends them on.
    if (m_writing || m_pending.isEmpty() || !m_file->writable())
        return;
    m_inFlight = std::exchange(m_pending, PreferenceChanges{});
    m_writing = true;
    ++m_writeCount;
    // The batch and the rules are captured as copies, so the store can go on changing its own
    // while the worker runs.
    m_future = QtConcurrent::run(&m_worker, [file = m_file.get(), changes = m_inFlight, rules = m_rules] {
        return file->write(changes, rules);
    });
    m_watcher->setFuture(m_future);
}

void PreferencesStore::finishWrite()
{
    // flush() may have handled this write already; a stale signal then finds nothing to do.
    if (!m_writing || !m_future.isFinished())
        return;
    m_writing = false;
    const PreferencesFile::WriteResult result = m_future.result();
    // Retries come every few seconds: the log says when a failure starts, changes or ends.
    if (!result.ok && result.error != m_lastError)
        qCWarning(lcPreferences).noquote() << "Cannot write preferences:" << result.error
                                           << "- the changes are kept and the write is tried again";
    if (result.ok && !m_lastWriteOk)
        qCInfo(lcPreferences) << "Preferences are written again";
    m_lastWriteOk = result.ok;
    m_lastError = result.error;
    // The failed batch is the older one, so the pending changes are folded over it: a failed a = 1
    // with a = 2 set since is retried as a = 2. The other order would bring the old value back.
    if (!result.ok) {
        // Keep the changes for the next write, under anything changed since.
        PreferenceChanges retry = std::exchange(m_inFlight, PreferenceChanges{});
        retry.fold(m_pending);
        m_pending = std::move(retry);
        scheduleRetry();
        return;
    }
    // The returned values already contain the batch just written. Pending changes are merged
    // first, so that rules see the other writer's value, and then applied, so that readers do not
    // lose them.
    if (result.values) {
        // Another writer changed the file: its values, with what is still to be written on top.
        m_values = *result.values;
        m_pending.mergeWith(m_values, m_rules);
        m_pending.applyTo(m_values);
    }
    m_inFlight = {};
    startWrite();
}

void PreferencesStore::scheduleRetry()
{
    // One timer at a time, however many writes fail before it fires.
    if (std::exchange(m_retryScheduled, true))
        return;
    // On the watcher, which goes with the store: a retry never outlives it.
    QTimer::singleShot(retryIntervalMs, m_watcher.get(), [this] {
        m_retryScheduled = false;
        startWrite();
    });
}

// Blocks the calling thread and finishes each write directly, without waiting for the watcher's
// signal. After a failure it tries once more; a second failure ends the loop, so a full disk
// cannot hold it forever. A damaged file that could not be set aside is not waited for, and the
// result is false if changes remain.
bool PreferencesStore::flush()
{
    bool retried = false;
    while (m_writing || (!m_pending.isEmpty() && m_file->writable())) {
        if (!m_writing) {
            if (!m_lastWriteOk && std::exchange(retried, true))
                break;
            startWrite();
        }
        m_future.waitForFinished();
        finishWrite();
    }
    return m_lastWriteOk && m_pending.isEmpty();
}

// Unlike flush(), leaves the event loop running and gives up at the first failed write; the retry
// timer carries on from there.
QCoro::Task<bool> PreferencesStore::written()
{
    while (m_writing || !m_pending.isEmpty()) {
        if (!m_writing)
            startWrite();
        if (!m_writing)
            co_return false; // a damaged file is kept as it is: nothing is written
        co_await qCoro(m_watcher.get(), &QFutureWatcherBase::finished);
        // The handler connected in the constructor may have dealt with this write and started the
        // next one; the call then returns early because that write is still running.
        finishWrite();
        if (!m_lastWriteOk)
            co_return false;
    }
    co_return m_lastWriteOk;
}

// The typed getters convert nothing: a missing key or another stored type gives no value, so an
// integer 3 is not found by real().
std::optional<QString> PreferencesStore::string(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QString ? std::optional(v.toString()) : std::nullopt;
}

std::optional<qint64> PreferencesStore::integer(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::LongLong ? std::optional(v.toLongLong()) : std::nullopt;
}

std::optional<bool> PreferencesStore::boolean(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::Bool ? std::optional(v.toBool()) : std::nullopt;
}

std::optional<double> PreferencesStore::real(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::Double ? std::optional(v.toDouble()) : std::nullopt;
}

QVariant PreferencesStore::value(const QString &key) const
{
    return m_values.value(key).value;
}

bool PreferencesStore::contains(const QString &key) const
{
    return m_values.contains(key);
}

QStringList PreferencesStore::keys() const
{
    QStringList keys = m_values.keys();
    keys.sort();
    return keys;
}

// Gives 0 both for a missing key and for a change time that is not known.
qint64 PreferencesStore::changedAt(const QString &key) const
{
    return m_values.value(key).changedAt;
}

bool PreferencesStore::setString(const QString &key, const QString &value)
{
    return setValue(key, QVariant(value));
}

bool PreferencesStore::setInteger(const QString &key, qint64 value)
{
    return setValue(key, QVariant(value));
}

bool PreferencesStore::setBoolean(const QString &key, bool value)
{
    return setValue(key, QVariant(value));
}

bool PreferencesStore::setReal(const QString &key, double value)
{
    return setValue(key, QVariant(value));
}

bool PreferencesStore::setValue(const QString &key, const QVariant &value)
{
    return setValues({{key, value}}, m_nowMs());
}

// All or nothing: one value that cannot be stored refuses the whole set before anything in memory
// changes. Every entry gets the same change time.
bool PreferencesStore::setValues(const QHash<QString, QVariant> &values, qint64 changedAt)
{
    PreferenceChanges changes;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QVariant value = normalised(it.value());
        if (!isStorable(value))
            return false;
        changes.entries.insert(it.key(), PreferenceEntry{value, changedAt});
    }
    return change(std::move(changes));
}

// Also all or nothing, but each entry keeps the change time it came with.
bool PreferencesStore::setEntries(const PreferenceValues &entries)
{
    PreferenceChanges changes;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QVariant value = normalised(it->value);
        if (!isStorable(value))
            return false;
        changes.entries.insert(it.key(), PreferenceEntry{value, it->changedAt});
    }
    return change(std::move(changes));
}

bool PreferencesStore::remove(const QString &key)
{
    // Removing an absent key succeeds without causing a write.
    if (!m_values.contains(key))
        return true;
    PreferenceChanges changes;
    changes.entries.insert(key, std::nullopt);
    return change(std::move(changes));
}

bool PreferencesStore::clear()
{
    PreferenceChanges changes;
    // Also discards changes still pending, and at the write empties the file of keys that other
    // writers added.
    changes.clearFirst = true;
    return change(std::move(changes));
}
