/*
 * Draws a verse card from fixed content and checks the picture by its size and pixel colours, not
 * against a stored image. The saved file is then read back as PNG, and saving to a folder that
 * does not exist must give a message, both from the painter and from the state object on top of
 * it. The Chinese date line is checked by itself.
 */
#include "test_platform.h"
#include "ui/components/verse_image_state.h"
#include "ui/painters/verse_card_painter.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

// The day's verse drawn as a picture to share.
class TestVerseCard : public QObject
{
    Q_OBJECT

private slots:
    void drawsTheVerseInTheThemeColours_data();
    void drawsTheVerseInTheThemeColours();
    void savesAPngOrSaysWhyNot();
    void dateReadsInChinese();
};

namespace {

const VerseCardPainter::Content kContent{"求你指教我们怎样数算自己的日子，好叫我们得着智慧的心。", "诗篇 90:12",
                                         "2026年12月18日 星期五", "Noto Serif CJK SC", false};

// Looks at every second pixel both ways, so the result is about a quarter of the real number: an
// area of 860 by 500 gives 430 × 250 = 107500 samples. Only exact matches count, which leaves out
// the blended edges of letters.
int pixelsOf(const QImage &image, QColor colour, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

} // namespace

void TestVerseCard::drawsTheVerseInTheThemeColours_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("light") << QColor("#FDF8F3") << QColor("#1F1B16");
    QTest::newRow("dark") << QColor("#1A1A1A") << QColor("#FFFFFF");
}

void TestVerseCard::drawsTheVerseInTheThemeColours()
{
    QFETCH(QColor, background);
    QFETCH(QColor, ink);
    // The last two colours are the same in both themes and differ from either ink, so they cannot
    // be counted as verse text.
    const QImage image = VerseCardPainter::render(kContent, {background, ink, QColor("#8B5E34"), QColor("#777777")});
    QCOMPARE(image.size(), QSize(1080, 1350));
    QCOMPARE(image.pixelColor(5, 5), background);
    // The verse is drawn in the middle of the card, in the ink colour.
    QVERIFY(pixelsOf(image, ink, QRect(110, 410, 860, 500)) > 200);
}

void TestVerseCard::savesAPngOrSaysWhyNot()
{
    QTemporaryDir dir;
    const QImage image = VerseCardPainter::render(kContent, {Qt::white, Qt::black, Qt::darkYellow, Qt::gray});
    const QString path = dir.filePath("verse.png");
    QCOMPARE(VerseCardPainter::save(image, path), std::nullopt);
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), QSize(1080, 1350));

    // save() does not create the folder; it returns the reason as text, where nullopt stands for
    // success.
    const auto error = VerseCardPainter::save(image, dir.filePath("missing/verse.png"));
    QVERIFY(error && error->contains("无法写入"));

    TestPlatform platform;
    VerseImageState state;
    state.setProperty("verse", kContent.verse);
    // The same failure through the state object, which returns a message that begins with "保存失败".
    const QString failed = state.saveTo(QUrl::fromLocalFile(dir.filePath("missing/verse.png")), Qt::white, Qt::black,
                                        Qt::darkYellow, Qt::gray);
    QVERIFY2(failed.startsWith("保存失败"), qPrintable(failed));
}

void TestVerseCard::dateReadsInChinese()
{
    // The weekday is worked out from the date: 18 December 2026 is a Friday.
    QCOMPARE(VerseImageState::spokenDate(QDate(2026, 12, 18)), "2026年12月18日 星期五");
}

QTEST_MAIN(TestVerseCard)
#include "tst_verse_card.moc"
