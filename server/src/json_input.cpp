/*
 * Checks request bodies and their string members; a refusal is an empty optional with a message in
 * *error, which is left alone on success. object() parses the raw body, and text() then takes one
 * member from the result, leaving the character rules to isPlainText().
 */
#include "json_input.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace JsonInput {

std::optional<QJsonObject> object(const std::string &body, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &parseError);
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

// The length counts UTF-16 units, so an emoji outside the basic plane uses two of maxLength. Line
// breaks and tabs are control characters and are refused too.
bool isPlainText(const QString &text, int maxLength)
{
    // A lone surrogate (from a \u escape) would be stored changed: refused like control characters.
    return !text.isEmpty() && text.size() <= maxLength && text.isValidUtf16()
        && std::none_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

std::optional<QString> text(const QJsonObject &object, const QString &name, int maxLength, QString *error)
{
    const QJsonValue value = object.value(name);
    // A missing member is an undefined value, not a string, so it is refused like one of the wrong
    // type.
    if (!value.isString() || !isPlainText(value.toString(), maxLength)) {
        *error = QStringLiteral("\"%1\" must be a non-empty string of at most %2 characters").arg(name).arg(maxLength);
        return std::nullopt;
    }
    return value.toString();
}

} // namespace JsonInput
