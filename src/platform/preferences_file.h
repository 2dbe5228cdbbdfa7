#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// One stored preference: its value (QString, qint64, bool or double) and when it
// last changed on this device, in milliseconds since the epoch (0: not known, as
// for a value taken from the server or written before change times were kept).
struct PreferenceEntry
{
    QVariant value;
    qint64 changedAt = 0;

    bool operator==(const PreferenceEntry &) const = default;
};

using PreferenceValues = QHash<QString, PreferenceEntry>;

// Combines the value another writer left in the file with the one this store is
// writing for the same key; the result is written.
using PreferenceMergeRule = std::function<QVariant(const QVariant &inFile, const QVariant &ours)>;

// A batch of changes, applied to the file as one write. A key mapped to nothing is removed.
struct PreferenceChanges
{
    bool clearFirst = false;
    QHash<QString, std::optional<PreferenceEntry>> entries;

    bool isEmpty() const { return !clearFirst && entries.isEmpty(); }
    // `later` applied after this batch, as one batch.
    void fold(const PreferenceChanges &later);
    void applyTo(PreferenceValues &values) const;
    // Changes made on a stale view of `inFile` (another writer changed it since):
    // where a key has a rule, what `inFile` holds and what this batch sets are combined.
    void mergeWith(const PreferenceValues &inFile, const QHash<QString, PreferenceMergeRule> &rules);
};

// The preferences file: one JSON object {"version": 1, "values": {key: {"type",
// "value", "changed"}}}. Reads keep every readable entry; writes go through a
// lock file beside it and an atomic rename, and take in what another writer
// stored since this one last read or wrote the file.
class PreferencesFile
{
public:
    explicit PreferencesFile(QString path);

    // Reads the file as it is now. A file with unreadable entries keeps the rest and
    // is copied aside for inspection; a file that is not a JSON object is moved aside.
    PreferenceValues load();

    struct WriteResult
    {
        bool ok = false;
        QString error;                           // why the file was not written
        std::optional<PreferenceValues> values;  // the file's values after the write, when another writer had changed it
    };
    // Applies `changes` to the values last read or written (the file's own values when
    // another writer changed it since, with `rules` deciding the keys both wrote) and
    // writes the result. Runs on any one thread at a time.
    WriteResult write(const PreferenceChanges &changes, const QHash<QString, PreferenceMergeRule> &rules);

    // False when a damaged file could not be set aside: writing would destroy it.
    bool writable() const { return m_writable; }

    static QByteArray encode(const PreferenceValues &values);

private:
    std::optional<PreferenceValues> decode(const QByteArray &bytes, bool *damaged) const;
    bool setAside(bool keepOriginal);
    QByteArray readBytes() const;

    QString m_path;
    PreferenceValues m_values; // as last read or written
    QByteArray m_digest;       // of the bytes last read or written
    bool m_writable = true;
};
