/*
 * Checks the search from the folding of characters up to the index built from the program's own
 * handbook. Text and query are folded alike, so that case, width and accent form do not matter;
 * matches are found in the folded text and then mapped back to ranges of the original. The query
 * rows run against a small handbook indexed once at the start, and the last test builds the real
 * index through the asynchronous service.
 */
#include "reader/search_fold.h"
#include "services/search_service.h"
#include "test_platform.h"

#include <QCoro/QCoroTask>
#include <QTest>

// Searching a small handbook written for the purpose: the folds, several words, the
// passages a reader sees (cards, verses, table cells, the stopover) and the order.
class TestSearchService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folding_data();
    void folding();
    void queries_data();
    void queries();
    void highlightsMapBackToTheText_data();
    void highlightsMapBackToTheText();
    void longPassagesAreCutAroundTheMatch();
    void indexFromTheAssetsOnAWorker();

private:
    // Filled once in initTestCase, which Qt Test calls before the first test, and then just read,
    // so the query rows do not depend on their order.
    reader::SearchIndex m_index;
};

namespace {

// Stage 1 keeps its walker notes before 1.2 in the file; the grid puts them after.
const QHash<QString, QString> kHandbook{
    {"assets/data/index.json",
     uR"({"stages":[{"id":"stage_01","title":"起初的呼召"},{"id":"stage_02","title":"不独行的路"}]})"_qs},
    {"assets/data/stage_01.json", uR"({"sections":[
        {"id":"1.1","title":"安息的起点","content":"🔦【核心视角】\n人需要安息，ＡＩ 也替代不了。\n\n💡【路上的灯】\n📖 创世记 2:2 “到第七日，神歇了他一切的工，安息了。”\n【解读】安息不是懒惰。\n\n🗺 今日当行的路\n📊TBLSTART\n时间|要做的事\n清晨|默想 Sabbath\n📊TBLEND\n"},
        {"id":"1.xingzhe","title":"行者须知","content":"⚠️ 行者须知\n分享时请隐去姓名。管家 οἰκον\u1F79μος 的本分。"},
        {"id":"1.2","title":"爱惜光阴","content":"🔦【核心视角】\n要爱惜光阴。\n\n🌊 井边叩问\n你上一次安息是什么时候？"},
        {"id":"1.驻足","title":"起初的驻足","content":"回望这一程：安息与光阴。\n📊TBLSTART\n问题|回答\n何为管家|受托的人\n📊TBLEND"}
    ]})"_qs},
    {"assets/data/stage_02.json", uR"({"sections":[
        {"id":"2.1","title":"同在","content":"🔦【核心视角】\n保惠师与我们同在，Full-width 与 ｆｕｌｌ 一样。"}
    ]})"_qs},
    {"assets/data/preface.json", uR"({"title":"前言","content":"这是一本路上的手册，讲安息，也讲光阴。"})"_qs},
    {"assets/data/conclusion.json",
     uR"({"title":"全书结语","content":"一程一里，慢慢前行。","sections":[{"id":"结语","content":"愿你走得慢，也走得远。"}]})"_qs},
};

// The id of a hit's document as the table names it: the section id, or the title.
QString nameOf(const reader::SearchIndex &index, const reader::SearchHit &hit)
{
    // The preface and the conclusion have no section id and go by their titles.
    const reader::SearchDocument &document = index.document(hit.document);
    return document.sectionId.isEmpty() ? document.title : document.sectionId;
}

// Cuts the marked words out of the snippet's own text. The ranges must therefore count from the
// start of the snippet, not of the passage or of its folded form.
QStringList marked(const reader::SearchSnippet &snippet)
{
    QStringList words;
    for (const reader::TextRange &range : snippet.highlights)
        words.append(snippet.text.sliced(range.start, range.length));
    return words;
}

} // namespace

void TestSearchService::initTestCase()
{
    m_index = SearchService::buildIndex(kHandbook);
}

// Folding may change the length: a ligature becomes two letters, a letter with its combining
// accent becomes one. White space is dropped altogether, not squeezed to one space, and a final
// sigma folds to the ordinary one.
void TestSearchService::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("full width letters and digits") << u"ＡＢＣ１２"_qs << "abc12";
    QTest::newRow("half width katakana") << u"ｶﾀｶﾅ"_qs << u"カタカナ"_qs;
    QTest::newRow("white space of any kind") << u" a\tb\u3000c\n"_qs << "abc";
    QTest::newRow("ligature") << u"\uFB01le"_qs << "file";
    QTest::newRow("combining accent") << u"e\u0301"_qs << u"é"_qs;
    QTest::newRow("greek capitals and final sigma") << u"ΣΟΦΊΑΣ"_qs << u"σοφίασ"_qs;
    QTest::newRow("greek oxia is tonos") << u"\u1F79"_qs << u"\u03CC"_qs;
    QTest::newRow("chinese as written") << u"爱惜光阴，"_qs << u"爱惜光阴,"_qs;
    QTest::newRow("emoji unchanged") << u"📖"_qs << u"📖"_qs;
}

void TestSearchService::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(reader::foldForSearch(text), folded);
}

// Hits come in reading order. Cards count from 0 within a section, and -1 stands for text outside
// any card, such as the preface or the stopover. The snippets hold the text as the reader sees it:
// the heading 【核心视角】 of the data appears under another title.
void TestSearchService::queries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("documents"); // in reading order
    QTest::addColumn<int>("card");              // of the first hit
    QTest::addColumn<QString>("snippet");       // the first hit's first snippet
    QTest::addColumn<QStringList>("highlights");

    QTest::newRow("chinese, in reading order")
        << u"安息"_qs << QStringList{u"前言"_qs, "1.1", "1.2", u"1.驻足"_qs} << -1
        << u"这是一本路上的手册，讲安息，也讲光阴。"_qs << QStringList{u"安息"_qs};
    QTest::newRow("half width finds full width")
        << "ai" << QStringList{"1.1"} << 0 << u"【创造主】  人需要安息，ＡＩ 也替代不了。"_qs << QStringList{u"ＡＩ"_qs};
    QTest::newRow("full width finds both")
        << u"ＦＵＬＬ"_qs << QStringList{"2.1"} << 0 << u"【保惠师】  保惠师与我们同在，Full-width 与 ｆｕｌｌ 一样。"_qs
        << QStringList{"Full", u"ｆｕｌｌ"_qs};
    // All words must occur in one document, but not in one passage: 1.2 has 光阴 in its first card
    // and 安息 in its second. 1.1 lacks 光阴 and is left out.
    QTest::newRow("several words in one section")
        << u"安息 光阴"_qs << QStringList{u"前言"_qs, "1.2", u"1.驻足"_qs} << -1
        << u"这是一本路上的手册，讲安息，也讲光阴。"_qs << QStringList{u"安息"_qs, u"光阴"_qs};
    QTest::newRow("ideographic space parts words")
        << u"  光阴\u3000安息 "_qs << QStringList{u"前言"_qs, "1.2", u"1.驻足"_qs} << -1
        << u"这是一本路上的手册，讲安息，也讲光阴。"_qs << QStringList{u"安息"_qs, u"光阴"_qs};
    QTest::newRow("no match") << u"不存在"_qs << QStringList{} << -1 << QString() << QStringList{};
    QTest::newRow("one word missing") << u"安息 保惠师"_qs << QStringList{} << -1 << QString() << QStringList{};
    // The query is in capitals and ends in Σ, while the text has a small ς and an accent in its
    // other code point. Folding makes them equal, and the highlight still shows the text's own
    // spelling.
    QTest::newRow("greek in another case and accent form")
        << u"ΟἸΚΟΝΌΜΟΣ"_qs << QStringList{"1.xingzhe"} << 0 << u"分享时请隐去姓名。管家 οἰκον\u1F79μος 的本分。"_qs
        << QStringList{u"οἰκον\u1F79μος"_qs};
    // Each cell is a passage of its own, so the snippet holds the cell and not the whole row. The
    // table stands in the third card of 1.1, hence card 2.
    QTest::newRow("inside a table cell")
        << "SABBATH" << QStringList{"1.1"} << 2 << u"默想 Sabbath"_qs << QStringList{"Sabbath"};
    // The verse is a passage without its reference, and the curly quotes of the data come out as
    // straight ones.
    QTest::newRow("verse of a lamp card")
        << u"第七日"_qs << QStringList{"1.1"} << 1 << u"\"到第七日，神歇了他一切的工，安息了。\""_qs
        << QStringList{u"第七日"_qs};
    QTest::newRow("in the stopover") << u"何为管家"_qs << QStringList{u"1.驻足"_qs} << -1 << u"何为管家"_qs
                                    << QStringList{u"何为管家"_qs};
    // The words stand in a section inside the conclusion's data, but the hit is the conclusion as
    // a whole, named by its title.
    QTest::newRow("conclusion's closing words")
        << u"走得远"_qs << QStringList{u"全书结语"_qs} << -1 << u"愿你走得慢，也走得远。"_qs << QStringList{u"走得远"_qs};
    QTest::newRow("markup is not text") << "TBLSTART" << QStringList{} << -1 << QString() << QStringList{};
    QTest::newRow("nor is a heading's emoji") << u"🔦"_qs << QStringList{} << -1 << QString() << QStringList{};
    // A query that folds to nothing finds nothing, rather than matching everywhere.
    QTest::newRow("white space alone") << u" \u3000 "_qs << QStringList{} << -1 << QString() << QStringList{};
}

void TestSearchService::queries()
{
    QFETCH(QString, query);
    QFETCH(QStringList, documents);
    const QList<reader::SearchHit> hits = m_index.find(query);
    QStringList found;
    for (const reader::SearchHit &hit : hits)
        found.append(nameOf(m_index, hit));
    QCOMPARE(found, documents);
    // Rows without a hit end here, because first() needs a list that is not empty. Their other
    // columns are just fillers.
    if (hits.isEmpty())
        return;
    const reader::SearchHit &first = hits.first();
    QTEST(first.card, "card");
    QVERIFY(!first.snippets.isEmpty() && first.snippets.size() <= 2);
    QTEST(first.snippets.first().text, "snippet");
    QTEST(marked(first.snippets.first()), "highlights");
    for (const reader::SearchHit &hit : hits)
        QVERIFY(hit.count >= 1);
}

// Ranges count in UTF-16 units of the original text and cover whole characters of it. Searching fi
// marks the single ligature character, since both folded letters come from it.
void TestSearchService::highlightsMapBackToTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("ligature") << u"a \uFB01le"_qs << "fi" << QStringList{u"\uFB01"_qs};
    QTest::newRow("combining mark kept with its letter") << u"cafe\u0301!"_qs << u"café"_qs << QStringList{u"cafe\u0301"_qs};
    QTest::newRow("across a line break") << u"爱惜\n光阴"_qs << u"惜光"_qs << QStringList{u"惜\n光"_qs};
    // abc covers units 0 to 2 and bcd 1 to 3. They are joined into one range, or the shared
    // letters would be marked twice.
    QTest::newRow("overlapping words merge") << "abcd" << "abc bcd" << QStringList{"abcd"};
    // Each 𠀀 takes two units, so the match starts at 2 and is 3 long. A wrong count would cut a
    // pair in half.
    QTest::newRow("surrogate pairs") << u"𠀀好𠀀"_qs << u"好𠀀"_qs << QStringList{u"好𠀀"_qs};
}

void TestSearchService::highlightsMapBackToTheText()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QStringList words;
    for (const reader::TextRange &range : reader::findTerms(text, reader::searchTerms(query)))
        words.append(text.sliced(range.start, range.length));
    QTEST(words, "marked");
}

void TestSearchService::longPassagesAreCutAroundTheMatch()
{
    const QString before = QString(u"前"_qs).repeated(40);
    const QString after = QString(u"后"_qs).repeated(100);
    // The passage has 40 + 2 + 100 = 142 characters and has to be cut at both ends to stay under
    // 80, with the match still inside and its range moved to fit. The card number is passed
    // through.
    const reader::SearchSnippet snippet =
        reader::SearchIndex::snippet({3, before + u"安息"_qs + after}, reader::searchTerms(u"安息"));
    QCOMPARE(snippet.card, 3);
    QVERIFY(snippet.text.startsWith(u"…前"_qs));
    QVERIFY(snippet.text.endsWith(u"后…"_qs));
    QCOMPARE(marked(snippet), QStringList{u"安息"_qs});
    QVERIFY(snippet.text.size() < 80);
}

void TestSearchService::indexFromTheAssetsOnAWorker()
{
    // The sample handbook compiled into the program: every stage, the preface and
    // the conclusion, with 8.2 in its place.
    TestPlatform platform;
    // waitFor runs an event loop until the task is done, so the test can go on in a straight line.
    // The result is tested before it is used as a pointer.
    const SearchService::Index index = QCoro::waitFor(SearchService::index());
    QVERIFY(index);
    QCOMPARE(index->document(0).kind, reader::SearchDocument::Kind::Preface);
    QCOMPARE(index->document(int(index->size()) - 1).kind, reader::SearchDocument::Kind::Conclusion);
    const QList<reader::SearchHit> hits = QCoro::waitFor(SearchService::find(index, u"爱惜光阴"_qs));
    // Other sections may contain the phrase as well, so the test asks for 8.2 among the hits and
    // not for an exact list.
    QVERIFY(std::any_of(hits.begin(), hits.end(), [&](const reader::SearchHit &hit) {
        return index->document(hit.document).sectionId == u"8.2";
    }));
    QVERIFY(index->memoryBytes() < 3 * 2 * 720 * 1024); // under three times the handbook's text
}

QTEST_GUILESS_MAIN(TestSearchService)
#include "tst_search_service.moc"
