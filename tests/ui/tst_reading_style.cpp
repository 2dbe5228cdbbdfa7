// The reader's reading preferences as the views get them: faces that always have
// Chinese, spacing and column arithmetic, a choice from another device taken up after
// a sync, and tables that wrap before they scroll.
#include "test_platform.h"
#include "ui/synced_settings.h"
#include "ui/text/reading_faces.h"
#include "ui/text/reading_style.h"
#include "ui/text/table_columns.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using Typeface = ReadingPreferences::Typeface;

class TestReadingStyle : public QObject
{
    Q_OBJECT

private slots:
    // The face and column tables pass everything in as arguments; only the test of the stored
    // choices needs a platform with preferences.
    void facesFallBackToOnesWithChinese_data();
    void facesFallBackToOnesWithChinese();
    void choicesShowAtOnceAndComeBackAfterASync();
    void columnsWrapBeforeTheyScroll_data();
    void columnsWrapBeforeTheyScroll();
};

void TestReadingStyle::facesFallBackToOnesWithChinese_data()
{
    QTest::addColumn<int>("typeface");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("face");
    const QStringList linux{"Noto Sans CJK SC", "Noto Serif CJK SC", "AR PL UKai CN", "DejaVu Serif"};
    const QStringList windows{"SimHei", "Microsoft YaHei", "SimSun", "KaiTi"};
    // SimHei is not in the Linux list and is still the answer, so 黑体 is returned without depending
    // on what is installed.
    QTest::newRow("黑体 is the program's face") << int(Typeface::Hei) << linux << "SimHei";
    QTest::newRow("宋体 on Linux") << int(Typeface::Song) << linux << "Noto Serif CJK SC";
    QTest::newRow("楷体 on Linux") << int(Typeface::Kai) << linux << "AR PL UKai CN";
    QTest::newRow("宋体 on Windows") << int(Typeface::Song) << windows << "SimSun";
    QTest::newRow("楷体 on Windows") << int(Typeface::Kai) << windows << "KaiTi";
    // The fallback goes one step at a time: 楷体 to 宋体, and only without that to 黑体, as the last two
    // rows show.
    QTest::newRow("楷体 missing: 宋体") << int(Typeface::Kai) << QStringList{"Noto Serif CJK SC"} << "Noto Serif CJK SC";
    // A Latin serif face is no 宋体: it has no Chinese.
    QTest::newRow("no serif with Chinese: 黑体") << int(Typeface::Song) << QStringList{"DejaVu Serif"} << "SimHei";
    QTest::newRow("nothing at all: 黑体") << int(Typeface::Kai) << QStringList() << "SimHei";
}

void TestReadingStyle::facesFallBackToOnesWithChinese()
{
    QFETCH(int, typeface);
    QFETCH(QStringList, installed);
    QFETCH(QString, face);
    // The list stands for the faces the system lists with Chinese.
    const QStringList withChinese = installed.filter(QRegularExpression("CJK|UKai|Sim|KaiTi|YaHei"));
    // pick() asks about one face name at a time through the function, which lets a plain list
    // stand in for the system's fonts.
    QCOMPARE(ReadingFaces::pick(Typeface(typeface), [&](const QString &f) { return withChinese.contains(f); }), face);
}

void TestReadingStyle::choicesShowAtOnceAndComeBackAfterASync()
{
    // Built before the style, which reads its choices from the platform's preferences; with
    // nothing stored, the values below are the defaults.
    TestPlatform platform;
    ReadingStyle style;
    QCOMPARE(style.lineHeight(), 1.9);
    QCOMPARE(style.spacingFactor(), 1.0);
    QCOMPARE(style.bodyWeight(), int(QFont::Bold));
    QCOMPARE(style.family(), QStringLiteral("SimHei"));
    // The standard column uses the full width given, whatever the type size and padding.
    QCOMPARE(style.columnWidth(760, 14, 34), 760.0);

    QSignalSpy changed(&style, &ReadingStyle::changed);
    style.setSpacing(ReadingStyle::Tight);
    style.setWeight(ReadingStyle::Regular);
    style.setColumn(ReadingStyle::NarrowColumn);
    // One signal for each setter, so the open views follow every choice without a sync.
    QCOMPARE(changed.size(), 3);
    QCOMPARE(style.lineHeight(), 1.6);
    QCOMPARE(style.bodyWeight(), int(QFont::Normal));
    // A narrow column is 36 characters of 14 pixels plus 34 of padding: 504 + 34 = 538, which is
    // below the 760 available.
    QCOMPARE(style.columnWidth(760, 14, 34), 36 * 14 + 34.0);
    QCOMPARE(style.columnWidth(400, 14, 34), 400.0); // never wider than the standard column
    // An unknown value is ignored and the last valid choice stays, so a bad number cannot reach
    // the stored setting.
    style.setSpacing(7); // no such option
    QCOMPARE(style.spacing(), int(ReadingStyle::Tight));

    // Another device's choice arrives with a sync: the open pages take it up.
    platform.preferences().setValues({{"settings_reading_spacing", "wide"}, {"settings_reading_typeface", "kai"}}, 0);
    QCOMPARE(style.spacing(), int(ReadingStyle::Tight));
    // The announcement makes the style read its settings again. Until then a new value in the
    // store has no effect on pages already open.
    SyncedSettings::instance().announceApplied();
    QCOMPARE(style.spacing(), int(ReadingStyle::Wide));
    QCOMPARE(style.typeface(), int(ReadingStyle::Kai));
    // Compared with the installed face and not a fixed name, because which 楷体 is found depends on
    // the machine.
    QCOMPARE(style.family(), ReadingFaces::installedFamily(Typeface::Kai));
}

void TestReadingStyle::columnsWrapBeforeTheyScroll_data()
{
    QTest::addColumn<QList<double>>("natural");
    QTest::addColumn<QList<double>>("smallest");
    QTest::addColumn<double>("room");
    QTest::addColumn<QList<double>>("widths");
    // The columns need 350 of the 400 available; the 50 left over are not shared out.
    QTest::newRow("fits: each as wide as its widest cell") << QList<double>{100, 200, 50} << QList<double>{40, 40, 40}
                                                          << 400.0 << QList<double>{100, 200, 50};
    // The smallest widths take 120 of 240, which leaves 120 to share. The columns want 60, 260 and
    // 0 more, 320 in all, so they get 22.5, 97.5 and 0. The sums 62.5 and 137.5 are rounded down,
    // so the total never exceeds the room.
    QTest::newRow("narrow: the spare room by how much more each wants")
        << QList<double>{100, 300, 40} << QList<double>{40, 40, 40} << 240.0 << QList<double>{62, 137, 40};
    // The smallest widths already add up to 180, more than the 150 available. No column goes below
    // its smallest, so the table is wider than its room and has to scroll.
    QTest::newRow("a word too wide: scrolls at the smallest widths")
        << QList<double>{100, 300} << QList<double>{120, 60} << 150.0 << QList<double>{120, 60};
}

void TestReadingStyle::columnsWrapBeforeTheyScroll()
{
    QFETCH(QList<double>, natural);
    QFETCH(QList<double>, smallest);
    QFETCH(double, room);
    QFETCH(QList<double>, widths);
    QCOMPARE(TableColumns::fit(natural, smallest, room), widths);

    // Chinese breaks between characters, a Latin word does not.
    QFont font(QStringLiteral("SimHei"));
    font.setPixelSize(13);
    const double oneCharacter = QFontMetricsF(font).horizontalAdvance(QStringLiteral("紧"));
    // Six characters in a row may each stand alone on a line, so the widest piece is one
    // character; the extra pixel allows for rounding.
    QVERIFY(TableColumns::widestPiece(QStringLiteral("紧急但不重要"), font) <= oneCharacter + 1);
    // The Latin word is the widest unbreakable piece here, so a column has to be at least as wide
    // as the whole word, less half a pixel for rounding.
    QVERIFY(TableColumns::widestPiece(QStringLiteral("看 WeChat"), font)
            >= QFontMetricsF(font).horizontalAdvance(QStringLiteral("WeChat")) - 0.5);
}

// Font metrics need a GUI application, which this macro sets up before the tests.
QTEST_MAIN(TestReadingStyle)
#include "tst_reading_style.moc"
