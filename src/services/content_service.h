#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// The handbook's files, wherever the platform finds them (beside the program,
// else the built-in copy). Paths come from AssetPaths.
class ContentService
{
public:
    // The asset's top-level JSON object; an empty object (and one log line) when the
    // asset is missing, unreadable, not JSON or not an object. Never fails.
    static QCoro::Task<QJsonObject> loadJsonAsset(QString path);
    // The same, for a page that tells "missing or broken" (nullopt, with the same
    // log line) from a file that is there and empty.
    static QCoro::Task<std::optional<QJsonObject>> readJsonAsset(QString path);

    static bool hasAsset(const QString &path);
    // The image as a URL a view can load (file:// or qrc:); empty, and one log line, when missing.
    static QUrl assetUrl(const QString &path);
};
