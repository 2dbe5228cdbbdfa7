/*
 * Turns a request body into a JSON object and tests the texts in it, giving either the value or a
 * message that says why not. A body goes through object first; text then takes one member by name
 * and puts it through textFault, and valueFault applies that test to a string or an array's items.
 * On refusal object and text write to error without a null check, so a caller must pass a real
 * pointer.
 */
#include "protocol/json_input.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace JsonInput {

std::optional<QJsonObject> object(const QByteArray &body, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::IllegalUTF8String) {
        *error = QStringLiteral("the body is not valid UTF-8 (at offset %1)").arg(parseError.offset);
        return std::nullopt;
    }
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("the body is not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("the body must be a JSON object");
        return std::nullopt;
    }
    return doc.object();
}

std::optional<QString> textFault(const QString &text, int maxLength, TextKind kind)
{
    if (kind == TextKind::Name && text.isEmpty())
        return QStringLiteral("must not be empty");
    // The size counts UTF-16 units, so an emoji outside the basic plane counts twice: 33 of them
    // make 66 and break a limit of 64.
    if (text.size() > maxLength)
        return QStringLiteral("must be at most %1 characters long").arg(maxLength);
    // Stored, a lone surrogate would come back changed (or not at all) from the database.
    if (!text.isValidUtf16())
        return QStringLiteral("holds a lone surrogate, which is not valid Unicode");
    // Tested apart from the other control characters because prose may hold those, but never this
    // one.
    if (text.contains(QChar::Null))
        return QStringLiteral("holds a NUL character");
    const bool control = std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (kind == TextKind::Name && control)
        return QStringLiteral("holds a control character");
    return std::nullopt;
}

std::optional<QString> valueFault(const QJsonValue &value, int maxLength)
{
    if (value.isString())
        return textFault(value.toString(), maxLength, TextKind::Prose);
    // A number or boolean gives an empty array here, so the loop finds no fault in it.
    const QJsonArray items = value.toArray();
    for (const QJsonValue &item : items) {
        if (auto fault = valueFault(item, maxLength))
            return fault;
    }
    return std::nullopt;
}

std::optional<QString> text(const QJsonObject &object, const QString &name, int maxLength, QString *error)
{
    const QJsonValue value = object.value(name);
    // An absent member reads as undefined and is refused here too.
    if (!value.isString()) {
        *error = QStringLiteral("\"%1\" must be a non-empty string of at most %2 characters").arg(name).arg(maxLength);
        return std::nullopt;
    }
    if (const auto fault = textFault(value.toString(), maxLength, TextKind::Name)) {
        *error = QStringLiteral("\"%1\" %2").arg(name, *fault);
        return std::nullopt;
    }
    return value.toString();
}

} // namespace JsonInput
