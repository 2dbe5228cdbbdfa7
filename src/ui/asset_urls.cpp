#include "ui/asset_urls.h"

#include "platform/platform.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAssetUrls, "solvane.assets")

AssetUrls::AssetUrls(QObject *parent)
    : QObject(parent)
{
}

QUrl AssetUrls::url(const QString &relativePath) const
{
    const QUrl found = Platform::current().assets().url(relativePath);
    if (found.isEmpty())
        qCWarning(lcAssetUrls) << "Image asset not found:" << relativePath;
    return found;
}
