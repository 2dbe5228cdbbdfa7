/*
 * Converts change times between epoch milliseconds and UTC text, matching the text's shape before
 * checking its date and time.
 */
#include "protocol/wire_time.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace WireTime {

QString write(qint64 msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC).toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s);
}

std::optional<qint64> read(const QJsonValue &value)
{
    thread_local const QRegularExpression form(u"^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}:\\d{2}:\\d{2})(?:\\.(\\d{1,9}))?Z?$"_s);
    const auto match = form.match(value.toString());
    if (!value.isString() || !match.hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(match.captured(1), Qt::ISODate);
    const QTime time = QTime::fromString(match.captured(2), Qt::ISODate);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // Padding and cutting to three digits gives milliseconds: "5" becomes "500", "123456789"
    // becomes "123", and a missing fraction becomes "000", so 0.
    const qint64 millis = match.captured(3).leftJustified(3, u'0').left(3).toLongLong();
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() + millis;
}

} // namespace WireTime
