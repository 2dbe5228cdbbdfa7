#include "tokens.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace Tokens {

QString generate()
{
    std::array<quint32, 8> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char *>(words.data()), sizeof words);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString digest(const QString &token)
{
    // The token is already 256 random bits, so a plain digest cannot be guessed backwards.
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace Tokens
