/*
 * Writes a removal time as a one-field JSON object and reads back only text of that form.
 */
#include "services/removal_marker.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace RemovalMarker {

QString encode(qint64 removedAt)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{u"removed"_s, removedAt}}).toJson(QJsonDocument::Compact));
}

std::optional<qint64> decode(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(stored.toString().toUtf8()).object();
    const QJsonValue removed = object.value(u"removed"_s);
    // toInteger() gives 0 for a fraction, so 1.5 is compared with 0 and rejected, while a whole
    // number equals itself.
    if (!removed.isDouble() || removed.toDouble() != double(removed.toInteger()))
        return std::nullopt;
    return removed.toInteger();
}

} // namespace RemovalMarker
