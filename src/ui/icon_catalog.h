#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Icon names to glyphs of the bundled Material Design Icons font, so views name
// icons ("book-open-variant") instead of code points.
class IconCatalog : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Icons)
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    explicit IconCatalog(QObject *parent = nullptr);

    // Registers the icon font with the application; call once at start.
    static QString loadFont();

    QString fontFamily() const;
    // The glyph for a name, or an empty text for an unknown name.
    Q_INVOKABLE QString glyph(const QString &name) const;
    // A drawn icon that the font lacks ("home-outline"), as a resource URL; empty otherwise.
    Q_INVOKABLE QString drawnIcon(const QString &name) const;

    static const QHash<QString, QString> &glyphs();
};
