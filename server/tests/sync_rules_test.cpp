#include "database_config.h"
#include "protocol/read_map.h"
#include "sync_entry.h"

#include <QJsonArray>
#include <QTest>

using OptionalMap = std::optional<ReadMap>;
Q_DECLARE_METATYPE(OptionalMap)

class SyncRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void readMapParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalMap>("expected");
        // Marks from the years 2000 to 2100 (protocol tests hold the whole rule).
        QTest::newRow("record") << R"({"stage_01.1.1":1772600000005,"stage_01.1.2":1772600000007})"
                                << OptionalMap(ReadMap{{"stage_01.1.1", 1772600000005}, {"stage_01.1.2", 1772600000007}});
        QTest::newRow("empty") << "{}" << OptionalMap(ReadMap{});
        QTest::newRow("real cut to integer") << R"({"a":1772600000012.9})" << OptionalMap(ReadMap{{"a", 1772600000012}});
        QTest::newRow("mark before 2000") << R"({"a":5})" << OptionalMap();
        QTest::newRow("array") << "[1,2]" << OptionalMap();
        QTest::newRow("not json") << "stage_01" << OptionalMap();
        QTest::newRow("text value") << R"({"a":"5"})" << OptionalMap();
    }

    void readMapParsing()
    {
        QFETCH(QString, text);
        QFETCH(OptionalMap, expected);
        QCOMPARE(ReadMaps::parse(text), expected);
    }

    void readMapMergeKeepsEverySectionAtItsLaterTime()
    {
        const ReadMap phone{{"stage_01.1.1", 100}, {"stage_01.1.2", 500}};
        const ReadMap laptop{{"stage_01.1.2", 300}, {"stage_02.2.1", 200}};
        const ReadMap expected{{"stage_01.1.1", 100}, {"stage_01.1.2", 500}, {"stage_02.2.1", 200}};
        QCOMPARE(ReadMaps::merged(phone, laptop), expected);
        QCOMPARE(ReadMaps::merged(laptop, phone), expected);
    }

    void entryMerge_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("storedValue");
        QTest::addColumn<qint64>("storedAt");
        QTest::addColumn<QJsonValue>("incomingValue");
        QTest::addColumn<qint64>("incomingAt");
        QTest::addColumn<QJsonValue>("expectedValue");
        QTest::addColumn<qint64>("expectedAt");

        QTest::newRow("later value wins") << "settings_font" << QJsonValue(1) << 10LL << QJsonValue(2) << 20LL << QJsonValue(2) << 20LL;
        QTest::newRow("older value loses") << "settings_font" << QJsonValue(1) << 20LL << QJsonValue(2) << 10LL << QJsonValue(1) << 20LL;
        QTest::newRow("same time keeps stored") << "bookmark" << QJsonValue("a") << 10LL << QJsonValue("b") << 10LL << QJsonValue("a") << 10LL;
        QTest::newRow("older reading record still adds its sections")
            << "read_map" << QJsonValue(R"({"s.1":50})") << 20LL << QJsonValue(R"({"s.1":40,"s.2":30})") << 10LL
            << QJsonValue(R"({"s.1":50,"s.2":30})") << 20LL;
        QTest::newRow("prefix alone is not the reading record")
            << "read_map_old" << QJsonValue(R"({"s.1":50})") << 20LL << QJsonValue(R"({"s.2":30})") << 10LL
            << QJsonValue(R"({"s.1":50})") << 20LL;
        // A prayer deleted on one device stays deleted: its marker is the later change.
        const QJsonValue prayer(R"({"id":"p1","title":"家庭平安"})");
        const QJsonValue removed(R"({"removed":30})");
        QTest::newRow("removal wins over an older prayer") << "prayer.p1" << prayer << 10LL << removed << 30LL << removed << 30LL;
        QTest::newRow("older prayer does not undo a removal") << "prayer.p1" << removed << 30LL << prayer << 10LL << removed << 30LL;
        QTest::newRow("later edit wins over a removal") << "prayer.p1" << removed << 30LL << prayer << 40LL << prayer << 40LL;
        QTest::newRow("later answer wins") << "answer.stage_01.1.1" << QJsonValue(R"({"text":"a"})") << 10LL
                                           << QJsonValue(R"({"text":"b"})") << 20LL << QJsonValue(R"({"text":"b"})") << 20LL;
    }

    void entryMerge()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, storedValue);
        QFETCH(qint64, storedAt);
        QFETCH(QJsonValue, incomingValue);
        QFETCH(qint64, incomingAt);
        QFETCH(QJsonValue, expectedValue);
        QFETCH(qint64, expectedAt);
        const SyncEntry merged = SyncEntries::merged(SyncEntry{key, storedValue, storedAt}, SyncEntry{key, incomingValue, incomingAt});
        QCOMPARE(merged, (SyncEntry{key, expectedValue, expectedAt}));
    }

    void storedValueKeepsItsType_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("text") << QJsonValue(R"({"a":1} "quoted")");
        QTest::newRow("integer") << QJsonValue(qint64(1797301905973));
        QTest::newRow("real") << QJsonValue(2.5);
        QTest::newRow("boolean") << QJsonValue(false);
        QTest::newRow("list of texts") << QJsonValue(QJsonArray{"a", "b"});
    }

    void storedValueKeepsItsType()
    {
        QFETCH(QJsonValue, value);
        const QJsonValue back = SyncEntries::valueFromText(SyncEntries::valueText(value));
        QCOMPARE(back, value);
        QCOMPARE(back.toVariant().typeId(), value.toVariant().typeId());
    }

    void databaseUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("described");
        QTest::newRow("default") << "" << true << "sqlite:/data/solvane.db";
        QTest::newRow("sqlite relative") << "sqlite:other.db" << true << "sqlite:/data/other.db";
        QTest::newRow("sqlite absolute") << "sqlite:///srv/x.db" << true << "sqlite:/srv/x.db";
        QTest::newRow("postgres hides password")
            << "postgresql://reader:s3cret@db.local:5433/solvane?sslmode=require" << true
            << "postgresql://reader:***@db.local:5433/solvane";
        QTest::newRow("postgres socket") << "postgres://u@localhost/solvane?host=/run/pg" << true << "postgresql://u@/run/pg/solvane";
        QTest::newRow("postgres without database") << "postgresql://u@host" << false << "";
        QTest::newRow("other scheme") << "mysql://u@host/db" << false << "";
    }

    void databaseUrls()
    {
        QFETCH(QString, url);
        QFETCH(bool, valid);
        QFETCH(QString, described);
        QString error;
        const auto config = DatabaseConfig::fromUrl(url, "/data", &error);
        QCOMPARE(config.has_value(), valid);
        QCOMPARE(error.isEmpty(), valid);
        if (config)
            QCOMPARE(config->describe(), described);
    }
};

QTEST_GUILESS_MAIN(SyncRulesTest)
#include "sync_rules_test.moc"
