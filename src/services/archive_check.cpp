/*
 * Decides whether a downloaded file matches its expected SHA-256 and, when keys are given, a
 * signature by one of them. One pass over the file feeds both the digest and the signature state,
 * so both judge the same bytes. The checks run from cheap to costly: signature form, readability,
 * digest, then the keys in turn.
 */
#include "services/archive_check.h"

#include <QCryptographicHash>
#include <QFile>
#include <sodium.h>

#include <optional>

namespace {

// 1 << 20 is 1048576 bytes, which bounds the memory used however large the file is.
constexpr qint64 kChunkBytes = 1 << 20;

std::optional<QByteArray> decodeSignature(const QString &signature)
{
    // Without the abort option, invalid characters would be skipped and a damaged signature could
    // still decode to something.
    const QByteArray bytes = QByteArray::fromBase64(signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (bytes.size() != crypto_sign_BYTES)
        return std::nullopt;
    return bytes;
}

} // namespace

namespace ArchiveCheck {

Result verify(const QString &filePath, const QString &expectedSha256, const QString &signature,
              const QList<QByteArray> &trustedKeys)
{
    const bool signatureWanted = !trustedKeys.isEmpty();
    const std::optional<QByteArray> signatureBytes = decodeSignature(signature);
    // A missing or malformed signature is refused before the file is opened, but only when there
    // are keys to check it against.
    if (signatureWanted && (!signatureBytes || sodium_init() < 0))
        return Result::Unsigned;

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return Result::Unreadable;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    crypto_sign_state prehash;
    crypto_sign_init(&prehash);
    QByteArray chunk;
    // An empty chunk means either the end of the file or a failed read; the error test after the
    // loop tells them apart.
    while (!(chunk = file.read(kChunkBytes)).isEmpty()) {
        digest.addData(chunk);
        if (signatureWanted)
            crypto_sign_update(&prehash, reinterpret_cast<const unsigned char *>(chunk.constData()),
                               static_cast<unsigned long long>(chunk.size()));
    }
    if (file.error() != QFileDevice::NoError)
        return Result::Unreadable;
    // An empty expected digest counts as a mismatch, not as a check left out. toHex writes lower
    // case, so the expected text is lowered to match.
    if (expectedSha256.isEmpty() || QString::fromLatin1(digest.result().toHex()) != expectedSha256.toLower())
        return Result::DigestMismatch;
    if (!signatureWanted)
        return Result::Accepted;
    for (const QByteArray &key : trustedKeys) {
        crypto_sign_state state = prehash; // finishing consumes the state; each key checks the same bytes
        // The length is tested first because the verify call reads a fixed number of key bytes. A
        // key of another length is passed over and the next one is tried.
        if (key.size() == crypto_sign_PUBLICKEYBYTES
            && crypto_sign_final_verify(&state, reinterpret_cast<const unsigned char *>(signatureBytes->constData()),
                                        reinterpret_cast<const unsigned char *>(key.constData()))
                   == 0)
            return Result::Accepted;
    }
    return Result::BadSignature;
}

const char *describe(Result result)
{
    // With no default case, a compiler can warn when a new result has no text here.
    switch (result) {
    case Result::Accepted:
        return "accepted";
    case Result::Unreadable:
        return "the file cannot be read";
    case Result::DigestMismatch:
        return "the SHA-256 differs from the server's";
    case Result::Unsigned:
        return "no valid signature while this build trusts release keys";
    case Result::BadSignature:
        return "the signature does not verify against a trusted key";
    }
    return "";
}

} // namespace ArchiveCheck
