/*
 * Makes the key pair for releases and signs archives with its secret half through libsodium.
 * generate() writes the pair to two new files, and Signer::load() reads the secret one back and
 * starts the signing state. add() feeds that state and finish() closes it, while signFile() does
 * both for a whole file. A Signer is good for one signature, since its state is not started again.
 * Failures are thrown as PublishError by fail().
 */
#include "release_signing.h"

#include "release_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString privateKeyName = QStringLiteral("solvane-release.key");
const QString publicKeyName = QStringLiteral("solvane-release.pub");

[[noreturn]] void fail(const QString &message)
{
    throw PublishError(message.toStdString());
}

void ensureSodium()
{
    // Returns 1 when the library is already initialised, so repeated calls are fine and only a
    // negative result is a failure.
    if (sodium_init() < 0)
        fail(QStringLiteral("the cryptography library cannot start"));
}

QString base64(const unsigned char *bytes, size_t size)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size)).toBase64());
}

// Created new, never over an existing file; owner-only from the first byte when asked.
void writeNewFile(const QString &path, const QByteArray &content, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions))
        fail(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
    // write() may only fill Qt's buffer; flush() brings out an error such as a full disk while it
    // can still be reported.
    if (file.write(content) != content.size() || !file.flush())
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace

namespace ReleaseSigning {

KeyFiles generate(const QString &dir)
{
    ensureSodium();
    const KeyFiles files{QDir(dir).filePath(privateKeyName), QDir(dir).filePath(publicKeyName), {}};
    // One of the two files is enough to refuse, as a fresh partner would not match the one left
    // there.
    if (QFileInfo::exists(files.privateKey) || QFileInfo::exists(files.publicKey))
        fail(QStringLiteral("%1 already holds a release key; move it away first").arg(dir));
    if (!QDir().mkpath(dir))
        fail(QStringLiteral("cannot create %1").arg(dir));
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
    crypto_sign_keypair(publicKey.data(), secretKey.data());
    QByteArray secretText = QByteArray(reinterpret_cast<const char *>(secretKey.data()), secretKey.size()).toBase64() + '\n';
    // Not memset(), which a compiler may drop when the memory is not read again.
    sodium_memzero(secretKey.data(), secretKey.size());
    const QString publicText = base64(publicKey.data(), publicKey.size());
    try {
        writeNewFile(files.privateKey, secretText, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        sodium_memzero(secretText.data(), size_t(secretText.size()));
        writeNewFile(files.publicKey, publicText.toLatin1() + '\n',
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    } catch (...) {
        // The wipe above is skipped when writing the private key throws, so it is repeated here.
        sodium_memzero(secretText.data(), size_t(secretText.size()));
        QFile::remove(files.privateKey);
        throw;
    }
    return {files.privateKey, files.publicKey, publicText};
}

QString readSignature(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read the signature %1: %2").arg(path, file.errorString()));
    const QByteArray text = file.read(1024).trimmed();
    // Stray characters make the strict decoder return an empty array, so this one test refuses
    // both bad base64 and a wrong length. A signature is 64 bytes, or 88 characters of base64.
    if (QByteArray::fromBase64(text, QByteArray::AbortOnBase64DecodingErrors).size() != crypto_sign_BYTES)
        fail(QStringLiteral("%1 is not a release signature").arg(path));
    return QString::fromLatin1(text);
}

Signer Signer::load(const QString &path)
{
    ensureSodium();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read the signing key %1: %2").arg(path, file.errorString()));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    // One of these bits is enough to refuse, and the test comes before any of the key is read.
    if (file.permissions() & others)
        fail(QStringLiteral("the signing key %1 may be read by others; make it owner-only (chmod 600)").arg(path));
    QByteArray text = file.read(1024).trimmed();
    QByteArray secret = QByteArray::fromBase64(text, QByteArray::AbortOnBase64DecodingErrors);
    sodium_memzero(text.data(), size_t(text.size()));
    Signer signer;
    // The result is kept so that the decoded key is wiped on the failing path too, before fail()
    // throws.
    const bool valid = secret.size() == qsizetype(signer.m_secret.size());
    if (valid)
        std::copy(secret.cbegin(), secret.cend(), signer.m_secret.begin());
    sodium_memzero(secret.data(), size_t(secret.size()));
    if (!valid)
        fail(QStringLiteral("%1 is not a release signing key").arg(path));
    crypto_sign_init(&signer.m_state);
    return signer;
}

Signer::~Signer()
{
    sodium_memzero(m_secret.data(), m_secret.size());
}

// The running state moves along with the key, so a signer can be moved between two calls of add().
// The source is left with a zeroed key and must not sign any more.
Signer::Signer(Signer &&other) noexcept : m_secret(other.m_secret), m_state(other.m_state)
{
    sodium_memzero(other.m_secret.data(), other.m_secret.size());
}

void Signer::add(const QByteArray &chunk)
{
    crypto_sign_update(&m_state, reinterpret_cast<const unsigned char *>(chunk.constData()),
                       static_cast<unsigned long long>(chunk.size()));
}

QString Signer::finish()
{
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    // The null is the optional length output, not needed because the signature's size is fixed.
    crypto_sign_final_create(&m_state, signature.data(), nullptr, m_secret.data());
    return base64(signature.data(), signature.size());
}

// Bytes passed to add() beforehand would count as part of the signature, so this expects a newly
// loaded signer.
QString Signer::signFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QByteArray chunk;
    // Reads blocks of 1 MiB. An empty block means the end or an error alike, so the error is
    // checked after the loop; otherwise a failed read would give a signature over part of the
    // file.
    while (!(chunk = file.read(1 << 20)).isEmpty())
        add(chunk);
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("reading %1 failed: %2").arg(path, file.errorString()));
    return finish();
}

// Takes the last 32 of the 64 bytes, the same public key that generate() returned. It works after
// finish() too, which leaves the secret in place.
QString Signer::publicKeyBase64() const
{
    // libsodium's secret key is the seed followed by the public key.
    return base64(m_secret.data() + crypto_sign_SEEDBYTES, crypto_sign_PUBLICKEYBYTES);
}

} // namespace ReleaseSigning
