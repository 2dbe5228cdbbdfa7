/*
 * Checks a JSON reader that keeps whether a number was written as an integer or as a real.
 * Accepted texts are compared with an expected QVariant, down to the types of nested members.
 * Refused texts must give nullopt together with a message.
 */
#include "protocol/typed_json.h"

#include <QTest>
#include <QVariantList>
#include <QVariantMap>

// A slot whose name ends in _data fills the rows for the slot of the same name, which Qt Test then
// runs once per row.
class TestTypedJson : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheWrittenForm_data();
    void keepsTheWrittenForm();
    void rejectsWhatIsNotJson_data();
    void rejectsWhatIsNotJson();
};

void TestTypedJson::keepsTheWrittenForm_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QVariant>("value");

    // A number without point or exponent that fits 64 bits becomes a qint64; the other numbers
    // become doubles.
    QTest::newRow("integer") << QByteArray("5") << QVariant(qint64(5));
    // Blanks around the value are allowed, and the sign of an integer zero is dropped.
    QTest::newRow("negative zero") << QByteArray(" -0 ") << QVariant(qint64(0));
    // 2^53 + 1: passing through a double would turn it into 9007199254740992.
    QTest::newRow("beyond 53 bits") << QByteArray("9007199254740993") << QVariant(qint64(9007199254740993));
    QTest::newRow("integral fraction") << QByteArray("5.0") << QVariant(5.0);
    QTest::newRow("exponent") << QByteArray("1E3") << QVariant(1000.0);
    // Larger than 9223372036854775807, the highest qint64, so it falls back to a double.
    QTest::newRow("beyond 64 bits") << QByteArray("12345678901234567890") << QVariant(12345678901234567890.0);
    QTest::newRow("real") << QByteArray("-2.5e-1") << QVariant(-0.25);
    // Mixes raw UTF-8 with escapes; the two surrogate escapes have to join into one emoji.
    QTest::newRow("text with escapes")
        << QByteArray(R"("\"行\" \u00e9\ud83d\ude00\/\n")") << QVariant(QString("\"行\" é😀/\n"));
    QTest::newRow("booleans in an array")
        << QByteArray("[true,false]") << QVariant(QVariantList{true, false});
    QTest::newRow("null") << QByteArray("null") << QVariant::fromValue(nullptr);
    QTest::newRow("nested")
        << QByteArray(R"({"a":{"b":[1,1.5,"c"]},"d":{}})")
        << QVariant(QVariantMap{{"a", QVariantMap{{"b", QVariantList{qint64(1), 1.5, "c"}}}},
                                {"d", QVariantMap()}});
}

// QVariant's == calls 5 and 5.0 equal; the types must match too.
static void compareTyped(const QVariant &actual, const QVariant &expected)
{
    QCOMPARE(actual.typeId(), expected.typeId());
    if (expected.typeId() == QMetaType::QVariantList) {
        // The sizes are compared first so that at(i) stays within actual: a failing QCOMPARE
        // returns before the loop.
        QCOMPARE(actual.toList().size(), expected.toList().size());
        for (qsizetype i = 0; i < expected.toList().size(); ++i)
            compareTyped(actual.toList().at(i), expected.toList().at(i));
    } else if (expected.typeId() == QMetaType::QVariantMap) {
        // Both key lists come sorted from QVariantMap, so member order in the text plays no part.
        QCOMPARE(actual.toMap().keys(), expected.toMap().keys());
        for (const QString &key : expected.toMap().keys())
            compareTyped(actual.toMap().value(key), expected.toMap().value(key));
    } else if (expected.typeId() != QMetaType::Nullptr) {
        // Nulls never get here; the type check above already settles them.
        QCOMPARE(actual, expected);
    }
}

void TestTypedJson::keepsTheWrittenForm()
{
    QFETCH(QByteArray, text);
    QFETCH(QVariant, value);
    const std::optional<QVariant> parsed = TypedJson::parse(text);
    QVERIFY(parsed);
    compareTyped(*parsed, value);
}

void TestTypedJson::rejectsWhatIsNotJson_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("trailing comma") << QByteArray(R"({"a":1,})");
    QTest::newRow("missing comma") << QByteArray("[1 2]");
    QTest::newRow("missing colon") << QByteArray(R"({"a" 1})");
    QTest::newRow("unquoted name") << QByteArray("{a:1}");
    QTest::newRow("leading zero") << QByteArray("01");
    QTest::newRow("bare point") << QByteArray("1.");
    QTest::newRow("no integer part") << QByteArray(".5");
    QTest::newRow("lone minus") << QByteArray("-");
    // A double ends near 1.8e308; the text is refused rather than read as infinity.
    QTest::newRow("number out of range") << QByteArray("1e400");
    QTest::newRow("NaN") << QByteArray("NaN");
    QTest::newRow("bad escape") << QByteArray(R"("\x")");
    QTest::newRow("short unicode escape") << QByteArray(R"("\u12")");
    // Not a raw string, so a real line break byte reaches the parser, where JSON wants it escaped.
    QTest::newRow("raw line break in text") << QByteArray("\"a\nb\"");
    QTest::newRow("unterminated text") << QByteArray("\"abc");
    QTest::newRow("cut literal") << QByteArray("tru");
    QTest::newRow("two values") << QByteArray("1 2");
    QTest::newRow("unclosed array") << QByteArray("[1,");
    // An unclosed array is refused at any depth; what this row adds is that parse comes back with
    // an error from 10000 levels.
    QTest::newRow("nested beyond reason") << QByteArray(10000, '[');
}

void TestTypedJson::rejectsWhatIsNotJson()
{
    QFETCH(QByteArray, text);
    QString error;
    QCOMPARE(TypedJson::parse(text, &error), std::nullopt);
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestTypedJson)
#include "tst_typed_json.moc"
