#pragma once

#include <QString>

// Login tokens: 256 random bits, handed to the device once and kept only as a digest.
namespace Tokens {

QString generate();
QString digest(const QString &token);

constexpr qint64 lifetimeMs = 30LL * 24 * 60 * 60 * 1000;

} // namespace Tokens
