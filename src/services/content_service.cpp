/*
 * Loads JSON assets and resolves asset paths through the current platform's asset source.
 * readJsonAsset does the reading, the checks and the logging; loadJsonAsset only turns its nullopt
 * into an empty object, so a failure is logged once whichever of the two is called.
 */
#include "services/content_service.h"

#include "platform/log_categories.h"
#include "platform/platform.h"
#include "services/log_categories.h"

#include <QJsonDocument>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

QCoro::Task<QJsonObject> ContentService::loadJsonAsset(QString path)
{
    co_return (co_await readJsonAsset(std::move(path))).value_or(QJsonObject{});
}

// The path is taken by value so that the coroutine frame owns it; a reference could dangle once
// the coroutine is suspended.
QCoro::Task<std::optional<QJsonObject>> ContentService::readJsonAsset(QString path)
{
    const AssetSource::Text asset = Platform::current().assets().load(path);
    if (!asset.ok) {
        qCWarning(lcContent).noquote() << u"Error loading JSON: "_s + asset.error;
        co_return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(asset.text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcContent).noquote()
            << QStringLiteral("Error loading JSON: %1: %2 at offset %3")
                   .arg(path, error.errorString())
                   .arg(error.offset);
        co_return std::nullopt;
    }
    // A text such as [1, 2] parses without error, and object() would then give an empty object,
    // indistinguishable from a file holding {}.
    if (!document.isObject()) {
        qCWarning(lcContent).noquote()
            << QStringLiteral("Error loading JSON: %1: top level is not an object").arg(path);
        co_return std::nullopt;
    }
    co_return document.object();
}

bool ContentService::hasAsset(const QString &path)
{
    return !Platform::current().assets().locate(path).isEmpty();
}

QUrl ContentService::assetUrl(const QString &path)
{
    const QUrl found = Platform::current().assets().url(path);
    if (found.isEmpty())
        qCWarning(lcAssets) << "Image asset not found:" << path;
    return found;
}
