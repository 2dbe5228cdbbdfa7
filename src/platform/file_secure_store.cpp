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
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(secrets).toJson(QJsonDocument::Compact));
    return file.commit();
}

} // namespace

FileSecureStore::FileSecureStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

std::optional<QString> FileSecureStore::readNow(const QString &key) const
{
    const QJsonValue value = readAll(m_filePath).value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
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
    if (!secrets.contains(key))
        return true;
    secrets.remove(key);
    return writeAll(m_filePath, secrets);
}

QCoro::Task<std::optional<QString>> FileSecureStore::doRead(QString key, std::chrono::milliseconds)
{
    co_return readNow(key);
}

QCoro::Task<bool> FileSecureStore::doWrite(QString key, QString value)
{
    co_return writeNow(key, value);
}

QCoro::Task<bool> FileSecureStore::doRemove(QString key)
{
    co_return removeNow(key);
}
