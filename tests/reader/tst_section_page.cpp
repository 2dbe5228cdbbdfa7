/*
 * Checks the steps that turn a parsed section into what its page shows: the layout of the lamp
 * card, the text of the footprint card, the header, the role of a stage and the ids that mark a
 * stopover. Most tests pair a data table with a slot that makes one call and compares the result.
 * The last test runs parseSection and pageCards in sequence, where the role line and the removal
 * of an empty footprint card come together.
 */
#include "reader/footprint.h"
#include "reader/lamp_layout.h"
#include "reader/page_cards.h"
#include "reader/section_header.h"

#include <QTest>

using namespace reader;

namespace {

// A piece as one line: "plain:…", "unclosed:…" (as shown) or "verse:ref|verse|interp".
QStringList describe(const QList<LampPiece> &pieces)
{
    QStringList lines;
    for (const LampPiece &p : pieces) {
        switch (p.kind) {
        case LampPiece::Kind::Plain:
            lines.append(u"plain:"_qs + p.shownText());
            break;
        case LampPiece::Kind::Unclosed:
            lines.append(u"unclosed:"_qs + p.shownText());
            break;
        case LampPiece::Kind::Verse:
            // The three parts are joined by bars, so an empty part still shows, as in "verse:经||".
            lines.append(u"verse:"_qs + p.reference + u'|' + p.verse + u'|' + p.interpretation);
            break;
        }
    }
    return lines;
}

} // namespace

class TestSectionPage : public QObject
{
    Q_OBJECT

private slots:
    void lampLayout_data();
    void lampLayout();
    void lampDisplayTexts();
    void footprintText_data();
    void footprintText();
    void headerText_data();
    void headerText();
    void roles_data();
    void roles();
    void stopoverIds_data();
    void stopoverIds();
    void pageCards();
};

void TestSectionPage::lampLayout_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("reference, verse and interpretation")
        << u"📖 诗篇 119:105 “你的话是我脚前的灯。”\n【解读】灯只照亮一小段路。"_qs
        << QStringList{u"verse:诗篇 119:105|你的话是我脚前的灯。|【解读】灯只照亮一小段路。"_qs};
    QTest::newRow("no interpretation, ASCII quotes")
        << u"📖 约翰福音 8:12 \"我是世界的光\""_qs << QStringList{u"verse:约翰福音 8:12|我是世界的光|"_qs};
    // The verse runs to the last closing mark before 【解读】, not to the first one.
    QTest::newRow("inner quotation marks stay in the verse")
        << u"📖 经 1:1 “他说“来”，就来了。”【解读】解"_qs << QStringList{u"verse:经 1:1|他说“来”，就来了。|【解读】解"_qs};
    // Closing marks are looked for only ahead of 【解读】. There is none here, so the piece is shown
    // whole, with its 📖.
    QTest::newRow("closing mark after the interpretation does not count")
        << u"📖 经 1:1 “未完【解读】说“是”"_qs << QStringList{u"unclosed:📖 经 1:1 “未完【解读】说“是”"_qs};
    QTest::newRow("opening mark without a closing one")
        << u"📖 经 1:1 “没有收尾"_qs << QStringList{u"unclosed:📖 经 1:1 “没有收尾"_qs};
    // The verse must open before the interpretation; in the other order the piece also counts as
    // unclosed.
    QTest::newRow("interpretation before the opening mark")
        << u"📖 【解读】先解 “后经”"_qs << QStringList{u"unclosed:📖 【解读】先解 “后经”"_qs};
    // Text before the first 📖 is a piece of its own, and its closing line break is trimmed.
    QTest::newRow("no quotation mark is plain")
        << u"默想：今天的功课。\n📖 经 2:2 “经文”"_qs
        << QStringList{u"plain:默想：今天的功课。"_qs, u"verse:经 2:2|经文|"_qs};
    // A piece with nothing but white space yields no entry.
    QTest::newRow("empty pieces are skipped") << u"📖📖 \n📖"_qs << QStringList();
    // Quotation marks with nothing between them still make a verse, unlike a blank piece.
    QTest::newRow("empty verse between two marks") << u"📖 经 “”"_qs << QStringList{u"verse:经||"_qs};
}

void TestSectionPage::lampLayout()
{
    QFETCH(QString, run);
    QFETCH(QStringList, pieces);
    // The qualifier is needed: inside the class the plain name would find the test slot.
    QCOMPARE(describe(reader::lampLayout(run)), pieces);
}

void TestSectionPage::lampDisplayTexts()
{
    const QList<LampPiece> pieces = reader::lampLayout(u"引\n📖 经 1:1 “光”"_qs);
    QCOMPARE(pieces.size(), 2);
    // Tells text ahead of the first 📖 from a piece that follows one.
    QVERIFY(!pieces[0].afterBook);
    QVERIFY(pieces[1].afterBook);
    QCOMPARE(pieces[1].referenceLine(), u"📖 经 1:1"_qs);
    // The verse is stored without its marks and shown in ASCII ones, although the source has curly
    // ones.
    QCOMPARE(pieces[1].quotedVerse(), u"\"光\""_qs);
}

void TestSectionPage::footprintText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("heading line removed") << u"👣【过来人的脚印】\n故事"_qs << u"故事"_qs;
    QTest::newRow("with white space") << u" 👣 \u3000【过来人的脚印】 \n\n故事 "_qs << u"故事"_qs;
    QTest::newRow("only the heading") << u"👣 【过来人的脚印】"_qs << QString();
    // The heading line goes only when nothing else stands on it; otherwise the text is left
    // unchanged.
    QTest::newRow("heading with more text stays") << u"👣【过来人的脚印】续\n故事"_qs << u"👣【过来人的脚印】续\n故事"_qs;
    QTest::newRow("entries stay") << u"👣👣 过来人①：一"_qs << u"👣👣 过来人①：一"_qs;
}

void TestSectionPage::footprintText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(footprintCardText(text), shown);
}

void TestSectionPage::headerText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("header");
    QTest::newRow("all three") << u"题"_qs << u"副"_qs << u"地"_qs << u"题\n（副）\n地"_qs;
    // An empty part takes its line and its parentheses with it, so no blank line is left.
    QTest::newRow("empty subtitle") << u"题"_qs << QString() << u"地"_qs << u"题\n地"_qs;
    QTest::newRow("none") << QString() << QString() << QString() << QString();
}

void TestSectionPage::headerText()
{
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, location);
    QFETCH(QString, header);
    QCOMPARE(reader::headerText(title, subtitle, location), header);
}

void TestSectionPage::roles_data()
{
    QTest::addColumn<QString>("stageId");
    QTest::addColumn<QString>("role");
    QTest::newRow("stage_05") << u"stage_05"_qs << u"建造者"_qs;
    QTest::newRow("stage_24") << u"stage_24"_qs << u"同行者"_qs;
    QTest::newRow("no digits") << u"stage_xx"_qs << u"创造主"_qs;
    // Digits may stand between letters: the result differs from the one for an id without digits.
    QTest::newRow("digits anywhere") << u"s1t2"_qs << u"见证者"_qs;
    // 0 and 25 can be read as numbers but have no role, so the result is empty. An id without a
    // readable number gets 创造主 instead.
    QTest::newRow("zero") << u"stage_00"_qs << QString();
    QTest::newRow("25") << u"stage_25"_qs << QString();
    // Twenty nines do not fit into 64 bits. The id is then treated like one without digits.
    QTest::newRow("too large to read") << u"99999999999999999999"_qs << u"创造主"_qs;
    QTest::newRow("full-width digits do not count") << u"stage_１２"_qs << u"创造主"_qs;
}

void TestSectionPage::roles()
{
    QFETCH(QString, stageId);
    QFETCH(QString, role);
    QCOMPARE(stageRole(stageId), role);
}

void TestSectionPage::stopoverIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("stopover");
    QTest::newRow("zhu") << u"zhu"_qs << true;
    QTest::newRow("驻足") << u"驻足"_qs << true;
    QTest::newRow("contains 驻足") << u"3.驻足"_qs << true;
    // zhu counts as the whole id or after an underscore at the end, in lower case only, while 驻足
    // counts anywhere in the id.
    QTest::newRow("ends with _zhu") << u"stage_03_zhu"_qs << true;
    QTest::newRow("Zhu") << u"Zhu"_qs << false;
    QTest::newRow("zhu prefix") << u"zhu_1"_qs << false;
    QTest::newRow("ordinary") << u"3.1"_qs << false;
}

void TestSectionPage::stopoverIds()
{
    QFETCH(QString, id);
    QFETCH(bool, stopover);
    QCOMPARE(isStopoverId(id), stopover);
}

void TestSectionPage::pageCards()
{
    // The second footprint heading is plain text to the parser and becomes the content of that
    // card. footprintCardText then removes it, which leaves nothing to show.
    const ParseResult parsed = parseSection(u"🔦 核心视角\n观\n👣【过来人的脚印】\n👣 【过来人的脚印】\n🌊 井边叩问\n问"_qs);
    const QList<SectionCard> cards = reader::pageCards(parsed, u"stage_05");
    // The footprint block holds only a repeated heading line, so its card goes.
    QCOMPARE(cards.size(), 2);
    // The role of stage_05 goes in brackets above the core perspective, followed by a blank line.
    QCOMPARE(cards[0].content, u"【建造者】\n\n观"_qs);
    QCOMPARE(cards[1].icon, u"🌊"_qs);
    // Stage 30 has no role, so the content gets no line in front.
    QCOMPARE(reader::pageCards(parsed, u"stage_30")[0].content, u"观"_qs);
}

QTEST_APPLESS_MAIN(TestSectionPage)
#include "tst_section_page.moc"
