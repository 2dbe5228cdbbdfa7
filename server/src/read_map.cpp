/*
 * Turns reading records into JSON text and back, and joins two of them.
 */
#include "read_map.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ReadMaps {

std::optional<ReadMap> parse(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    ReadMap map;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isDouble())
            return std::nullopt;
        // toInteger() returns its argument when the number has a fraction, so 12.7 becomes 12.
        map.insert(it.key(), it.value().toInteger(qint64(it.value().toDouble())));
    }
    return map;
}

QString encode(const ReadMap &map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ReadMap merged(const ReadMap &a, const ReadMap &b)
{
    ReadMap result = a;
    // A section missing from a falls back to b's own time, not 0, so even a negative time
    // survives. With x at 5 in a, and x at 3 and y at 7 in b, the result holds 5 and 7.
    for (auto it = b.begin(); it != b.end(); ++it)
        result[it.key()] = std::max(result.value(it.key(), it.value()), it.value());
    return result;
}

} // namespace ReadMaps
