/*
 * Settles what remains when an incoming entry meets a stored one, and turns entry values into JSON
 * text and back for the database.
 */
#include "sync_entry.h"

#include "read_map.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace SyncEntries {

bool isSyncedKey(const QString &key)
{
    return key.startsWith(QLatin1String("read_map")) || key.startsWith(QLatin1String("bookmark"))
        || key.startsWith(QLatin1String("settings")) || key.startsWith(QLatin1String("journal"))
        || key.startsWith(QLatin1String("answer.")) || key.startsWith(QLatin1String("prayer."));
}

SyncEntry merged(const std::optional<SyncEntry> &stored, const SyncEntry &incoming)
{
    if (!stored)
        return incoming;
    if (incoming.key == readMapKey) {
        // Text that does not parse counts as an empty record, so the marks of the other side
        // survive the merge.
        const ReadMap theirs = ReadMaps::parse(incoming.value.toString()).value_or(ReadMap{});
        const ReadMap ours = ReadMaps::parse(stored->value.toString()).value_or(ReadMap{});
        return {readMapKey, ReadMaps::encode(ReadMaps::merged(ours, theirs)),
                std::max(stored->updatedAtMs, incoming.updatedAtMs)};
    }
    // On equal times the stored entry stays, so sending the same entry again changes nothing.
    return incoming.updatedAtMs > stored->updatedAtMs ? incoming : *stored;
}

QString valueText(const QJsonValue &value)
{
    // QJsonDocument writes only arrays and objects: wrap the value and cut the brackets.
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QJsonValue valueFromText(const QString &text)
{
    // The brackets are put back before parsing: true becomes [true], whose element 0 is the value.
    // Text that is not JSON gives an undefined value.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + ']');
    return doc.array().at(0);
}

} // namespace SyncEntries
