/*
 * Keeps typed preferences in a JSON file that several writers may share. Changes travel as batches
 * that can be folded together, applied to a set of values, or merged with what another writer
 * stored. Loading remembers the values and a digest of the bytes; a write takes the lock, reads
 * the file again and compares digests to learn whether its remembered values are stale. The
 * remembered state moves on only after a successful commit, so a failed batch can be handed in
 * again unchanged. If a damaged file cannot be set aside, every write is refused for the rest of
 * the object's life.
 */
#include "platform/preferences_file.h"

#include "platform/log_categories.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTypeString = "string"_L1;
constexpr auto kTypeInteger = "integer"_L1;
constexpr auto kTypeBoolean = "boolean"_L1;
constexpr auto kTypeReal = "real"_L1;
// A writer holds the lock for one write; far longer means it is stuck or gone.
constexpr int kLockWaitMs = 10000;
// Integers up to 2^53 survive as JSON numbers, which older or hand-edited files may hold.
constexpr double kLargestExactInteger = 9007199254740992.0;

// Serves only to notice that the file's bytes differ from those last read or written.
QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QJsonObject encodeEntry(const PreferenceEntry &entry)
{
    const QVariant &value = entry.value;
    QJsonObject object;
    switch (value.typeId()) {
    case QMetaType::QString:
        object = {{u"type"_s, kTypeString}, {u"value"_s, value.toString()}};
        break;
    case QMetaType::LongLong:
        // As text: a JSON number would lose 64-bit integers above 2^53.
        object = {{u"type"_s, kTypeInteger}, {u"value"_s, QString::number(value.toLongLong())}};
        break;
    case QMetaType::Bool:
        object = {{u"type"_s, kTypeBoolean}, {u"value"_s, value.toBool()}};
        break;
    default:
        object = {{u"type"_s, kTypeReal}, {u"value"_s, value.toDouble()}};
    }
    // An unknown time is left out and reads back as 0. Milliseconds since the epoch, about 1.7e12,
    // are far below 2^53, so a JSON number holds them exactly.
    if (entry.changedAt > 0)
        object.insert("changed"_L1, double(entry.changedAt));
    return object;
}

// Accepts decimal text or a whole JSON number: "42" and 42.0 give 42, while "4x", 3.5 and anything
// beyond 2^53 give nothing.
std::optional<qint64> integerFrom(const QJsonValue &raw)
{
    if (raw.isString()) {
        bool ok = false;
        const qint64 number = raw.toString().toLongLong(&ok);
        return ok ? std::optional(number) : std::nullopt;
    }
    const double number = raw.toDouble(0.5);
    if (raw.isDouble() && std::trunc(number) == number && std::abs(number) <= kLargestExactInteger)
        return qint64(number);
    return std::nullopt;
}

// The type name and the JSON kind of the value must agree, or the entry counts as unreadable; a
// "boolean" holding "true" as text is refused. A missing or malformed change time does not spoil
// the entry, it only becomes 0.
std::optional<PreferenceEntry> decodeEntry(const QJsonValue &json)
{
    const QJsonObject object = json.toObject();
    const QString type = object.value("type"_L1).toString();
    const QJsonValue raw = object.value("value"_L1);
    const qint64 changedAt = integerFrom(object.value("changed"_L1)).value_or(0);
    if (type == kTypeString && raw.isString())
        return PreferenceEntry{raw.toString(), changedAt};
    if (type == kTypeInteger) {
        if (const auto number = integerFrom(raw))
            return PreferenceEntry{QVariant(*number), changedAt};
    }
    if (type == kTypeBoolean && raw.isBool())
        return PreferenceEntry{raw.toBool(), changedAt};
    if (type == kTypeReal && raw.isDouble())
        return PreferenceEntry{raw.toDouble(), changedAt};
    return std::nullopt;
}

// Why nothing can be written at `path` now (a full disk, a read-only folder), in the
// system's words: QLockFile tells only that it failed, not why.
QString writeFailureAt(const QString &path)
{
    QFile probe(path);
    // NewOnly fails when the file exists, so the probe cannot truncate or remove a file that it
    // did not create.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return probe.errorString();
    // QFile buffers writes, so a full disk may show only at the flush. The error text is taken
    // before close() and remove(), which can reset it.
    const bool written = probe.write("x", 1) == 1 && probe.flush();
    const QString error = probe.errorString();
    probe.close();
    probe.remove();
    return written ? u"the cause is unknown"_s : error;
}

} // namespace

// A later clear makes everything before it pointless, so that batch simply replaces this one.
// Otherwise later entries win key by key and an earlier clear stays in force: {a: 1, b: 2} folded
// with {b: removed, c: 3} gives {a: 1, b: removed, c: 3}. The removal stays as an entry because it
// still has to reach the file.
void PreferenceChanges::fold(const PreferenceChanges &later)
{
    if (later.clearFirst) {
        *this = later;
        return;
    }
    for (auto it = later.entries.begin(); it != later.entries.end(); ++it)
        entries.insert(it.key(), it.value());
}

void PreferenceChanges::applyTo(PreferenceValues &values) const
{
    // Clearing comes first, so the entries of the same batch survive it.
    if (clearFirst)
        values.clear();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it.value())
            values.insert(it.key(), *it.value());
        else
            values.remove(it.key());
    }
}

// Only a key that this batch sets, that the file holds and that has a rule is combined. For a
// removal, a key without a rule or a batch that clears first, this batch wins as it stands. With a
// rule that takes the larger number, 5 changed at 100 in the file and 3 changed at 200 here become
// 5 changed at 200.
void PreferenceChanges::mergeWith(const PreferenceValues &inFile, const QHash<QString, PreferenceMergeRule> &rules)
{
    if (clearFirst)
        return;
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        const auto ours = entries.find(it.key());
        if (ours == entries.end() || !*ours || !inFile.contains(it.key()))
            continue;
        const PreferenceEntry &theirs = inFile[it.key()];
        **ours = {it.value()(theirs.value, (*ours)->value), std::max(theirs.changedAt, (*ours)->changedAt)};
    }
}

PreferencesFile::PreferencesFile(QString path)
    : m_path(std::move(path))
{
}

QByteArray PreferencesFile::readBytes() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Returns nothing when the file as a whole is unusable, which includes empty bytes. Single bad
// entries are skipped and reported through `damaged`, which is only ever set to true, so the
// caller must start it as false.
std::optional<PreferenceValues> PreferencesFile::decode(const QByteArray &bytes, bool *damaged) const
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonValue stored = document.object().value("values"_L1);
    if (error.error != QJsonParseError::NoError || !document.isObject() || !stored.isObject())
        return std::nullopt;
    PreferenceValues values;
    const QJsonObject entries = stored.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (const auto entry = decodeEntry(it.value()))
            values.insert(it.key(), *entry);
        else
            *damaged = true;
    }
    return values;
}

PreferenceValues PreferencesFile::load()
{
    // The digest stays empty here, and no SHA-1 equals that. The first write therefore takes the
    // path for a changed file and picks up whatever another writer has created in the meantime.
    if (!QFile::exists(m_path))
        return {};
    const QByteArray bytes = readBytes();
    bool damaged = false;
    const std::optional<PreferenceValues> values = decode(bytes, &damaged);
    if (!values) {
        // Nothing in it can be read: keep it for inspection and start afresh.
        m_writable = setAside(false);
        // Once the file has moved away, the next write finds no bytes, and the digest has to match
        // that.
        m_digest = digestOf(m_writable ? QByteArray() : bytes);
        return {};
    }
    // The original stays in place, but the next write replaces it without the unreadable entries.
    // The copy must therefore exist first, or writing is switched off.
    if (damaged)
        m_writable = setAside(true);
    m_values = *values;
    m_digest = digestOf(bytes);
    return m_values;
}

bool PreferencesFile::setAside(bool keepOriginal)
{
    // A name no earlier run took: the time to the millisecond, then a counter.
    const QString stem = m_path + u".corrupt-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMddHHmmsszzz");
    QString aside = stem;
    // Tries the plain name, then "-1", "-2" and so on until one is free.
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = stem + u'-' + QString::number(n);
    QFile file(m_path);
    const bool done = keepOriginal ? file.copy(aside) : file.rename(aside);
    if (!done) {
        qCWarning(lcPreferences).noquote()
            << "Preferences file is damaged and could not be kept aside as" << aside
            << u"("_s + file.errorString() + u");"_s
            << "it is left untouched and changes are not saved this run";
        return false;
    }
    qCWarning(lcPreferences).noquote()
        << "Preferences file" << (keepOriginal ? "has unreadable entries; its readable ones are kept, a copy is at"
                                              : "could not be read; moved aside to")
        << aside;
    return true;
}

QByteArray PreferencesFile::encode(const PreferenceValues &values)
{
    // Inserted in key order, each insertion lands at the end: no quadratic shuffling for large stores.
    QStringList keys = values.keys();
    std::sort(keys.begin(), keys.end());
    QJsonObject encoded;
    for (const QString &key : keys)
        encoded.insert(key, encodeEntry(values.value(key)));
    return QJsonDocument(QJsonObject{{u"version"_s, 1}, {u"values"_s, encoded}}).toJson(QJsonDocument::Indented);
}

// Reading, merging and committing all happen under the lock, so another writer that honours it
// cannot slip in between and have its values overwritten. If the last known file held {x: 1},
// another writer has added y: 2 and this batch sets x to 3, the result is {x: 3, y: 2}.
PreferencesFile::WriteResult PreferencesFile::write(const PreferenceChanges &changes,
                                                    const QHash<QString, PreferenceMergeRule> &rules)
{
    if (!m_writable)
        return {false, QStringLiteral("the damaged file is kept as it is"), std::nullopt};
    // The lock file sits in the same folder, so the folder must exist before locking.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QString lockPath = m_path + u".lock"_s;
    QLockFile lock(lockPath);
    if (!lock.tryLock(kLockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            return {false, u"another writer holds the lock "_s + lockPath, std::nullopt};
        return {false, u"cannot create the lock file "_s + lockPath + u": "_s + writeFailureAt(lockPath), std::nullopt};
    }

    const QByteArray current = readBytes();
    const bool changedByOthers = digestOf(current) != m_digest;
    // Work goes on in copies, so the early returns below leave the remembered values as they were.
    PreferenceValues next = m_values;
    PreferenceChanges merged = changes;
    if (changedByOthers) {
        bool damaged = false;
        next = decode(current, &damaged).value_or(PreferenceValues{});
        merged.mergeWith(next, rules);
    }
    merged.applyTo(next);

    const QByteArray bytes = encode(next);
    // Writes to a temporary file that replaces the real one at commit; returning without a commit
    // discards it and the old file stays whole.
    QSaveFile file(m_path);
    // Flushed before the commit: Qt 6.4's commit does not see a short final write (a disk
    // that fills up) and would put a cut-off file in place of the whole one; nor does it
    // say why a write came up short, so the system's own reason is taken at once.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    const QString cause = qt_error_string(errno);
    if (!written || !file.commit())
        return {false, u"cannot write "_s + m_path + u": "_s + (written ? file.errorString() : cause), std::nullopt};
    m_values = std::move(next);
    m_digest = digestOf(bytes);
    // The values go back only when another writer had changed the file, since otherwise the
    // caller's own view already matches.
    return {true, QString(), changedByOthers ? std::optional(m_values) : std::nullopt};
}
