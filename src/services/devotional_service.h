#pragma once

#include "services/devotional_entry.h"
#include "services/lamp_entry.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

template<typename T>
class PreferenceKey;

// Stage id -> that stage's object of the stages index.
using StageIndex = QHash<QString, QJsonObject>;

// Chooses the day's devotional: on weekdays the lamps of the lamps index in turn,
// on Sundays one of seven fixed items that send the reader to meet others. Each
// sequence moves at most once per local calendar day, on that day's first request.
// The two indexes are kept for the run once they have loaded.
class DevotionalService
{
public:
    struct Today
    {
        std::optional<DevotionalEntry> entry;
        QString error; // why there is no entry: an index missing or malformed
    };
    // Today's entry by the platform clock. Sundays read no asset.
    static QCoro::Task<Today> today();

    // The sequence's index for the day of `now` (0 when count < 1, touching nothing):
    // the stored index, first moved one step on when the stored day differs.
    static int advanceDailyIndex(const PreferenceKey<qint64> &indexKey, const PreferenceKey<QString> &dateKey,
                                 int count, const QDateTime &now);
    // The day as stored beside an index: "2027-1-5", no leading zeros.
    static QString dayText(const QDate &date);
    // "第3程 · theme · 3.1"; the theme falls back on the title's part before "｜".
    static QString sourceLabel(const LampEntry &lamp, const StageIndex &stages);

    // The indexes, read once per run; nullopt (with the reason in *error) when the
    // asset is missing or malformed, in which case nothing is kept.
    static std::optional<QList<LampEntry>> loadLamps(QString *error = nullptr);
    static std::optional<StageIndex> loadStages(QString *error = nullptr);
    // Drops the kept indexes, for a change of content under a running process.
    static void forgetLoadedIndexes();

private:
    static DevotionalEntry sundayEntry(const QDateTime &now);
    static DevotionalEntry fallbackEntry();
};
