#include "services/reading_record.h"

#include "platform/preferences_store.h"
#include "services/storage_keys.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// A member's mark time: any number, truncated towards zero.
std::optional<qint64> markTime(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant number = value.toVariant();
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    const double truncated = std::trunc(number.toDouble());
    // Beyond 64 bits a conversion is undefined; such a time cannot be a mark.
    if (!(std::abs(truncated) < std::ldexp(1.0, 63)))
        return std::nullopt;
    return static_cast<qint64>(truncated);
}

} // namespace

namespace ReadingRecords {

ReadingRecord decode(const QVariant &stored)
{
    // A value of another type (a sync can store one) must not block every later
    // mark: it reads as empty, so the next mark starts a fresh record.
    if (stored.isValid() && stored.typeId() != QMetaType::QString)
        return {};
    const QByteArray text = stored.isValid() ? stored.toString().toUtf8() : QByteArray("{}");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    ReadingRecord record;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<qint64> time = markTime(it.value());
        if (!time)
            return {};
        record.insert(it.key(), *time);
    }
    return record;
}

QString encode(const ReadingRecord &record)
{
    QJsonObject object;
    for (auto it = record.begin(); it != record.end(); ++it)
        object.insert(it.key(), QJsonValue(it.value()));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ReadingRecord merged(ReadingRecord ours, const ReadingRecord &theirs)
{
    for (auto it = theirs.begin(); it != theirs.end(); ++it) {
        auto mine = ours.find(it.key());
        if (mine == ours.end())
            ours.insert(it.key(), it.value());
        else
            *mine = std::max(*mine, it.value());
    }
    return ours;
}

bool isPlausibleMark(qint64 msSinceEpoch)
{
    static const qint64 first = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    static const qint64 last = QDateTime(QDate(2101, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return msSinceEpoch >= first && msSinceEpoch < last;
}

ReadingRecord plausibleMarks(const QString &text)
{
    ReadingRecord record;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<qint64> time = markTime(it.value());
        if (time && isPlausibleMark(*time))
            record.insert(it.key(), *time);
    }
    return record;
}

void installMergeRule(PreferencesStore &store)
{
    store.setMergeRule(PreferenceKeys::readMap.name, [](const QVariant &inFile, const QVariant &ours) -> QVariant {
        return encode(merged(decode(ours), decode(inFile)));
    });
}

} // namespace ReadingRecords
