#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Reading request bodies; every refusal comes with a message for the client that
// names the member.
namespace JsonInput {

std::optional<QJsonObject> object(const QByteArray &body, QString *error);

// The one rule for every text the server takes in. Valid Unicode (the body's bytes
// are checked as UTF-8 when it is parsed; a lone surrogate can still come from a
// \u escape), no NUL, at most maxLength characters; a name (a key, an id) is also
// not empty and holds no control character at all, while prose (a reflection, a
// prayer) keeps its line breaks and tabs.
enum class TextKind { Name, Prose };
// Why `text` breaks the rule, worded to follow the text's name; nothing when it keeps it.
std::optional<QString> textFault(const QString &text, int maxLength, TextKind kind);
// The same for every string inside `value` (an array's items included).
std::optional<QString> valueFault(const QJsonValue &value, int maxLength);

// A string member `name` that keeps the rule for names; the error names the member.
std::optional<QString> text(const QJsonObject &object, const QString &name, int maxLength, QString *error);

} // namespace JsonInput
