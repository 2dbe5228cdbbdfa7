#pragma once

// A content folder as the program reads it: data/index.json, the stage files its
// entries name, and the other assets beside them.

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct JsonFile
{
    bool exists = false;
    QJsonDocument document; // null when missing or invalid
    QString error;          // why it could not be read, empty when it could
};

// Reads and decodes a JSON file; a missing file is no error of its own.
JsonFile readJsonFile(const QString &path);

struct StageSource
{
    qsizetype position = 0; // 0-based, in index.json's "stages"
    QString stageId;        // the entry's id, or its two-digit position
    QJsonObject entry;
    QString path;           // the stage file, by the program's path rule
    std::optional<QJsonObject> file;
    QString error;
};

struct ContentDir
{
    QString root; // the folder holding data/ and images/
    QString indexPath;
    std::optional<QJsonObject> index;
    QString indexError;
    QList<StageSource> stages; // the entries of index.json that are objects, in order

    QString pathOf(const QString &relative) const; // relative to root
};

// Accepts the assets folder itself or its data folder.
ContentDir loadContentDir(const QString &dir);
