/*
 * Checks how section texts become the slides of a meeting. meetingSlides is tested as a whole,
 * mostly through shapes(), which reduces the slides to their type and heading so that order and
 * numbering show in one comparison. The helpers wellQuestions, slideText and slidePieces are also
 * called directly, because their rules for splitting are easier to pin down on short texts.
 */
#include "reader/meeting_slides.h"

#include <QTest>

using reader::Slide;

// What a meeting shows, slide by slide, for a section's text.
class TestMeetingSlides : public QObject
{
    Q_OBJECT

private slots:
    void orderOfASection();
    void stageGoesSectionBySection();
    void questions_data();
    void questions();
    void tablesBecomeLines();
    void longCardsGoOverSeveralSlides();
};

namespace {

// Cards out of text order on purpose: 🗺 before 🌊, ⚠️ in the middle.
const QString kSection = QStringLiteral(
    "🔦 核心视角\n时间是托付。\n\n"
    "🗺 今日当行的路\n记录一周的时间。\n\n"
    "⚠️ 行者须知\n留意组员的哀伤。\n\n"
    "💡 路上的灯\n📖 诗篇 90:12 “求你指教我们怎样数算自己的日子。”\n\n"
    "🌊 井边叩问\n1. 时间去了哪里？\n2、 什么一直在等“以后”？\n   想一想具体的日子。\n");

QStringList shapes(const QList<Slide> &slides)
{
    QStringList shown;
    for (const Slide &slide : slides) {
        // Indexed by the integer value of the slide's type, so the names must stay in the order of
        // the enumerators.
        static const char *const types[] = {"title", "card", "question", "step"};
        shown.append(QString::fromLatin1(types[int(slide.type)]) + u' ' + slide.heading);
    }
    return shown;
}

} // namespace

void TestMeetingSlides::orderOfASection()
{
    const QList<Slide> slides = reader::meetingSlides({{"8.1里 数算日子", "副题", kSection}}, u"stage_08");
    // The leader's notes stay off the room's screen; each question alone; the step last.
    QCOMPARE(shapes(slides), QStringList({"title 8.1里 数算日子", "card 核心视角", "card 路上的灯",
                                          "question 井边叩问 1/2", "question 井边叩问 2/2", "step 今日当行的路"}));
    // The section's subtitle becomes the text of its title slide.
    QCOMPARE(slides.at(0).text, "副题");
    QCOMPARE(slides.at(3).text, "1. 时间去了哪里？");
    // An unnumbered line belongs to the question above it and keeps its indentation.
    QCOMPARE(slides.at(4).text, "2、 什么一直在等“以后”？\n   想一想具体的日子。");
    QCOMPARE(slides.at(4).kind, reader::CardKind::Well);
    QCOMPARE(slides.at(4).icon, "🌊");
    QVERIFY(slides.at(5).text.contains("记录一周"));
}

void TestMeetingSlides::stageGoesSectionBySection()
{
    const QList<Slide> slides = reader::meetingSlides(
        {{"8.1里 一", {}, "🌊 井边叩问\n问一"}, {"8.2里 二", {}, "没有标题的文字"}}, u"stage_08");
    // A text without headings shows its title slide alone.
    QCOMPARE(shapes(slides), QStringList({"title 8.1里 一", "question 井边叩问", "title 8.2里 二"}));
}

void TestMeetingSlides::questions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("questions");
    QTest::newRow("numbered with dots") << "1. 甲\n2. 乙" << QStringList({"1. 甲", "2. 乙"});
    QTest::newRow("full-width digits and marks") << "１．甲\n２）乙" << QStringList({"１．甲", "２）乙"});
    QTest::newRow("text before the first number") << "先想一想：\n1. 甲" << QStringList({"先想一想：", "1. 甲"});
    QTest::newRow("no numbers") << "甲\n乙" << QStringList({"甲\n乙"});
    // Digits alone do not open a question: 2026 is followed by 年 and not by a number mark, so the
    // line stays with question 1.
    QTest::newRow("a year is not a number mark") << "1. 甲\n2026年的计划" << QStringList({"1. 甲\n2026年的计划"});
    QTest::newRow("blank lines dropped at the ends") << "\n1. 甲\n\n2. 乙\n" << QStringList({"1. 甲", "2. 乙"});
    QTest::newRow("empty") << "" << QStringList();
}

void TestMeetingSlides::questions()
{
    QFETCH(QString, text);
    QFETCH(QStringList, questions);
    QCOMPARE(reader::wellQuestions(text), questions);
}

void TestMeetingSlides::tablesBecomeLines()
{
    const QString text = QStringLiteral("看这张表：\n📊TBLSTART\n时段 | 做什么\n上午 | 回消息\n📊TBLEND\n然后回顾。");
    // Rows are joined by U+2028 and not by a newline, which lets slidePieces tell a table from
    // separate lines. The two rows make 17 characters, more than the limit of 12 used below, and
    // still stay together.
    QCOMPARE(reader::slideText(text), QStringLiteral("看这张表：\n时段 ｜ 做什么\u2028上午 ｜ 回消息\n然后回顾。"));
    // The table goes to a slide whole.
    QCOMPARE(reader::slidePieces(reader::slideText(text), 12),
             QStringList({"看这张表：", "时段 ｜ 做什么\u2028上午 ｜ 回消息", "然后回顾。"}));
}

void TestMeetingSlides::longCardsGoOverSeveralSlides()
{
    const QString line(100, u'字');
    const QString longLine(300, u'长');
    // Two lines of 100 characters exceed 180 together, so each gets its own piece; the blank line
    // yields none.
    QCOMPARE(reader::slidePieces(QString(line + "\n" + line + "\n\n" + line), 180), QStringList({line, line, line}));
    // Short neighbours share a piece, but a single line over the limit is left uncut: 300
    // characters stay whole.
    QCOMPARE(reader::slidePieces(QString("甲\n乙\n" + longLine + "\n丙"), 180), QStringList({"甲\n乙", longLine, "丙"}));

    // Here the limit is the one meetingSlides applies itself. The heading gets a counter because
    // the card needs two slides.
    const QList<Slide> slides =
        reader::meetingSlides({{"一", {}, "💡 路上的灯\n" + line + "\n" + line}}, u"stage_01");
    QCOMPARE(shapes(slides), QStringList({"title 一", "card 路上的灯 1/2", "card 路上的灯 2/2"}));
}

QTEST_APPLESS_MAIN(TestMeetingSlides)
#include "tst_meeting_slides.moc"
