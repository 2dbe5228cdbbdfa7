/*
 * Checks how a body text is split into text items and table items, and how the lines of a table
 * become rows of cells. Sample texts go through bodyItems once for each of two table variants,
 * each with its own expected list, because the variants differ on blank rows and on text of white
 * space. A last test builds random texts and holds findTableBlocks against a regular expression
 * that defines where a table starts and ends.
 */
#include "reader/ecma.h"
#include "reader/table_blocks.h"

#include <QRandomGenerator>
#include <QTest>

using namespace reader;

namespace {

// Items as text lines: "T:text" or "R:cell|cell" per row, so failures print plainly.
QStringList describe(const QList<BodyItem> &items)
{
    QStringList lines;
    for (const BodyItem &item : items) {
        if (item.type == BodyItem::Type::Text) {
            lines.append(u"T:"_qs + item.text);
            continue;
        }
        for (const QStringList &row : item.rows)
            lines.append(u"R:"_qs + row.join(u'|'));
        // The closing "-" keeps two neighbouring tables apart and makes a table visible even when
        // it has no rows.
        lines.append(u"-"_qs);
    }
    return lines;
}

const QString kStart = u"📊TBLSTART"_qs;
const QString kEnd = u"📊TBLEND"_qs;

} // namespace

class TestTableBlocks : public QObject
{
    Q_OBJECT

private slots:
    void items_data();
    void items();
    void rowRules_data();
    void rowRules();
    void agreesWithTheExpression();
};

void TestTableBlocks::items_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("card");
    QTest::addColumn<QStringList>("stopover");

    const QString s = kStart;
    const QString e = kEnd;
    QTest::newRow("plain table between text")
        << u"前\n"_qs + s + u"\na|b\n1|2\n"_qs + e + u"\n后"_qs
        << QStringList{u"T:前"_qs, u"R:a|b"_qs, u"R:1|2"_qs, u"-"_qs, u"T:后"_qs}
        << QStringList{u"T:前"_qs, u"R:a|b"_qs, u"R:1|2"_qs, u"-"_qs, u"T:后"_qs};
    QTest::newRow("CR LF line breaks")
        << s + u" \r\na | b \r\n1|2\r\n"_qs + e + u"\r\n"_qs
        << QStringList{u"R:a|b"_qs, u"R:1|2"_qs, u"-"_qs}
        << QStringList{u"R:a|b"_qs, u"R:1|2"_qs, u"-"_qs};
    // SectionCard drops rows whose cells are all empty. Stopover keeps them: the blank line is one
    // empty cell and prints "R:", while " | " is two trimmed empty cells and prints "R:|".
    QTest::newRow("blank line and empty row inside")
        << s + u"\na|b\n\n | \n1|2\n"_qs + e
        << QStringList{u"R:a|b"_qs, u"R:1|2"_qs, u"-"_qs}
        << QStringList{u"R:a|b"_qs, u"R:"_qs, u"R:|"_qs, u"R:1|2"_qs, u"-"_qs};
    QTest::newRow("end marker in mid-line does not close")
        << s + u"\na|b 📊TBLEND\n1|2\n  "_qs + e + u" 尾"_qs
        << QStringList{u"R:a|b 📊TBLEND"_qs, u"R:1|2"_qs, u"-"_qs, u"T:尾"_qs}
        << QStringList{u"R:a|b 📊TBLEND"_qs, u"R:1|2"_qs, u"-"_qs, u"T:尾"_qs};
    // The start line uses up its line break, so the marker behind it has none left in front and
    // becomes the first row. The second end marker has one and closes the table.
    QTest::newRow("end marker right after the start line does not close")
        << s + u"\n"_qs + e + u"\na\n"_qs + e
        << QStringList{u"R:📊TBLEND"_qs, u"R:a"_qs, u"-"_qs}
        << QStringList{u"R:📊TBLEND"_qs, u"R:a"_qs, u"-"_qs};
    QTest::newRow("two tables, each closed by its nearest end")
        << s + u"\nx\n"_qs + e + u"\n中\n"_qs + s + u"\ny\n"_qs + e
        << QStringList{u"R:x"_qs, u"-"_qs, u"T:中"_qs, u"R:y"_qs, u"-"_qs}
        << QStringList{u"R:x"_qs, u"-"_qs, u"T:中"_qs, u"R:y"_qs, u"-"_qs};
    QTest::newRow("start without end stays text")
        << u"前\n"_qs + s + u"\na|b"_qs
        << QStringList{u"T:前\n"_qs + s + u"\na|b"_qs}
        << QStringList{u"T:前\n"_qs + s + u"\na|b"_qs};
    QTest::newRow("start marker with text after it on its line")
        << s + u" 表\na\n"_qs + e
        << QStringList{u"T:"_qs + s + u" 表\na\n"_qs + e}
        << QStringList{u"T:"_qs + s + u" 表\na\n"_qs + e};
    // With its blank row dropped, the table has nothing left and SectionCard yields no item for
    // it, not even an empty one.
    QTest::newRow("a table of only blank lines")
        << u"前\n"_qs + s + u"\n \n"_qs + e
        << QStringList{u"T:前"_qs}
        << QStringList{u"T:前"_qs, u"R:"_qs, u"-"_qs};
    QTest::newRow("white space only")
        << u" \n\u3000 "_qs << QStringList() << QStringList{u"T: \n\u3000 "_qs};
}

void TestTableBlocks::items()
{
    QFETCH(QString, text);
    QFETCH(QStringList, card);
    QFETCH(QStringList, stopover);
    QCOMPARE(describe(bodyItems(text, TableVariant::SectionCard)), card);
    QCOMPARE(describe(bodyItems(text, TableVariant::Stopover)), stopover);
}

void TestTableBlocks::rowRules_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QList<QStringList>>("rows");
    // Three bars cut the line into four cells, and the empty outer ones are kept.
    QTest::newRow("outer bars give empty first and last cells")
        << u"|甲|乙|"_qs << QList<QStringList>{{QString(), u"甲"_qs, u"乙"_qs, QString()}};
    QTest::newRow("a line without bars is one cell") << u"整行"_qs << QList<QStringList>{{u"整行"_qs}};
    QTest::newRow("cells trimmed of ideographic space and CR")
        << u"\u3000甲\u3000|乙\r"_qs << QList<QStringList>{{u"甲"_qs, u"乙"_qs}};
    QTest::newRow("rows keep their own length")
        << u"a|b|c\n1|2\n1|2|3|4"_qs
        << QList<QStringList>{{u"a"_qs, u"b"_qs, u"c"_qs}, {u"1"_qs, u"2"_qs}, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}};
}

void TestTableBlocks::rowRules()
{
    QFETCH(QString, lines);
    QFETCH(QList<QStringList>, rows);
    QCOMPARE(tableRows(lines, TableVariant::SectionCard), rows);
}

void TestTableBlocks::agreesWithTheExpression()
{
    // The hand-written search must find exactly what the expression finds, on texts
    // built from the pieces that matter.
    const ecma::Regex expression(u"📊TBLSTART[ \\t]*\\r?\\n([\\s\\S]*?)\\r?\\n[ \\t]*📊TBLEND");
    // "📊" followed by "TBLEND" forms an end marker out of two pieces, and the lone "\r" tests line
    // breaks that are only half there.
    const QStringList pieces = {kStart, kEnd, u"\n"_qs, u"\r\n"_qs, u"\r"_qs, u" "_qs, u"\t"_qs,
                                u"a|b"_qs, u"文"_qs, u"📊"_qs, u"TBLEND"_qs};
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 5000; ++round) {
        QString text;
        // The upper bound is exclusive: a text has 1 to 13 pieces.
        const int count = random.bounded(1, 14);
        for (int i = 0; i < count; ++i)
            text += pieces[random.bounded(pieces.size())];
        const QList<ecma::Match> expected = expression.matchAll(text);
        const QList<TableBlock> found = findTableBlocks(text);
        // A failed comparison leaves the test here, so the loop below cannot index past the
        // shorter list.
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            QCOMPARE(found[i].start, expected[i].start());
            QCOMPARE(found[i].end, expected[i].end());
            // The rows exclude the line breaks around them. In UTF-16 units, start marker, "\n",
            // "a|b", "\n", end marker gives a block from 0 to 23 with rows from 11 to 14.
            QCOMPARE(found[i].rowsStart, expected[i].group(1).start);
            QCOMPARE(found[i].rowsEnd, expected[i].group(1).end);
        }
    }
}

QTEST_APPLESS_MAIN(TestTableBlocks)
#include "tst_table_blocks.moc"
