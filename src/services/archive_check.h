#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Whether a downloaded release archive may be installed: its SHA-256 is the one the
// server gave (the download is whole) and, when the program trusts release keys,
// its Ed25519ph signature verifies against one of them (the archive is ours; the
// server never holds the private key). Reads the file once, in chunks: blocking,
// meant for a worker thread.
namespace ArchiveCheck {

enum class Result { Accepted, Unreadable, DigestMismatch, Unsigned, BadSignature };

// `expectedSha256`: hexadecimal, either case, not trimmed. `signature`: base64,
// may be empty. `trustedKeys`: raw 32-byte public keys; none: the digest alone.
Result verify(const QString &filePath, const QString &expectedSha256, const QString &signature,
              const QList<QByteArray> &trustedKeys);

// For the log: why an archive was refused.
const char *describe(Result result);

} // namespace ArchiveCheck
