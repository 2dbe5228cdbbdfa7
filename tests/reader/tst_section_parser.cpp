/*
 * Checks how a section's text is divided into header lines and cards. The data table gives texts
 * with the body and cards expected from parseSection, and describe() turns each card into one line
 * for the comparison. Further tests look at findHeadings, at the colours and icons taken from the
 * kind table, and at parseAll, which must return the same result as parseSection even when its
 * cache has to replace entries.
 */
#include "reader/section_parser.h"

#include <QTest>

using namespace reader;

namespace {

// A card as one line of text, so that a failing case prints what it got.
QString describe(const SectionCard &card)
{
    return card.icon + u' ' + card.title + u" | " + card.content;
}

QStringList describe(const QList<SectionCard> &cards)
{
    QStringList lines;
    for (const SectionCard &card : cards)
        lines.append(describe(card));
    return lines;
}

} // namespace

class TestSectionParser : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void headingIsTheEarliestVariant();
    void cardsCarryTheKindTable();
    void cacheGivesTheParseResult();
};

void TestSectionParser::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("cards");

    QTest::newRow("empty") << QString() << QString() << QStringList();
    // Without a heading there is neither body nor card, even though the first line looks like a
    // title.
    QTest::newRow("no heading") << u"1.1里 · 标题\n只是一段话"_qs << QString() << QStringList();
    // Header lines count only ahead of the first heading, so this line in parentheses is card
    // text.
    QTest::newRow("starts with a heading")
        << u"🔦 核心视角\n（不是页眉）\n正文"_qs << QString() << QStringList{u"🔦 核心视角 | （不是页眉）\n正文"_qs};
    // Title, subtitle and place lines go to the body, trimmed. The other paragraphs move to the
    // front of the core card, each followed by a blank line.
    QTest::newRow("header lines and lead paragraphs")
        << u"  1.1里 · 标题\n（副题）\n引子一\n\n 引子二 \n📍 地点\n🔦 核心视角\n正文"_qs
        << u"1.1里 · 标题\n（副题）\n📍 地点"_qs
        << QStringList{u"🔦 核心视角 | 引子一\n\n引子二\n\n正文"_qs};
    QTest::newRow("里 without the spaced dot is a lead")
        << u"1.1里·标题\n🔦 核心视角\n正文"_qs << QString() << QStringList{u"🔦 核心视角 | 1.1里·标题\n\n正文"_qs};
    // Lead paragraphs can only join a core card that has content; no card is made for them.
    QTest::newRow("lead paragraphs without a core card are dropped")
        << u"引子\n💡【路上的灯】\n灯"_qs << QString() << QStringList{u"💡 路上的灯 | 灯"_qs};
    QTest::newRow("lead paragraphs with an empty core block are dropped")
        << u"引子\n🔦 核心视角\n💡 路上的灯\n灯"_qs << QString() << QStringList{u"💡 路上的灯 | 灯"_qs};
    QTest::newRow("colon heading drops its whole line")
        << u"核心视角：整句话。\n第二行\n🌊 井边叩问\n问"_qs << QString()
        << QStringList{u"🔦 核心视角 | 第二行"_qs, u"🌊 井边叩问 | 问"_qs};
    // The cut falls at the heading's offset, not at the line start. 问：本程 stays with the first
    // card, and the rest of that line goes with the heading.
    QTest::newRow("heading inside a line ends the text before it")
        << u"🌊 井边叩问\n问：本程核心视角：一句\n尾"_qs << QString()
        << QStringList{u"🌊 井边叩问 | 问：本程"_qs, u"🔦 核心视角 | 尾"_qs};
    // The template line is the earlier heading of the lamp kind, so the later 💡 line is ordinary
    // text.
    QTest::newRow("quarterly template opens the lamp card")
        << u"季度复盘模板\n表\n💡【路上的灯】\n灯"_qs << QString()
        << QStringList{u"💡 路上的灯 | 表\n💡【路上的灯】\n灯"_qs};
    QTest::newRow("a second heading of a kind is text")
        << u"💡【路上的灯】\n一\n💡【路上的灯】\n二\n🌊 井边叩问\n问"_qs << QString()
        << QStringList{u"💡 路上的灯 | 一\n💡【路上的灯】\n二"_qs, u"🌊 井边叩问 | 问"_qs};
    // The ideographic space counts as white space, so this block is empty after trimming.
    QTest::newRow("a block of only its heading yields no card")
        << u"🔦 核心视角  \n\u3000\n🌊 井边叩问\n问"_qs << QString() << QStringList{u"🌊 井边叩问 | 问"_qs};
    QTest::newRow("walker notes from its earliest pattern")
        << u"\u26A0\uFE0F 注意事项\n甲\n\u26A0\uFE0F 文化敏感提示\n乙"_qs << QString()
        << QStringList{u"\u26A0\uFE0F 行者须知 | 甲\n\u26A0\uFE0F 文化敏感提示\n乙"_qs};
    // The icon comes from the kind table, so the card has the variation selector that the text
    // lacks.
    QTest::newRow("warning sign without selector")
        << u"\u26A0【行者须知】\n甲"_qs << QString() << QStringList{u"\u26A0\uFE0F 行者须知 | 甲"_qs};
    // The selector stands between the emoji and the words and breaks the match.
    QTest::newRow("map emoji with a variation selector is no heading")
        << u"🗺\uFE0F 今日当行的路\n走"_qs << QString() << QStringList();
    QTest::newRow("cards in text order")
        << u"🌊 井边叩问\n问\n🔦 核心视角\n观\n💡 路上的灯\n灯"_qs << QString()
        << QStringList{u"🌊 井边叩问 | 问"_qs, u"🔦 核心视角 | 观"_qs, u"💡 路上的灯 | 灯"_qs};
    // No carriage return may remain in the body or the card.
    QTest::newRow("CR LF line breaks")
        << u"1.1里 · 题\r\n🔦 核心视角\r\n正文\r\n"_qs << u"1.1里 · 题"_qs << QStringList{u"🔦 核心视角 | 正文"_qs};

    // Entries of the walker kinds.
    QTest::newRow("entries in digit order")
        << u"👣 【过来人的脚印】\n👣过来人②：二\n👣过来人①：一"_qs << QString()
        << QStringList{u"👣 过来人的脚印 | 👣👣 过来人①：一\n👣👣 过来人②：二"_qs};
    // The entry without a digit sorts ahead of the numbered ones. 甲 and 乙 share that place, so the
    // later 乙 replaces 甲.
    QTest::newRow("unnumbered entry first, later duplicate wins")
        << u"👣 【过来人的脚印】\n👣过来人⑩：十\n👣过来人：甲\n👣👣过来人：乙"_qs << QString()
        << QStringList{u"👣 过来人的脚印 | 👣👣 过来人：乙\n👣👣 过来人⑩：十"_qs};
    // The middle dot separates marker and text just as a colon does, and is rewritten as a
    // full-width colon.
    QTest::newRow("empty entry dropped, text before the first entry dropped")
        << u"👣 【过来人的脚印】\n开场白\n👣过来人①：  \n👣过来人②· 二"_qs << QString()
        << QStringList{u"👣 过来人的脚印 | 👣👣 过来人②：二"_qs};
    // An ASCII colon and a space before the colon are accepted too. Lines up to the next marker
    // belong to the entry.
    QTest::newRow("entry over several lines")
        << u"👣👣过来人①:第一行\n第二行\n👣过来人② ：二"_qs << QString()
        << QStringList{u"👣 过来人的脚印 | 👣👣 过来人①：第一行\n第二行\n👣👣 过来人②：二"_qs};
    // The first entry itself opens the block here, so dropping its line as a heading would lose 甲.
    QTest::newRow("fellow block opening with an entry keeps it")
        << u"🚶同是路人①：甲\n🚶同是路人②：乙"_qs << QString()
        << QStringList{u"🚶 同是路人 | 🚶🚶 同是路人①：甲\n🚶🚶 同是路人②：乙"_qs};
    // A bracketed heading takes its whole line with it, even an entry written on the same line.
    QTest::newRow("bracketed fellow heading drops its line")
        << u"🚶 【同是路人】 🚶同是路人：丢\n正文"_qs << QString() << QStringList{u"🚶 同是路人 | 正文"_qs};
    // A marker needs a separator after its name; without one it is story text.
    QTest::newRow("no entry markers: text unchanged")
        << u"👣 【过来人的脚印】\n一个故事\n👣过来人 没有冒号"_qs << QString()
        << QStringList{u"👣 过来人的脚印 | 一个故事\n👣过来人 没有冒号"_qs};
    QTest::newRow("kept plain footprint heading without entries")
        << u"👣过来人的脚印\n故事"_qs << QString() << QStringList{u"👣 过来人的脚印 | 👣过来人的脚印\n故事"_qs};
    // The heading line is kept as content at first, then goes as text before the first entry.
    QTest::newRow("kept plain footprint heading before entries")
        << u"👣过来人的脚印\n👣过来人①：一"_qs << QString() << QStringList{u"👣 过来人的脚印 | 👣👣 过来人①：一"_qs};
    // Dropping the empty entry would leave no entries at all, so the text stays as it was.
    QTest::newRow("only empty entries: text unchanged")
        << u"🚶 同是路人\n🚶同是路人①：\n"_qs << QString() << QStringList{u"🚶 同是路人 | 🚶同是路人①："_qs};
}

void TestSectionParser::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, body);
    QFETCH(QStringList, cards);
    const ParseResult result = parseSection(text);
    QCOMPARE(result.body, body);
    QCOMPARE(describe(result.sections), cards);
}

void TestSectionParser::headingIsTheEarliestVariant()
{
    // "👣👣过来人" and "👣👣" start at the same place; "👣过来人" one unit later
    // inside it; the kind starts at the earliest of them.
    const QString text = u"前言\n👣👣过来人①：一\n🔦 核心视角\n观"_qs;
    const QList<FoundHeading> headings = findHeadings(text);
    QCOMPARE(headings.size(), 2);
    QCOMPARE(headings[0].kind, CardKind::Footprints);
    // Counted in UTF-16 units: two characters and a line break precede the first emoji.
    QCOMPARE(headings[0].index, 3);
    QCOMPARE(headings[1].kind, CardKind::CorePerspective);
}

// Covers the colours, which describe() leaves out of its line.
void TestSectionParser::cardsCarryTheKindTable()
{
    const ParseResult result = parseSection(u"\U0001F5FA 今日当行的路\n路\n\u26A0\uFE0F 行者须知\n知"_qs);
    QCOMPARE(result.sections.size(), 2);
    QCOMPARE(result.sections[0].color, Argb(0xFF5AADAD));
    QCOMPARE(result.sections[0].icon, u"\U0001F5FA"_qs);
    QCOMPARE(result.sections[1].icon, u"\u26A0\uFE0F"_qs);
    QCOMPARE(result.sections[1].color, Argb(0xFFB8A060));
}

void TestSectionParser::cacheGivesTheParseResult()
{
    // More texts than the cache holds, each asked for twice, by the same instance
    // and by an equal copy.
    QStringList texts;
    for (int i = 0; i < 20; ++i)
        texts.append(u"🔦 核心视角\n第"_qs + QString::number(i) + u"段"_qs);
    // The second round asks again for texts that later ones may have pushed out of the cache.
    for (int round = 0; round < 2; ++round) {
        for (const QString &text : texts) {
            QCOMPARE(parseAll(text), parseSection(text));
            // Copies the characters into a buffer of its own, so that a lookup cannot rely on
            // shared string data.
            const QString copy = QString(text.constData(), text.size());
            QCOMPARE(parseAll(copy), parseSection(text));
        }
    }
    QCOMPARE(parseAll(QString()), ParseResult());
}

QTEST_APPLESS_MAIN(TestSectionParser)
#include "tst_section_parser.moc"
