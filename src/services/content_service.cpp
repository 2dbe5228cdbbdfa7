#include "services/content_service.h"

#include "platform/platform.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcContent, "solvane.content")

QCoro::Task<QJsonObject> ContentService::loadJsonAsset(QString path)
{
    const AssetSource::Text asset = Platform::current().assets().load(path);
    if (!asset.ok) {
        qCWarning(lcContent).noquote() << "Error loading JSON: " + asset.error;
        co_return QJsonObject{};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(asset.text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcContent).noquote()
            << QStringLiteral("Error loading JSON: %1: %2 at offset %3")
                   .arg(path, error.errorString())
                   .arg(error.offset);
        co_return QJsonObject{};
    }
    if (!document.isObject()) {
        qCWarning(lcContent).noquote()
            << QStringLiteral("Error loading JSON: %1: top level is not an object").arg(path);
        co_return QJsonObject{};
    }
    co_return document.object();
}
