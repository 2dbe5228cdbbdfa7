#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Handbook images for the views, found where the platform finds every asset:
// beside the program first, then in the built-in copy.
class AssetUrls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AssetUrls(QObject *parent = nullptr);

    // "assets/images/logo_walker.png" -> a URL an Image can load; empty when missing.
    Q_INVOKABLE QUrl url(const QString &relativePath) const;
};
