/*
 * Makes blurred rounded-rectangle shadows available to QML as images. source() encodes colour,
 * radius and blur in a URL and registers the provider on the engine; when the engine loads that
 * URL, the provider decodes it and calls render(). reach() and border() give the margins of the
 * resulting image. They share sigmaFor() with the blur itself, so layout and pixels agree.
 */
#include "shadow_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

const QString kProvider = QStringLiteral("shadow");

// The same softness as a Gaussian drop shadow whose blur radius is `blur`.
double sigmaFor(int blur)
{
    // The floor keeps the kernel from dividing by zero at blur 0. Blur 24 gives sigma 8.
    return std::max(0.5, blur / 3.0);
}

std::vector<float> gaussianKernel(double sigma, int half)
{
    std::vector<float> kernel(size_t(2 * half + 1));
    float sum = 0;
    for (int i = -half; i <= half; ++i) {
        kernel[size_t(i + half)] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[size_t(i + half)];
    }
    // Weights summing to 1 leave areas far inside the shape at full strength.
    for (float &weight : kernel)
        weight /= sum;
    return kernel;
}

// One pass of a separable blur over an alpha mask, along rows or columns.
std::vector<float> blurPass(const std::vector<float> &mask, int width, int height,
                            const std::vector<float> &kernel, bool alongRows)
{
    const int half = int(kernel.size() / 2);
    std::vector<float> out(mask.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -half; k <= half; ++k) {
                const int sx = alongRows ? x + k : x;
                const int sy = alongRows ? y : y + k;
                // Samples outside the mask count as transparent.
                if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                    sum += mask[size_t(sy * width + sx)] * kernel[size_t(k + half)];
            }
            out[size_t(y * width + x)] = sum;
        }
    }
    return out;
}

class ShadowProvider : public QQuickImageProvider
{
public:
    ShadowProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    // id: "AARRGGBB/radius/blur"
    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        // A missing or unreadable part becomes 0, and so a transparent colour, a square corner or
        // the smallest blur.
        const QStringList parts = id.split(u'/');
        const QColor color = QColor::fromRgba(parts.value(0).toUInt(nullptr, 16));
        const int radius = std::clamp(parts.value(1).toInt(), 0, 200);
        const int blur = std::clamp(parts.value(2).toInt(), 0, 200);
        const QImage image = ShadowImages::render(color, radius, blur);
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

ShadowImages::ShadowImages(QObject *parent)
    : QObject(parent)
{
}

QUrl ShadowImages::source(const QColor &color, qreal radius, qreal blur)
{
    QQmlEngine *engine = qmlEngine(this);
    // Registered once per engine, which takes ownership of the provider. An object without an
    // engine still gets its URL.
    if (engine && !engine->imageProvider(kProvider))
        engine->addImageProvider(kProvider, new ShadowProvider);
    radius = std::max<qreal>(0, radius);
    // Zero-padding keeps all eight digits when the alpha is small. Whole numbers let nearly equal
    // sizes share one URL: 0x59000000 with 12.2 and 24 gives 59000000/12/24.
    return QUrl(u"image://shadow/%1/%2/%3"_s.arg(color.rgba(), 8, 16, QChar(u'0'))
                    .arg(qRound(radius))
                    .arg(qRound(blur)));
}

int ShadowImages::reach(qreal blur)
{
    // Three sigmas, beyond which a Gaussian is negligible: 24 pixels for blur 24. The blur is
    // rounded first, as in the URL, to match the rendered margin.
    return std::max(1, int(std::ceil(3 * sigmaFor(qRound(blur)))));
}

int ShadowImages::border(qreal radius, qreal blur)
{
    return reach(blur) + qRound(radius);
}

QImage ShadowImages::render(const QColor &color, int radius, int blur)
{
    const int margin = reach(blur);
    // Two borders plus two pixels between them: radius 12 and blur 24 give 2 * 36 + 2 = 74.
    const int side = 2 * (margin + radius) + 2;

    QImage mask(side, side, QImage::Format_Alpha8);
    mask.fill(Qt::transparent);
    {
        // The scope ends the painter before the mask's pixels are read.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(margin, margin, side - 2 * margin, side - 2 * margin), radius, radius);
        painter.fillPath(shape, Qt::black);
    }
    std::vector<float> alpha(size_t(side * side));
    for (int y = 0; y < side; ++y) {
        const uchar *line = mask.constScanLine(y);
        for (int x = 0; x < side; ++x)
            alpha[size_t(y * side + x)] = line[x] / 255.0f;
    }
    const double sigma = sigmaFor(blur);
    const auto kernel = gaussianKernel(sigma, int(std::ceil(3 * sigma)));
    // Rows then columns equal one two-dimensional Gaussian at far less cost: 49 + 49 samples per
    // pixel for blur 24 instead of 2401.
    alpha = blurPass(blurPass(alpha, side, side, kernel, true), side, side, kernel, false);

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const float a = std::clamp(alpha[size_t(y * side + x)], 0.0f, 1.0f) * float(color.alphaF());
            // The image format stores colour already multiplied by alpha, so plain values would
            // come out too bright at the soft edges.
            line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), qRound(a * 255)));
        }
    }
    return image;
}
