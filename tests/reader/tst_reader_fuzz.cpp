// Random and mutated section texts through every reader function: nothing may
// crash or hang, and every result must be made of pieces of its input.

#include "reader/card_kinds.h"
#include "reader/footprint.h"
#include "reader/lamp_layout.h"
#include "reader/language_runs.h"
#include "reader/page_cards.h"
#include "reader/section_check.h"
#include "reader/section_header.h"
#include "reader/section_parser.h"
#include "reader/stage_layout.h"
#include "reader/table_blocks.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>

using namespace reader;

namespace {

// The loop in everyFunction runs through both counts in turn, 5000 texts in all.
constexpr int kRandomTexts = 2500;
constexpr int kMutatedTexts = 2500;

// Builds the pieces from the kind table itself, so a pattern added there is tried here without a
// change.
QStringList fragments()
{
    QStringList list;
    for (const CardKindInfo &info : cardKinds()) {
        for (QStringView pattern : info.patterns) {
            list.append(pattern.toString());
            // Drops the last UTF-16 unit, so a pattern that ends in an emoji leaves half a
            // surrogate pair. Patterns must not be empty.
            list.append(pattern.chopped(1).toString()); // near miss
        }
    }
    // Adds what the heading patterns lack: entry marks, table marks, quotation marks, several
    // kinds of white space and line breaks. The newline is listed twice to come up more often. The
    // two lone surrogates form 👣 when they happen to land side by side, and are invalid UTF-16
    // otherwise.
    list << u"👣过来人"_qs << u"🚶同是路人"_qs << u"👣👣"_qs << u"①"_qs << u"⑩"_qs << u"："_qs << u":"_qs << u"·"_qs
         << u"📊TBLSTART"_qs << u"📊TBLEND"_qs << u"|"_qs << u"\n"_qs << u"\n"_qs << u"\r\n"_qs << u"\n\n"_qs
         << u" "_qs << u"\t"_qs << u"\u3000"_qs << u"\uFEFF"_qs << u"\u2028"_qs << u"\u0085"_qs
         << QString(QChar(0xD83D)) << QString(QChar(0xDC63)) << u"😀"_qs << u"📖"_qs << u"“"_qs << u"”"_qs
         << u"\""_qs << u"【解读】"_qs << u"驻足｜"_qs << u"第三程"_qs << u"第"_qs << u"程"_qs << u"📍"_qs
         << u"📍路上的灯"_qs << u"里 ·"_qs << u"（"_qs << u"λόγος"_qs << u"ἀρχῇ"_qs << u"שָׁלוֹם"_qs
         << u"文字"_qs << u"一段较长的正文，写着今天的功课。"_qs << u"a|b"_qs << u"\uFE0F"_qs;
    return list;
}

// A section with many structures close together: header lines, headings with and without brackets,
// numbered and plain entries, both styles of quotation marks, a table with a blank line inside and
// a stopover line. A small mutation is therefore likely to hit one of them.
const QString kSample = u"3.1里 · 主人的账本\n（我们所有的都是托付）\n📍 城中的写字楼\n一段引子。\n\n"
                        u"🔦【核心视角】\n管家不是主人。\n\n💡【路上的灯】\n📖 路加福音 16:2 “把你所经管的交代明白。”\n"
                        u"【解读】交账是恩典。\n📖 哥林多前书 4:2 \"所求于管家的，是要他有忠心。\"\n\n"
                        u"🚶 同是路人\n🚶同是路人①：甲\n🚶同是路人②：乙\n\n👣【过来人的脚印】\n👣过来人①：一位弟兄。\n"
                        u"👣过来人：一位姊妹。\n\n🌊 井边叩问\n📊TBLSTART\n问|答\n一|二\n\n📊TBLEND\n"
                        u"οἰκονόμος 与 שַׁבָּת\n🗺 今日当行的路\n走\n\u26A0\uFE0F 行者须知\n知\n第三程驻足｜回望\n停"_qs;

QString randomText(QRandomGenerator &random, const QStringList &pieces)
{
    QString text;
    // The upper bound is exclusive: 0 to 119 pieces, where 0 gives the empty text.
    const int count = random.bounded(0, 120);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(pieces.size())];
    return text;
}

// Works on its own copy of the text, so the sample stays the same for the next call.
QString mutated(QRandomGenerator &random, const QStringList &pieces, QString text)
{
    const int steps = random.bounded(1, 8);
    // Must stop once the text is empty, because the steps draw a position below its size.
    for (int i = 0; i < steps && !text.isEmpty(); ++i) {
        const int at = random.bounded(text.size());
        switch (random.bounded(5)) {
        case 0:
            text.remove(at, random.bounded(1, 20));
            break;
        case 1:
            text.insert(at, pieces[random.bounded(pieces.size())]);
            break;
        case 2:
            // Any UTF-16 unit may come up, lone surrogates and the null character included.
            text[at] = QChar(char16_t(random.bounded(0x10000)));
            break;
        case 3:
            // Copies up to 39 units from elsewhere in the text, which can repeat headings and
            // markers.
            text.insert(at, text.mid(random.bounded(text.size()), random.bounded(1, 40)));
            break;
        default:
            // Position 0 empties the text and so ends the loop.
            text.truncate(at);
            break;
        }
    }
    return text;
}

// Lines of a card, without the prefix that entry rewriting puts in front.
QStringView withoutEntryPrefix(QStringView line)
{
    // Rewritten entries carry a doubled emoji and a space that the input need not have. Only what
    // follows is compared with it: "👣👣 过来人②：二" leaves "二".
    for (QStringView prefix : {QStringView(u"👣👣 过来人"), QStringView(u"🚶🚶 同是路人")}) {
        if (!line.startsWith(prefix))
            continue;
        line = line.sliced(prefix.size());
        // The digit is optional, since unnumbered entries have none. The test for emptiness must
        // come before front().
        if (!line.isEmpty() && QStringView(u"①②③④⑤⑥⑦⑧⑨⑩").contains(line.front()))
            line = line.sliced(1);
        if (line.startsWith(u"："))
            line = line.sliced(1);
    }
    return line;
}

// The headings by their definition: for each kind, the smallest offset at which
// any of its patterns occurs.
QList<FoundHeading> headingsByDefinition(QStringView text)
{
    // Searches the whole text once for each pattern, which makes it a plain reference for
    // findHeadings.
    QList<FoundHeading> found;
    for (const CardKindInfo &info : cardKinds()) {
        qsizetype best = -1;
        for (QStringView pattern : info.patterns) {
            const qsizetype at = text.indexOf(pattern);
            if (at >= 0 && (best < 0 || at < best))
                best = at;
        }
        if (best >= 0)
            found.append({info.kind, best});
    }
    // A stable sort keeps kinds found at the same offset in the order of cardKinds(). check()
    // compares the lists by position, so findHeadings has to order them likewise.
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundHeading &a, const FoundHeading &b) { return a.index < b.index; });
    return found;
}

bool within(QStringView text, QStringView piece)
{
    return piece.isEmpty() || text.contains(piece);
}

} // namespace

class TestReaderFuzz : public QObject
{
    Q_OBJECT

private slots:
    void everyFunction();

private:
    // Not a slot, so Qt Test does not run it as a test of its own.
    void check(const QString &text);
};

void TestReaderFuzz::check(const QString &text)
{
    const ParseResult parsed = parseSection(text);
    QCOMPARE(parseAll(text), parsed);
    // Lines are looked up one by one, because the body may join lines that were apart in the text.
    for (QStringView line : QStringView(parsed.body).split(u'\n'))
        QVERIFY(within(text, line));
    for (const SectionCard &card : parsed.sections) {
        QVERIFY(!card.content.isEmpty());
        for (QStringView line : QStringView(card.content).split(u'\n'))
            QVERIFY2(within(text, withoutEntryPrefix(line)), qPrintable(card.content));
    }
    const QList<FoundHeading> headings = findHeadings(text);
    const QList<FoundHeading> expected = headingsByDefinition(text);
    QCOMPARE(headings.size(), expected.size());
    for (qsizetype i = 0; i < headings.size(); ++i) {
        QCOMPARE(headings[i].kind, expected[i].kind);
        QCOMPARE(headings[i].index, expected[i].index);
    }
    // Only emptiness is tested here: pageCards can put a role line in front that is not from the
    // input.
    for (const SectionCard &card : pageCards(parsed, u"stage_03"))
        QVERIFY(!card.content.isEmpty());

    for (TableVariant variant : {TableVariant::SectionCard, TableVariant::Stopover}) {
        for (const BodyItem &item : bodyItems(text, variant)) {
            QVERIFY(within(text, item.text));
            for (const QStringList &row : item.rows) {
                for (const QString &cell : row)
                    QVERIFY(within(text, cell));
            }
        }
    }

    QString joined;
    for (const LanguageRun &run : splitTextByLanguage(text)) {
        // Together with the comparison after the loop, this shows that the runs cover the text in
        // order, with nothing lost or repeated.
        QCOMPARE(run.start, joined.size());
        joined += run.text;
    }
    QCOMPARE(joined, text);

    for (const LampPiece &piece : lampLayout(text)) {
        QVERIFY(within(text, piece.text));
        QVERIFY(within(text, piece.reference));
        QVERIFY(within(text, piece.verse));
        QVERIFY(within(text, piece.interpretation));
    }
    QVERIFY(within(text, footprintCardText(text)));
    // The results of these four calls are not looked at; the calls only have to return.
    stageRole(text);
    isStopoverId(text);
    headerText(text, text, text);
    sectionTextProblems(text);

    // As the only section it is both first and last, so the text can supply the perspective, the
    // introduction and a derived stopover.
    const QJsonObject stage{{u"sections"_qs, QJsonArray{QJsonObject{{u"id"_qs, u"1"_qs}, {u"content"_qs, text}}}}};
    const StageLayout layout = layoutStage(stage);
    QVERIFY(within(text, layout.corePerspective.value_or(QString())));
    QVERIFY(within(text, layout.intro.value_or(QString())));
    if (layout.stopover) {
        QVERIFY(within(text, layout.stopover->content));
        // A stopover without a title of its own gets 驻足.
        QVERIFY(layout.stopover->title == u"驻足" || within(text, layout.stopover->title));
    }
}

void TestReaderFuzz::everyFunction()
{
    const QStringList pieces = fragments();
    // The fixed seed repeats the same texts on each run. One generator serves all draws, so a
    // change to the fragments or counts also changes the texts that follow.
    QRandomGenerator random(0x501FA4E);
    for (int i = 0; i < kRandomTexts + kMutatedTexts; ++i) {
        const QString text = i < kRandomTexts ? randomText(random, pieces) : mutated(random, pieces, kSample);
        check(text);
        // A failed check inside check() returns only from that method, so the loop has to ask for
        // the failure and stop itself.
        if (QTest::currentTestFailed()) {
            qWarning("failing text, as UTF-16 code units: %s", text.toUtf8().toPercentEncoding().constData());
            return;
        }
    }
}

QTEST_APPLESS_MAIN(TestReaderFuzz)
#include "tst_reader_fuzz.moc"
