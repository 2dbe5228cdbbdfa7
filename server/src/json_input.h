#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <string>

// Reading request bodies; every refusal comes with a message for the client.
namespace JsonInput {

std::optional<QJsonObject> object(const std::string &body, QString *error);

// A non-empty string member of at most maxLength characters, valid Unicode without control characters.
std::optional<QString> text(const QJsonObject &object, const QString &name, int maxLength, QString *error);

bool isPlainText(const QString &text, int maxLength);

} // namespace JsonInput
