/*
 * Checks the functions that read, write and merge a reading record, which maps section keys to
 * marks in milliseconds since 1970. One table feeds the same text to the three readers side by
 * side, so each row shows where they part: parse refuses a record for one bad mark, plausibleMarks
 * drops just that mark, and kept lets marks of any date through but not ones beyond 64 bits. The
 * other cases check that encoded records read back and that merging does not depend on the order
 * of its arguments.
 */
#include "protocol/read_map.h"

#include <QTest>

using OptionalRecord = std::optional<ReadMap>;
// Lets a table column hold an optional record, which keeps no record (nullopt) apart from an empty
// one.
Q_DECLARE_METATYPE(OptionalRecord)

// The reading record's rule, as both sides read it: strictly what arrives at a server
// (parse), leniently what a device takes from a reply (plausibleMarks), and by shape
// alone what a side already keeps (kept).
class TestReadMap : public QObject
{
    Q_OBJECT

private slots:
    void readings_data();
    void readings();
    void encodedRecordsReadBack();
    void mergeKeepsTheLaterMarkOfEachSection();
};

namespace {
// Both bounds belong to the range: parse takes kFirst and kLast themselves and refuses kFirst - 1
// and kLast + 1.
constexpr qint64 kFirst = 946684800000;     // 2000-01-01T00:00:00.000Z
constexpr qint64 kLast = 4133980799999;     // 2100-12-31T23:59:59.999Z
constexpr qint64 kMarch = 1772600000000;    // 2026-03-04
} // namespace

void TestReadMap::readings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalRecord>("parsed");
    QTest::addColumn<QString>("fault"); // part of what parse says; empty when it takes the text
    QTest::addColumn<ReadMap>("plausible");
    QTest::addColumn<OptionalRecord>("kept");

    const ReadMap two{{"stage_01.1.1", kMarch}, {"stage_01.1.2", kMarch + 7}};
    QTest::newRow("record") << R"({"stage_01.1.1":1772600000000,"stage_01.1.2":1772600000007})" << OptionalRecord(two)
                            << "" << two << OptionalRecord(two);
    QTest::newRow("empty") << "{}" << OptionalRecord(ReadMap{}) << "" << ReadMap{} << OptionalRecord(ReadMap{});
    QTest::newRow("first and last plausible ms") << R"({"a":946684800000,"b":4133980799999})"
                                                 << OptionalRecord(ReadMap{{"a", kFirst}, {"b", kLast}}) << ""
                                                 << ReadMap{{"a", kFirst}, {"b", kLast}}
                                                 << OptionalRecord(ReadMap{{"a", kFirst}, {"b", kLast}});
    // Cut, not rounded: 1772600000000.9 gives 1772600000000, where rounding would give
    // 1772600000001.
    QTest::newRow("a fraction is cut") << R"({"a":1772600000000.9})" << OptionalRecord(ReadMap{{"a", kMarch}}) << ""
                                       << ReadMap{{"a", kMarch}} << OptionalRecord(ReadMap{{"a", kMarch}});

    // 946684799999 is kFirst - 1. One such mark makes parse refuse b as well, plausibleMarks keeps
    // b alone, and kept takes both.
    QTest::newRow("before 2000") << R"({"a":946684799999,"b":1772600000000})" << OptionalRecord() << "mark of \"a\" outside"
                                 << ReadMap{{"b", kMarch}} << OptionalRecord(ReadMap{{"a", kFirst - 1}, {"b", kMarch}});
    QTest::newRow("after 2100") << R"({"a":4133980800000})" << OptionalRecord() << "mark of \"a\" outside" << ReadMap{}
                                << OptionalRecord(ReadMap{{"a", kLast + 1}});
    QTest::newRow("small test mark") << R"({"a":5})" << OptionalRecord() << "outside the years 2000 to 2100" << ReadMap{}
                                     << OptionalRecord(ReadMap{{"a", 5}});
    QTest::newRow("negative") << R"({"a":-5})" << OptionalRecord() << "mark of \"a\" outside" << ReadMap{}
                              << OptionalRecord(ReadMap{{"a", -5}});
    // Converted to 64 bits these would be undefined: they are no marks at all.
    QTest::newRow("huge real") << R"({"a":1e300,"b":1772600000000})" << OptionalRecord() << "mark of \"a\" outside"
                               << ReadMap{{"b", kMarch}} << OptionalRecord();
    QTest::newRow("beyond 64 bits") << R"({"a":99999999999999999999})" << OptionalRecord() << "mark of \"a\" outside"
                                    << ReadMap{} << OptionalRecord();
    // This is -2^64, below the lowest signed 64-bit value of -2^63.
    QTest::newRow("beyond 64 bits, negative") << R"({"a":-18446744073709551616})" << OptionalRecord()
                                              << "mark of \"a\" outside" << ReadMap{} << OptionalRecord();
    // 1e400 is beyond a double too. The empty fault pins no wording here, yet readings() still
    // demands that parse says something, because no record is expected.
    QTest::newRow("overflowing exponent") << R"({"a":1e400})" << OptionalRecord() << "" << ReadMap{} << OptionalRecord();

    // Digits in quotes stay text and are not converted; parse and kept lose the whole record,
    // plausibleMarks only a.
    QTest::newRow("text mark") << R"({"a":"1772600000000","b":1772600000000})" << OptionalRecord()
                               << "mark of \"a\" that is not a number" << ReadMap{{"b", kMarch}} << OptionalRecord();
    QTest::newRow("null mark") << R"({"a":null})" << OptionalRecord() << "not a number" << ReadMap{} << OptionalRecord();
    QTest::newRow("object mark") << R"({"a":{"t":1}})" << OptionalRecord() << "not a number" << ReadMap{} << OptionalRecord();
    // From here on there is no object to take marks from: plausibleMarks answers with an empty
    // map, kept with nullopt.
    QTest::newRow("array") << "[1772600000000]" << OptionalRecord() << "JSON object of numbers" << ReadMap{} << OptionalRecord();
    QTest::newRow("not JSON") << "stage_01" << OptionalRecord() << "JSON object of numbers" << ReadMap{} << OptionalRecord();
    QTest::newRow("empty text") << "" << OptionalRecord() << "JSON object of numbers" << ReadMap{} << OptionalRecord();
}

void TestReadMap::readings()
{
    QFETCH(QString, text);
    QFETCH(OptionalRecord, parsed);
    QFETCH(QString, fault);
    QFETCH(ReadMap, plausible);
    QFETCH(OptionalRecord, kept);

    QString said;
    QCOMPARE(ReadMaps::parse(text, &said), parsed);
    // An error text and a record exclude each other: said is filled exactly when parse refuses.
    QCOMPARE(said.isEmpty(), parsed.has_value());
    QVERIFY2(said.contains(fault), qPrintable(said));
    QCOMPARE(ReadMaps::plausibleMarks(text), plausible);
    QCOMPARE(ReadMaps::kept(text), kept);
}

void TestReadMap::encodedRecordsReadBack()
{
    // The non-Latin key and the one with a quote have to survive JSON escaping in both directions.
    const ReadMap record{{"stage_01.1.1", kMarch}, {"stage_24.驻足", kLast}, {"a\"b", kFirst}};
    QCOMPARE(ReadMaps::parse(ReadMaps::encode(record)), OptionalRecord(record));
    QCOMPARE(ReadMaps::encode({}), QString("{}"));
    // A kept record of any date writes and reads back whole.
    const ReadMap old{{"s.1", 5}};
    // parse would refuse the mark 5 as outside its years, so kept does the reading here.
    QCOMPARE(ReadMaps::kept(ReadMaps::encode(old)), OptionalRecord(old));
}

void TestReadMap::mergeKeepsTheLaterMarkOfEachSection()
{
    // stage_01.1.2 is marked on both sides and 500 beats 300; sections known to one side only are
    // carried over. These small marks also show that merging does not filter by date.
    const ReadMap phone{{"stage_01.1.1", 100}, {"stage_01.1.2", 500}};
    const ReadMap laptop{{"stage_01.1.2", 300}, {"stage_02.2.1", 200}};
    const ReadMap both{{"stage_01.1.1", 100}, {"stage_01.1.2", 500}, {"stage_02.2.1", 200}};
    QCOMPARE(ReadMaps::merged(phone, laptop), both);
    QCOMPARE(ReadMaps::merged(laptop, phone), both);
    QCOMPARE(ReadMaps::merged({}, laptop), laptop);
}

QTEST_GUILESS_MAIN(TestReadMap)
#include "tst_read_map.moc"
