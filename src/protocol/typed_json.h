#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

// Decodes JSON text into QVariant values that keep the form each number was
// written in: a literal without fraction or exponent becomes qint64 (when it fits),
// any other number a double. Qt's own reader turns 5.0 into an integer, which
// would change the type of a synced value. Objects become QVariantMap, arrays
// QVariantList, null a QVariant holding nullptr.
class TypedJson
{
public:
    // The decoded value; none, with the reason in `error`, when `text` is not JSON.
    static std::optional<QVariant> parse(const QByteArray &text, QString *error = nullptr);
};
