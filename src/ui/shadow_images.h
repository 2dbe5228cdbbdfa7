#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Soft shadows as nine-patch images: one small picture of a blurred rounded corner per
// colour, radius and blur, drawn once and shared by every card that casts that shadow
// (a BorderImage stretches it), instead of an offscreen blur per card.
class ShadowImages : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Shadows)
    QML_SINGLETON

public:
    explicit ShadowImages(QObject *parent = nullptr);

    // The nine-patch for a rounded rectangle of `radius` casting a shadow of `color`
    // blurred over `blur` pixels, as an image URL (of the "shadow" image provider,
    // which the first call gives the engine).
    Q_INVOKABLE QUrl source(const QColor &color, qreal radius, qreal blur);
    // How far the shadow reaches beyond the rectangle on every side.
    Q_INVOKABLE static int reach(qreal blur);
    // The nine-patch's border: the reach plus the corner, on every side.
    Q_INVOKABLE static int border(qreal radius, qreal blur);

    static QImage render(const QColor &color, int radius, int blur);
};
