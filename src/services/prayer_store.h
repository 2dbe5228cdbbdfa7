#pragma once

#include <QList>
#include <QString>

#include <optional>

struct Prayer
{
    QString id; // the millisecond time it was added
    QString title;
    QString content;
    QString category;
    QString status; // "active" while still prayed for, "answered"
    QString date;   // "yyyy-MM-dd"

    bool isActive() const;
    friend bool operator==(const Prayer &, const Prayer &) = default;
};

// The reader's prayer list, newest first, kept in the preferences as one JSON
// array of objects (members id, title, content, category, status, date) so that
// a prayer typed in is there the next time; log-out clears it with everything
// else. Three samples stand in for a list never stored or unreadable.
namespace PrayerStore {

QList<Prayer> samples();
QList<Prayer> all();
// Adds an active prayer dated today at the top of the stored list (whatever else
// its entries hold is kept). Nothing for an empty title or a failed write.
std::optional<Prayer> add(const QString &title, const QString &content);

} // namespace PrayerStore
