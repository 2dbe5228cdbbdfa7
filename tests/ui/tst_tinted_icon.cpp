#include "ui/painters/tinted_icon.h"

#include <QImage>
#include <QTest>

// Drawn icons take the colour asked for and keep their shape.
class TestTintedIcon : public QObject
{
    Q_OBJECT

private slots:
    void drawnPixelsTakeTheTint();
    void unreadableSourceGivesNoImage();
};

void TestTintedIcon::drawnPixelsTakeTheTint()
{
    const QColor tint(0xC4, 0x8A, 0x4F);
    const QImage image = TintedIcon::tinted(QStringLiteral(":/icons/drawn/home-outline.svg"), QSize(48, 48), tint);
    QCOMPARE(image.size(), QSize(48, 48));
    int opaque = 0, clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0) {
                ++clear;
                continue;
            }
            if (pixel.alpha() == 255)
                ++opaque;
            // Premultiplied storage rounds faint edge pixels; a step or two is no change of colour.
            if (pixel.alpha() > 64) {
                QVERIFY2(qAbs(pixel.red() - tint.red()) <= 2 && qAbs(pixel.green() - tint.green()) <= 2
                             && qAbs(pixel.blue() - tint.blue()) <= 2,
                         qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel.name())));
            }
        }
    }
    // An outline: strokes drawn, the inside and the corners left clear.
    QVERIFY(opaque > 100);
    QVERIFY(clear > 48 * 48 / 2);
}

void TestTintedIcon::unreadableSourceGivesNoImage()
{
    QVERIFY(TintedIcon::tinted(QStringLiteral(":/icons/drawn/no-such-icon.svg"), QSize(24, 24), Qt::red).isNull());
    QVERIFY(TintedIcon::tinted(QString(), QSize(24, 24), Qt::red).isNull());
    QVERIFY(TintedIcon::tinted(QStringLiteral(":/icons/drawn/home-outline.svg"), QSize(), Qt::red).isNull());
}

QTEST_MAIN(TestTintedIcon)
#include "tst_tinted_icon.moc"
