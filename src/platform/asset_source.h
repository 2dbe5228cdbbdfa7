#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

// Read-only handbook assets by relative path ("assets/data/index.json").
// Looks in each root in turn: the folder beside the program first, then the copy
// compiled into the program, so a salon can replace the sample handbook.
// Loaded texts are kept by path for the run.
class AssetSource
{
public:
    struct Text
    {
        bool ok = false;
        QString text;
        QString error;
    };

    explicit AssetSource(QStringList roots);

    Text load(const QString &relativePath);
    // Where the asset lies (file path or ":/..." resource path); empty when nowhere.
    QString locate(const QString &relativePath) const;
    // The asset as a URL a view can load (file:// or qrc:); empty when nowhere.
    QUrl url(const QString &relativePath) const;

    QStringList roots() const { return m_roots; }

private:
    QStringList m_roots;
    QHash<QString, QString> m_texts;
};
