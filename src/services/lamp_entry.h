#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// One lamp of the lamps index: a verse from a 路上的灯 passage and its
// interpretation. A member missing from the index is the empty text.
struct LampEntry
{
    QString stage;   // stage id as written in the index, normally "stage_03"
    QString section; // section id within that stage, shown as written
    QString ref;     // Bible reference
    QString text;    // the verse
    QString interp;  // interpretation; may be empty

    // Each member must be a string, null or absent; otherwise nullopt, with the
    // offending member named in *error.
    static std::optional<LampEntry> fromJson(const QJsonObject &object, QString *error = nullptr);

    friend bool operator==(const LampEntry &, const LampEntry &) = default;
};
