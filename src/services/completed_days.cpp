/*
 * Keeps a set of dates as a JSON array of ISO date strings under one preference key. Nothing is
 * cached: each function starts from the stored text. withDay only builds the new text, and storing
 * it is left to the caller.
 */
#include "services/completed_days.h"

#include "platform/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace CompletedDays {

QList<QDate> read(const PreferencesStore &store)
{
    QList<QDate> days;
    const QJsonArray stored = QJsonDocument::fromJson(store.string(kKey).value_or(QString()).toUtf8()).array();
    for (const QJsonValue &value : stored) {
        // An element that is not a string becomes an empty text and so an invalid date; it is
        // dropped without losing its neighbours.
        const QDate day = QDate::fromString(value.toString(), Qt::ISODate);
        if (day.isValid())
            days.append(day);
    }
    // std::unique removes only adjacent equals, so the sort has to come first.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

QString withDay(const PreferencesStore &store, QDate day)
{
    QList<QDate> days = read(store);
    if (day.isValid() && !days.contains(day)) {
        days.append(day);
        std::sort(days.begin(), days.end());
    }
    QJsonArray array;
    for (const QDate &each : days)
        array.append(each.toString(Qt::ISODate));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

qsizetype count(const PreferencesStore &store)
{
    return read(store).size();
}

} // namespace CompletedDays
