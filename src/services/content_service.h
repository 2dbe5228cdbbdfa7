#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

class ContentService
{
public:
    // The asset's top-level JSON object; an empty object (and one log line) when the
    // asset is missing, unreadable, not JSON or not an object. Never fails.
    static QCoro::Task<QJsonObject> loadJsonAsset(QString path);
};
