/*
 * Checks the calculations behind the home page without a window: ProgressSummary turns mark keys
 * and times into stage, streak and verse, StageGridGeometry turns a window size into a grid, and
 * StageCard and StageCardModel turn index entries into cards. Most tests are tables, with a _data
 * slot supplying rows to the slot of the same name. The current time is passed in as an argument,
 * and the time zone is set per test with ScopedTimeZone, so results depend neither on the day nor
 * on the machine. Expected values are written out as numbers, so a changed rule shows up in the
 * rows it touches.
 */
#include "scoped_time_zone.h"
#include "ui/pages/progress_summary.h"
#include "ui/models/stage_card.h"
#include "ui/models/stage_card_model.h"
#include "ui/pages/stage_grid_geometry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The home page's rules that need no window: progress summary, line for the day,
// grid geometry, stage cards.
class TestHomeRules : public QObject
{
    Q_OBJECT

private slots:
    void currentStage_data();
    void currentStage();
    void streak_data();
    void streak();
    void verseRow_data();
    void verseRow();
    void summaryCombinesRecordAndDay();

    void gridGeometry_data();
    void gridGeometry();
    void sideMarginNeverNegativeNorJumps();

    void stageMeta_data();
    void stageMeta();
    void cardFallsBackOnPosition();
    void coloursRepeatAfter24();
    void entriesThatAreNotObjectsAreLeftOut();
};

namespace {

// The text is read as local time, so the zone must be set before the call. Text in another pattern
// gives an invalid QDateTime.
QDateTime local(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

void TestHomeRules::currentStage_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("stage");
    // 0 stands for no stage reached.
    QTest::newRow("no marks") << QStringList() << 0;
    // The highest number wins, whatever the order of the keys: 5, 12, 5 gives 12.
    QTest::newRow("stages 5 and 12") << QStringList{"stage_05.5.1", "stage_12.12.3", "stage_05.5.2"} << 12;
    QTest::newRow("fallback stage id without prefix") << QStringList{"03.3.1"} << 0;
    // The prefix may stand anywhere in the key.
    QTest::newRow("prefix inside the key") << QStringList{"x_stage_07.7.1"} << 7;
    // The digits must be followed directly by a full stop. Neither the end of the key nor a letter
    // will do, so stage_10zhu does not count as 10.
    QTest::newRow("no full stop after the number") << QStringList{"stage_09", "stage_10zhu"} << 0;
    QTest::newRow("stopover") << QStringList{"stage_03.驻足"} << 3;
    // One key yields at most one number, here 2, although 20 further on would be higher.
    QTest::newRow("first match of a key counts") << QStringList{"stage_02.stage_20.1"} << 2;
    // Fourteen digits do not fit a 32-bit int. The key is passed over and the next one still
    // counts.
    QTest::newRow("unreadably large number skipped") << QStringList{"stage_99999999999999.1", "stage_04.4.1"} << 4;
}

void TestHomeRules::currentStage()
{
    QFETCH(QStringList, keys);
    QFETCH(int, stage);
    QCOMPARE(ProgressSummary::stageReached(keys), stage);
}

void TestHomeRules::streak_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<int>("streak");

    const QByteArray shanghai("Asia/Shanghai");
    QTest::newRow("no marks") << shanghai << "2026-03-04 10:00" << QStringList() << 0;
    QTest::newRow("today and yesterday") << shanghai << "2026-03-04 10:00"
                                         << QStringList{"2026-03-04 08:00", "2026-03-03 21:00"} << 2;
    // The run may end yesterday: a reader who has not yet marked anything today keeps the streak.
    QTest::newRow("yesterday and the day before, none today")
        << shanghai << "2026-03-04 10:00" << QStringList{"2026-03-03 08:00", "2026-03-02 08:00"} << 2;
    // About 34 hours lie between mark and now, but two calendar days, and days are what count.
    QTest::newRow("last mark two days ago") << shanghai << "2026-03-04 10:00"
                                            << QStringList{"2026-03-02 23:59"} << 0;
    QTest::newRow("several marks on one day count once")
        << shanghai << "2026-03-04 10:00"
        << QStringList{"2026-03-04 07:00", "2026-03-04 08:00", "2026-03-04 09:59"} << 1;
    QTest::newRow("a gap ends the run") << shanghai << "2026-03-04 10:00"
                                        << QStringList{"2026-03-04 08:00", "2026-03-02 08:00"} << 1;
    // 23:30 and 00:10 local are the same day in UTC: only local days tell them apart.
    QTest::newRow("local midnight between two marks")
        << shanghai << "2026-03-04 00:20" << QStringList{"2026-03-03 23:30", "2026-03-04 00:10"} << 2;
    // One minute into 5 March the latest mark is from yesterday, so 3 and 4 March still make 2.
    QTest::newRow("new day, no mark yet") << shanghai << "2026-03-05 00:01"
                                          << QStringList{"2026-03-03 23:30", "2026-03-04 00:10"} << 2;
    // A 23-hour and a 25-hour day must each still count as one day.
    QTest::newRow("clocks go forward") << QByteArray("Europe/Berlin") << "2026-03-30 09:00"
                                       << QStringList{"2026-03-28 12:00", "2026-03-29 12:00", "2026-03-30 00:30"} << 3;
    // 1 November has 25 hours in New York, the opposite case.
    QTest::newRow("clocks go back") << QByteArray("America/New_York") << "2026-11-02 09:00"
                                    << QStringList{"2026-10-31 20:00", "2026-11-01 20:00", "2026-11-02 08:00"} << 3;
}

void TestHomeRules::streak()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, now);
    QFETCH(QStringList, marks);
    QFETCH(int, streak);
    // Must come before local(), which reads both the marks and now in the zone in force.
    const ScopedTimeZone timeZone(zone);
    QList<qint64> times;
    for (const QString &mark : marks)
        times.append(local(mark).toMSecsSinceEpoch());
    QCOMPARE(ProgressSummary::streakOf(times, local(now)), streak);
}

void TestHomeRules::verseRow_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("row");

    for (const QByteArray &zone : {QByteArray("UTC"), QByteArray("Asia/Shanghai"), QByteArray("America/New_York")}) {
        // Starts a row with the zone already filled in, leaving time and result to be added. The
        // zone is part of the name so that the same date can be told apart in each zone.
        const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", zone.constData(), name) << zone; };
        // Rows count days from 1 January 2026 and repeat after seven, so 1 and 8 January share row
        // 0.
        row("1 January 2026") << "2026-01-01 00:00" << 0;
        row("8 January 2026") << "2026-01-08 00:00" << 0;
        row("7 January 2026, a minute to midnight") << "2026-01-07 23:59" << 6;
        row("2 January 2026") << "2026-01-02 00:00" << 1;
        // Before the first day the fraction is cut towards zero: noon is half a day early, -0.5,
        // which becomes 0. Midnight is a full day early, -1, which wraps to 6. Noon on the 30th is
        // -1.5, cut to -1, and so also 6.
        row("31 December 2025, noon") << "2025-12-31 12:00" << 0;
        row("31 December 2025, midnight") << "2025-12-31 00:00" << 6;
        row("30 December 2025, noon") << "2025-12-30 12:00" << 6;
    }
    // In summer time the first hour of a day is still that day, not the day before.
    QTest::newRow("Berlin, summer time after midnight") << QByteArray("Europe/Berlin") << "2026-03-30 00:30" << 4;
    // 1 July is day 181, and 181 = 25 * 7 + 6.
    QTest::newRow("Berlin, July after midnight") << QByteArray("Europe/Berlin") << "2026-07-01 00:30" << 6;
}

void TestHomeRules::verseRow()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, now);
    QFETCH(int, row);
    const ScopedTimeZone timeZone(zone);
    QCOMPARE(ProgressSummary::verseRow(local(now)), row);
}

// One record feeds both results: the marks lie on 6, 7 and 8 January. Without the prefixless key
// of the 6th the streak would be 2. The 8th is seven days after the first, so the verse is that of
// row 0.
void TestHomeRules::summaryCombinesRecordAndDay()
{
    const ScopedTimeZone timeZone("Asia/Shanghai");
    const QMap<QString, qint64> record{
        {"stage_05.5.1", local("2026-01-07 20:00").toMSecsSinceEpoch()},
        {"stage_12.12.2", local("2026-01-08 07:00").toMSecsSinceEpoch()},
        {"03.3.1", local("2026-01-06 22:00").toMSecsSinceEpoch()},
    };
    const ProgressSummary summary = ProgressSummary::of(record, local("2026-01-08 09:00"));
    QCOMPARE(summary.currentStage, 12);
    QCOMPARE(summary.streak, 3); // the key without a stage counts for the streak
    QCOMPARE(summary.verse, QStringLiteral("不是与别人赛跑，是与自己里面的呼召对齐。"));
}

// The numbers follow from a few steps. Above 900 wide there are 5 columns, above 600 there are 4,
// otherwise 3. Card width is what remains after margins, 6 per gap and a further 32, divided by
// the columns; card height is the height less 400, divided by the rows. The ratio is width by
// height, held between 1.0 and 1.9.
void TestHomeRules::gridGeometry_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qreal>("margin");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qreal>("cardWidth");
    QTest::addColumn<qreal>("cardHeight");
    QTest::addColumn<qreal>("ratio");

    // (1000 - 240 - 32 - 24) / 5 = 140.8, and (800 - 400) / 5 = 80, so the ratio 1.76 needs no
    // clamping.
    QTest::newRow("W 1000") << 1000.0 << 800.0 << 24 << 5 << 120.0 << 5 << 140.8 << 80.0 << 1.76;
    QTest::newRow("W 650") << 650.0 << 800.0 << 24 << 4 << 12.0 << 6 << 144.0 << 400.0 / 6 << 1.9;
    QTest::newRow("W 500, ratio clamped above") << 500.0 << 800.0 << 24 << 3 << 12.0 << 8 << 144.0 << 50.0 << 1.9;
    QTest::newRow("tall window, ratio clamped below") << 500.0 << 2000.0 << 24 << 3 << 12.0 << 8 << 144.0 << 200.0 << 1.0;
    // With no rows to divide by, the height is set to 130.
    QTest::newRow("no stages") << 500.0 << 800.0 << 0 << 3 << 12.0 << 0 << 144.0 << 130.0 << 144.0 / 130;
    QTest::newRow("rows rounded up") << 1000.0 << 800.0 << 26 << 5 << 120.0 << 6 << 140.8 << 400.0 / 6 << 1.9;
    QTest::newRow("W 900 is not above 900") << 900.0 << 800.0 << 24 << 4 << 70.0 << 6 << 177.5 << 400.0 / 6 << 1.9;
    QTest::newRow("W 600 is not above 600") << 600.0 << 800.0 << 24 << 3 << 12.0 << 8 << 177.33333333333334 << 50.0 << 1.9;
    // A height of 0 makes the quotient infinite, which the clamp brings down to 1.9.
    QTest::newRow("H 400 leaves no height") << 500.0 << 400.0 << 24 << 3 << 12.0 << 8 << 144.0 << 0.0 << 1.9;
    // (300 - 400) / 8 = -12.5: the height is not clamped, but the negative ratio is raised to 1.0.
    QTest::newRow("H below 400") << 500.0 << 300.0 << 24 << 3 << 12.0 << 8 << 144.0 << -12.5 << 1.0;
    QTest::newRow("no width at all") << 0.0 << 0.0 << 0 << 3 << 12.0 << 0 << -68.0 / 3 << 130.0 << 1.0;
}

void TestHomeRules::gridGeometry()
{
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QFETCH(int, count);
    const StageGridGeometry g = StageGridGeometry::compute(width, height, count);
    QTEST(g.columns, "columns");
    QTEST(g.sideMargin, "margin");
    QTEST(g.rows, "rows");
    QTEST(g.cardWidth, "cardWidth");
    QTEST(g.cardHeight, "cardHeight");
    QTEST(g.aspectRatio, "ratio");
    // The drawn cards fill the column between the margins and keep the shape.
    if (g.tileWidth > 0) {
        QCOMPARE(g.columns * g.tileWidth + StageGridGeometry::kSpacing * (g.columns - 1),
                 width - 2 * g.sideMargin);
        QCOMPARE(g.tileWidth / g.tileHeight, g.aspectRatio);
    }
}

void TestHomeRules::sideMarginNeverNegativeNorJumps()
{
    // At 760 the margin touches 0. Above that it is half the surplus, (800 - 760) / 2 = 20, and at
    // 700 it is back at 12.
    QCOMPARE(StageGridGeometry::sideMarginFor(760), 0.0);
    QCOMPARE(StageGridGeometry::sideMarginFor(800), 20.0);
    QCOMPARE(StageGridGeometry::sideMarginFor(700), 12.0);
    qreal previous = StageGridGeometry::sideMarginFor(600);
    // A margin may change by no more than the width does, so dropping straight from 12 to 0 would
    // fail. Steps of 0.5 are exact in binary, so the loop really reaches 1000.
    for (qreal width = 600.5; width <= 1000; width += 0.5) {
        const qreal margin = StageGridGeometry::sideMarginFor(width);
        QVERIFY2(margin >= 0, qPrintable(QString::number(width)));
        QVERIFY2(std::abs(margin - previous) <= 0.5, qPrintable(QString::number(width)));
        previous = margin;
    }
}

void TestHomeRules::stageMeta_data()
{
    QTest::addColumn<QJsonValue>("count");
    QTest::addColumn<QString>("perspective");
    QTest::addColumn<QString>("meta");
    QTest::newRow("integer") << QJsonValue(8) << QString() << "共7里路";
    QTest::newRow("text 8") << QJsonValue("8") << QString() << "共7里路";
    // Fractions are refused, not rounded, both as number and as text.
    QTest::newRow("8.5") << QJsonValue(8.5) << QString() << "共0里路";
    QTest::newRow("text 8.5") << QJsonValue("8.5") << QString() << "共0里路";
    QTest::newRow("not numeric") << QJsonValue("八") << QString() << "共0里路";
    QTest::newRow("1") << QJsonValue(1) << QString() << "共0里路";
    // One less than 0 would be -1; the line stops at 0.
    QTest::newRow("0") << QJsonValue(0) << QString() << "共0里路";
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QString() << "共0里路";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString() << "共0里路";
    QTest::newRow("with perspective") << QJsonValue(6) << "工作源自创造" << "共5里路 · 工作源自创造";
}

void TestHomeRules::stageMeta()
{
    QFETCH(QJsonValue, count);
    QFETCH(QString, perspective);
    QTEST(StageCard::metaLine(count, perspective), "meta");
}

void TestHomeRules::cardFallsBackOnPosition()
{
    // Positions count from zero, so 2 is the third card. The id is padded to two digits, the
    // number is not.
    const StageCard bare = StageCard::fromEntry(QJsonObject{{"title", "受托的管家"}}, 2);
    QCOMPARE(bare.stageId, QStringLiteral("03"));
    QCOMPARE(bare.number, QStringLiteral("3"));
    QCOMPARE(bare.meta, QStringLiteral("共0里路"));

    // Position 0 would give 01 and 1; the entry's own id and number take precedence.
    const StageCard full = StageCard::fromEntry(
        QJsonObject{{"id", "stage_07"}, {"number", 7}, {"title", "安息的节律"}, {"subtitle", "第七日"},
                    {"stage_persp", "节律"}, {"section_count", "5"}, {"theme", "安息"}},
        0);
    QCOMPARE(full.stageId, QStringLiteral("stage_07"));
    QCOMPARE(full.number, QStringLiteral("7"));
    QCOMPARE(full.subtitle, QStringLiteral("第七日"));
    QCOMPARE(full.meta, QStringLiteral("共4里路 · 节律"));
    QCOMPARE(full.entry.value("theme").toString(), QStringLiteral("安息")); // the whole entry goes on
}

void TestHomeRules::coloursRepeatAfter24()
{
    QCOMPARE(StageCard::colors(0), std::make_pair(QColor(0xE8C9A0), QColor(0xD4A574)));
    QCOMPARE(StageCard::colors(23), std::make_pair(QColor(0x8B9A6B), QColor(0x6B8A4B)));
    // 23 is the last pair of its own, and position 24 starts over with the first.
    QCOMPARE(StageCard::colors(24), StageCard::colors(0));
}

void TestHomeRules::entriesThatAreNotObjectsAreLeftOut()
{
    StageCardModel model;
    // The number and the string are dropped, while the empty object stays as a card. Its id comes
    // from its place among the cards kept: second, hence 02, where its place in the array would
    // give 04.
    model.setEntries(QJsonArray{QJsonObject{{"id", "stage_01"}}, 5, "stage_02", QJsonObject{}});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1), StageCardModel::StageIdRole).toString(), QStringLiteral("02"));
}

// QColor and the item model work without a GUI application, so a core application is enough.
QTEST_GUILESS_MAIN(TestHomeRules)
#include "tst_home_rules.moc"
