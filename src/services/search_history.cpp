/*
 * Keeps the recent searches as one JSON array in the preferences, rewritten whole on each change;
 * remember() works on the list its caller passes in, not on the stored one.
 */
#include "services/search_history.h"

#include "platform/platform.h"
#include "services/storage_keys.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace SearchHistory {

QStringList recent()
{
    const std::optional<QString> stored = PreferenceKeys::searchRecent.find(Platform::current().preferences());
    QStringList recent;
    if (!stored)
        return recent;
    for (const QJsonValue &value : QJsonDocument::fromJson(stored->toUtf8()).array()) {
        // Skipped values do not count towards the limit, so valid texts further on still fill it.
        if (value.isString() && !value.toString().isEmpty() && recent.size() < kLimit)
            recent.append(value.toString());
    }
    return recent;
}

QStringList remember(QStringList recent, const QString &query)
{
    // Removing before prepending moves a repeated query to the front; with eight others stored, a
    // new one makes nine and the oldest goes.
    recent.removeAll(query);
    recent.prepend(query);
    while (recent.size() > kLimit)
        recent.removeLast();
    const QByteArray text = QJsonDocument(QJsonArray::fromStringList(recent)).toJson(QJsonDocument::Compact);
    PreferenceKeys::searchRecent.write(Platform::current().preferences(), QString::fromUtf8(text));
    return recent;
}

void clear()
{
    PreferenceKeys::searchRecent.remove(Platform::current().preferences());
}

} // namespace SearchHistory
