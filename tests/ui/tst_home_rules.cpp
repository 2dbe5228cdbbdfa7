#include "ui/models/stage_card.h"
#include "ui/models/stage_card_model.h"
#include "ui/pages/stage_grid_geometry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The home page's rules that need no window: grid geometry, stage cards.
class TestHomeRules : public QObject
{
    Q_OBJECT

private slots:
    void gridGeometry_data();
    void gridGeometry();
    void sideMarginNeverNegativeNorJumps();

    void stageMeta_data();
    void stageMeta();
    void cardFallsBackOnPosition();
    void coloursRepeatAfter24();
    void entriesThatAreNotObjectsAreLeftOut();
};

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

    QTest::newRow("W 1000") << 1000.0 << 800.0 << 24 << 5 << 120.0 << 5 << 140.8 << 80.0 << 1.76;
    QTest::newRow("W 650") << 650.0 << 800.0 << 24 << 4 << 12.0 << 6 << 144.0 << 400.0 / 6 << 1.9;
    QTest::newRow("W 500, ratio clamped above") << 500.0 << 800.0 << 24 << 3 << 12.0 << 8 << 144.0 << 50.0 << 1.9;
    QTest::newRow("tall window, ratio clamped below") << 500.0 << 2000.0 << 24 << 3 << 12.0 << 8 << 144.0 << 200.0 << 1.0;
    QTest::newRow("no stages") << 500.0 << 800.0 << 0 << 3 << 12.0 << 0 << 144.0 << 130.0 << 144.0 / 130;
    QTest::newRow("rows rounded up") << 1000.0 << 800.0 << 26 << 5 << 120.0 << 6 << 140.8 << 400.0 / 6 << 1.9;
    QTest::newRow("W 900 is not above 900") << 900.0 << 800.0 << 24 << 4 << 70.0 << 6 << 177.5 << 400.0 / 6 << 1.9;
    QTest::newRow("W 600 is not above 600") << 600.0 << 800.0 << 24 << 3 << 12.0 << 8 << 177.33333333333334 << 50.0 << 1.9;
    QTest::newRow("H 400 leaves no height") << 500.0 << 400.0 << 24 << 3 << 12.0 << 8 << 144.0 << 0.0 << 1.9;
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
    QCOMPARE(StageGridGeometry::sideMarginFor(760), 0.0);
    QCOMPARE(StageGridGeometry::sideMarginFor(800), 20.0);
    QCOMPARE(StageGridGeometry::sideMarginFor(700), 12.0);
    qreal previous = StageGridGeometry::sideMarginFor(600);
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
    QTest::newRow("8.5") << QJsonValue(8.5) << QString() << "共0里路";
    QTest::newRow("text 8.5") << QJsonValue("8.5") << QString() << "共0里路";
    QTest::newRow("not numeric") << QJsonValue("八") << QString() << "共0里路";
    QTest::newRow("1") << QJsonValue(1) << QString() << "共0里路";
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
    const StageCard bare = StageCard::fromEntry(QJsonObject{{"title", "受托的管家"}}, 2);
    QCOMPARE(bare.stageId, QStringLiteral("03"));
    QCOMPARE(bare.number, QStringLiteral("3"));
    QCOMPARE(bare.meta, QStringLiteral("共0里路"));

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
    QCOMPARE(StageCard::tintAt(0), 0);
    QCOMPARE(StageCard::tintAt(23), 23);
    QCOMPARE(StageCard::tintAt(24), StageCard::tintAt(0));
}

void TestHomeRules::entriesThatAreNotObjectsAreLeftOut()
{
    StageCardModel model;
    model.setEntries(QJsonArray{QJsonObject{{"id", "stage_01"}}, 5, "stage_02", QJsonObject{}});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1), StageCardModel::StageIdRole).toString(), QStringLiteral("02"));
}

QTEST_GUILESS_MAIN(TestHomeRules)
#include "tst_home_rules.moc"
