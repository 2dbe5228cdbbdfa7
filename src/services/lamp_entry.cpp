/*
 * Turns one JSON object into a LampEntry by walking a table that pairs each member name with the
 * field it fills, so a new text member needs its own row there.
 */
#include "services/lamp_entry.h"

#include <QJsonValue>

std::optional<LampEntry> LampEntry::fromJson(const QJsonObject &object, QString *error)
{
    LampEntry lamp;
    const std::pair<QLatin1String, QString *> members[] = {
        {QLatin1String("stage"), &lamp.stage},   {QLatin1String("section"), &lamp.section},
        {QLatin1String("ref"), &lamp.ref},       {QLatin1String("text"), &lamp.text},
        {QLatin1String("interp"), &lamp.interp},
    };
    // The first member of a wrong type ends the walk, so the error names one member even if
    // several are wrong.
    for (const auto &[key, field] : members) {
        const QJsonValue value = object.value(key);
        if (value.isString()) {
            *field = value.toString();
        } else if (!value.isNull() && !value.isUndefined()) {
            if (error)
                *error = QStringLiteral("member \"%1\" is not a string").arg(key);
            return std::nullopt;
        }
    }
    return lamp;
}
