#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Contrast between colours as WCAG 2.1 measures it, and the colours the views derive
// from it: a text colour moved just far enough in lightness to read on its ground,
// and the better of two inks for a gradient.
class ColorContrast : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Contrast)
    QML_SINGLETON

public:
    explicit ColorContrast(QObject *parent = nullptr);

    // Relative luminance of an opaque colour, 0 (black) to 1 (white).
    static double luminance(const QColor &color);
    // `top` with its alpha laid over an opaque `ground`.
    static QColor over(const QColor &top, const QColor &ground);
    // From 1 (no contrast) to 21 (black on white); `foreground` may be translucent.
    Q_INVOKABLE static double ratio(const QColor &foreground, const QColor &background);

    // `color` itself when it reaches `minimum` on `background`; otherwise the same hue
    // and saturation, darker on a light ground or lighter on a dark one, just until it does.
    Q_INVOKABLE static QColor legible(const QColor &color, const QColor &background,
                                      double minimum = 4.5);
    // Of `dark` and `light`, the ink that reads better on both ends of a gradient.
    Q_INVOKABLE static QColor inkOn(const QColor &from, const QColor &to, const QColor &dark,
                                    const QColor &light);
};
