/*
 * Flattens translucent colours, converts their channels to linear light and compares the
 * luminances. legible() and inkOn() both choose their colours by the resulting ratio.
 */
#include "color_contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve, which is a straight line near black and a power above it: 0.5 becomes
// about 0.214.
double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The weaker end decides: an ink with 12 on one end and 2 on the other counts as 2.
double worstRatio(const QColor &ink, const QColor &from, const QColor &to)
{
    return std::min(ColorContrast::ratio(ink, from), ColorContrast::ratio(ink, to));
}

} // namespace

ColorContrast::ColorContrast(QObject *parent)
    : QObject(parent)
{
}

double ColorContrast::luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor ColorContrast::over(const QColor &top, const QColor &ground)
{
    const QColor a = top.toRgb();
    const QColor b = ground.toRgb();
    const double alpha = a.alphaF();
    return QColor::fromRgbF(float(a.redF() * alpha + b.redF() * (1 - alpha)),
                            float(a.greenF() * alpha + b.greenF() * (1 - alpha)),
                            float(a.blueF() * alpha + b.blueF() * (1 - alpha)));
}

double ColorContrast::ratio(const QColor &foreground, const QColor &background)
{
    // A translucent background is laid over white first, so both luminances come from opaque
    // colours.
    const QColor ground = over(background, Qt::white);
    const double a = luminance(over(foreground, ground));
    const double b = luminance(ground);
    // The 0.05 keeps black from dividing by zero and makes black on white 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ColorContrast::legible(const QColor &color, const QColor &background, double minimum)
{
    if (ratio(color, background) >= minimum)
        return color;
    const QColor ground = over(background, Qt::white);
    const QColor hsl = over(color, ground).toHsl();
    // Dark text on a light ground, light text on a dark one: whichever way has more room.
    const bool darken = ratio(Qt::black, ground) >= ratio(Qt::white, ground);
    QColor candidate = hsl;
    for (int step = 1; step <= 100; ++step) {
        // Each step counts from the starting lightness, so 100 steps reach black or white; if even
        // that misses the minimum, the last candidate is returned.
        const double lightness = hsl.lightnessF() + (darken ? -0.01 : 0.01) * step;
        candidate = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(),
                                     float(std::clamp(lightness, 0.0, 1.0)));
        if (ratio(candidate, ground) >= minimum)
            break;
    }
    return candidate.toRgb();
}

QColor ColorContrast::inkOn(const QColor &from, const QColor &to, const QColor &dark, const QColor &light)
{
    return worstRatio(dark, from, to) >= worstRatio(light, from, to) ? dark : light;
}
