/*
 * Makes, stores and loads the secret behind the device hashes, and computes those hashes. Loading
 * creates the file if it is absent and then reads it back in either case, so a process that lost
 * the race to create it uses the winner's key.
 */
#include "device_key.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int secretBytes = 32;

QByteArray randomSecret()
{
    // 32 bytes are filled as 8 words of 4 bytes from the system's secure generator.
    std::array<quint32, secretBytes / 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.data()), secretBytes);
}

// Written whole under a temporary name, then linked into place: a crash leaves no half key,
// and of two processes starting at once the second finds the first one's key.
bool createKeyFile(const QString &path, QString *error)
{
    const QByteArray text = randomSecret().toHex() + '\n';
    const QByteArray temporary = QFile::encodeName(path + QStringLiteral(".new-%1").arg(::getpid()));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The data is synced before the link is made, so the final name cannot point to unwritten
    // content after a crash.
    bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    // Unlike a rename, link() does not replace an existing file; EEXIST means another process has
    // put its key there, which counts as success.
    ok = ok && (::link(temporary.constData(), QFile::encodeName(path).constData()) == 0 || errno == EEXIST);
    if (!ok)
        *error = QStringLiteral("cannot create the device key %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    ::unlink(temporary.constData());
    return ok;
}

} // namespace

DeviceKey DeviceKey::random()
{
    return DeviceKey(randomSecret());
}

std::optional<DeviceKey> DeviceKey::loadOrCreate(const QString &path, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(path) && !createKeyFile(path, error))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the device key %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray text = file.read(4 * secretBytes).trimmed();
    const QByteArray secret = QByteArray::fromHex(text);
    // fromHex() skips characters that are not hexadecimal, so encoding the result again and
    // comparing exposes stray ones.
    if (secret.size() != secretBytes || secret.toHex() != text.toLower()) {
        *error = QStringLiteral("the device key %1 is damaged: it must hold %2 hexadecimal digits").arg(path).arg(2 * secretBytes);
        return std::nullopt;
    }
    return DeviceKey(secret);
}

QString DeviceKey::hash(const QString &deviceId) const
{
    // The same identity and key must give the same 64 digits, because devices are looked up by
    // this value.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(deviceId.toUtf8(), m_secret, QCryptographicHash::Sha256).toHex());
}

QString DeviceKey::fingerprint() const
{
    // Stored in the database and compared at start, so changing this text or length would make
    // existing databases reject their own key.
    return hash(QStringLiteral("solvane device key fingerprint")).left(16);
}
