/*
 * Gives QML views asset URLs by passing each path to ContentService.
 */
#include "ui/asset_urls.h"

#include "services/content_service.h"

AssetUrls::AssetUrls(QObject *parent)
    : QObject(parent)
{
}

QUrl AssetUrls::url(const QString &relativePath) const
{
    return ContentService::assetUrl(relativePath);
}
