/*
 * Keeps key and value pairs as one JSON object in a single file. No contents are held in memory
 * between calls: a lookup parses the file afresh, and a change reads the whole object, alters it
 * and replaces the file. The coroutine versions do the same work directly, without suspending, so
 * the caller's thread waits for the disk.
 */
#include "platform/file_secure_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QJsonObject readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeAll(const QString &path, const QJsonObject &secrets)
{
    // QSaveFile creates its temporary file beside the target, so the folder has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Narrowed before the first byte is written, so the secrets never lie in a file with wider
    // permissions; commit then renames this file over the target.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = QJsonDocument(secrets).toJson(QJsonDocument::Compact);
    // Flushed first: Qt 6.4's commit misses a short final write and would keep a cut-off file.
    return file.write(bytes) == bytes.size() && file.flush() && file.commit();
}

} // namespace

FileSecureStore::FileSecureStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

SecretLookup FileSecureStore::lookupNow(const QString &key) const
{
    using Status = SecretLookup::Status;
    QFile file(m_filePath);
    if (!file.exists())
        return {Status::Missing, {}};
    if (!file.open(QIODevice::ReadOnly))
        return {Status::Failed, {}};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // A file that cannot be opened or parsed is Failed, not Missing, so the caller can tell a
    // broken store from an absent secret.
    if (!document.isObject())
        return {Status::Failed, {}};
    const QJsonValue value = document.object().value(key);
    return value.isString() ? SecretLookup{Status::Found, value.toString()} : SecretLookup{Status::Missing, {}};
}

bool FileSecureStore::writeNow(const QString &key, const QString &value)
{
    QJsonObject secrets = readAll(m_filePath);
    secrets.insert(key, value);
    return writeAll(m_filePath, secrets);
}

bool FileSecureStore::removeNow(const QString &key)
{
    QJsonObject secrets = readAll(m_filePath);
    // Removing an absent key succeeds without a write, so no file is created just to hold nothing.
    if (!secrets.contains(key))
        return true;
    secrets.remove(key);
    return writeAll(m_filePath, secrets);
}

void FileSecureStore::removeFileIfEmpty()
{
    // A damaged file reads as empty too: only one that parses is known to hold nothing.
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    // An object without keys, "{}", lets the file go; "[]" or cut-off JSON leaves it in place.
    if (document.isObject() && document.object().isEmpty())
        file.remove();
}

// The time limit is unused, as the lookup has finished by the time it could be checked.
QCoro::Task<SecretLookup> FileSecureStore::doLookup(QString key, std::chrono::milliseconds)
{
    co_return lookupNow(key);
}

QCoro::Task<bool> FileSecureStore::doWrite(QString key, QString value)
{
    co_return writeNow(key, value);
}

QCoro::Task<bool> FileSecureStore::doRemove(QString key)
{
    co_return removeNow(key);
}
