/*
 * Checks how layoutStage arranges the sections of a stage file: their order in the grid, the
 * perspective and introduction, and the stopover, given as an object or derived from the last
 * section's text. Small helpers build the JSON input, so a test states only the ids, titles and
 * contents it depends on. Order matters in several tests, because the perspective depends on the
 * first object of the array, while a derived stopover comes from the last section after the walker
 * notes have moved. Card tints, badges and headings are checked at the end.
 */
#include "reader/stage_layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace reader;

namespace {

// Text that does not parse gives an empty object, so a typo in a row would look like missing
// values and not raise an error here.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

QJsonObject stageOf(const QJsonArray &sections)
{
    return QJsonObject{{u"sections"_qs, sections}};
}

QJsonObject section(const QString &id, const QString &title, const QString &content = QString())
{
    QJsonObject object{{u"title"_qs, title}, {u"content"_qs, content}};
    // A null id leaves the key out altogether, whereas an empty string would be stored as an id.
    if (!id.isNull())
        object.insert(u"id", id);
    return object;
}

QStringList idsOf(const StageLayout &layout)
{
    QStringList ids;
    for (const StageSection &s : layout.sections)
        ids.append(s.id);
    return ids;
}

// Has blanks after the perspective and a one-line introduction between blank lines. The later 🔦
// heading has no colon and must not be taken for the marker.
const QString kFirstText = u"核心视角：工作源自起初的托付。  \n\n回到起初的一行引言。\n\n📍 伊甸园\n🔦 核心视角\n正文"_qs;

} // namespace

class TestStageLayout : public QObject
{
    Q_OBJECT

private slots:
    void gridOrder_data();
    void gridOrder();
    void perspectiveAndIntro_data();
    void perspectiveAndIntro();
    void stopoverObjects();
    void derivedStopover_data();
    void derivedStopover();
    void derivedStopoverOnlyWithoutObject();
    void cardTints();
    void badgesNeverShowInternalIds_data();
    void badgesNeverShowInternalIds();
};

void TestStageLayout::gridOrder_data()
{
    QTest::addColumn<QJsonObject>("stage");
    QTest::addColumn<QStringList>("ids");

    // Walker notes are known by xingzhe in the id, in upper or lower case, or by the title, as for
    // 1.9. Both move to the end and keep their order.
    QTest::newRow("walker notes go last, in file order")
        << stageOf({section(u"1.1"_qs, u"甲"_qs), section(u"1.XingZhe"_qs, u"须知"_qs), section(u"1.2"_qs, u"乙"_qs),
                    section(u"1.9"_qs, u"行者须知：二"_qs), section(u"1.3"_qs, u"丙"_qs)})
        << QStringList{u"1.1"_qs, u"1.2"_qs, u"1.3"_qs, u"1.XingZhe"_qs, u"1.9"_qs};
    // 甲 moves to the front and gets 1, the walker notes get 2. Numbering before the move would
    // give 2, 1.
    QTest::newRow("missing ids take the grid position after reordering")
        << stageOf({section(QString(), u"行者须知"_qs), section(QString(), u"甲"_qs)})
        << QStringList{u"1"_qs, u"2"_qs};
    // The id has to be a JSON string; the number 3.1 is replaced by the position.
    QTest::newRow("a numeric id counts as missing")
        << stageOf({json(R"({"id": 3.1, "title": "数"})")}) << QStringList{u"1"_qs};
    // One is known by its id, the other by 驻足 in its title.
    QTest::newRow("stopovers are not in the grid")
        << stageOf({section(u"1.1"_qs, u"甲"_qs), section(u"zhu"_qs, u"停"_qs), section(u"1.2"_qs, u"第一程驻足"_qs)})
        << QStringList{u"1.1"_qs};
    QTest::newRow("no sections") << QJsonObject() << QStringList();
}

void TestStageLayout::gridOrder()
{
    QFETCH(QJsonObject, stage);
    QFETCH(QStringList, ids);
    QCOMPARE(idsOf(layoutStage(stage)), ids);
}

void TestStageLayout::perspectiveAndIntro_data()
{
    QTest::addColumn<QJsonObject>("stage");
    QTest::addColumn<QJsonObject>("entry");
    QTest::addColumn<QString>("perspective"); // null: absent
    QTest::addColumn<QString>("intro");

    const QJsonObject usual = stageOf({section(u"1.1"_qs, u"甲"_qs, kFirstText), section(u"zhu"_qs, u"停"_qs)});
    QTest::newRow("from the first section's text") << usual << QJsonObject()
                                                   << u"工作源自起初的托付。"_qs << u"回到起初的一行引言。"_qs;
    QTest::newRow("the entry takes precedence")
        << usual << json(R"({"stage_persp": "条目视角", "intro": "条目引言"})") << u"条目视角"_qs << u"条目引言"_qs;
    // An empty string and a JSON null both fall back to the section's text.
    QTest::newRow("empty entry values do not")
        << usual << json(R"({"stage_persp": "", "intro": null})") << u"工作源自起初的托付。"_qs << u"回到起初的一行引言。"_qs;
    // The first object of the array decides, before stopovers are taken out. The text of 1.1 is
    // therefore not used either.
    QTest::newRow("stopover first: neither, whatever the entry holds")
        << stageOf({section(u"zhu"_qs, u"停"_qs, kFirstText), section(u"1.1"_qs, u"甲"_qs, kFirstText)})
        << json(R"({"stage_persp": "条目视角", "intro": "条目引言"})") << QString() << QString();
    // The entry is not consulted when there are no sections.
    QTest::newRow("empty array: neither")
        << stageOf({}) << json(R"({"stage_persp": "条目视角"})") << QString() << QString();
    // An ASCII colon works as well, and 📍 ends the introduction without a blank line before it.
    QTest::newRow("introduction followed directly by the lamp")
        << stageOf({section(u"1"_qs, u"甲"_qs, u"核心视角:观\n\n引言📍路上的灯"_qs)}) << QJsonObject()
        << u"观"_qs << u"引言"_qs;
    // The marker may stand in the middle of a line; the perspective runs from there to the line's
    // end.
    QTest::newRow("perspective at the very end, no introduction")
        << stageOf({section(u"1"_qs, u"甲"_qs, u"前文 核心视角：最后一句"_qs)}) << QJsonObject()
        << u"最后一句"_qs << QString();
    QTest::newRow("white space after the colon crosses lines")
        << stageOf({section(u"1"_qs, u"甲"_qs, u"核心视角：\n\n观\n"_qs)}) << QJsonObject() << u"观"_qs << QString();
    // Exactly one blank line may separate the perspective from the introduction.
    QTest::newRow("two blank lines: no introduction")
        << stageOf({section(u"1"_qs, u"甲"_qs, u"核心视角：观\n\n\n引言\n\n📍"_qs)}) << QJsonObject()
        << u"观"_qs << QString();
    // An introduction is a single line; a second line before the blank one rules it out.
    QTest::newRow("a two-line introduction is not one")
        << stageOf({section(u"1"_qs, u"甲"_qs, u"核心视角：观\n\n一行\n二行\n\n📍 地"_qs)}) << QJsonObject()
        << u"观"_qs << QString();
    // The marker includes the colon, so the plain card heading does not count.
    QTest::newRow("no marker") << stageOf({section(u"1"_qs, u"甲"_qs, u"🔦 核心视角\n观"_qs)}) << QJsonObject()
                               << QString() << QString();
}

void TestStageLayout::perspectiveAndIntro()
{
    QFETCH(QJsonObject, stage);
    QFETCH(QJsonObject, entry);
    QFETCH(QString, perspective);
    QFETCH(QString, intro);
    const StageLayout layout = layoutStage(stage, entry);
    // Presence is compared on its own, because QString treats null and empty as equal and the next
    // comparison would accept a value that is present but empty.
    QCOMPARE(layout.corePerspective.has_value(), !perspective.isNull());
    QCOMPARE(layout.corePerspective.value_or(QString()), perspective);
    QCOMPARE(layout.intro.has_value(), !intro.isNull());
    QCOMPARE(layout.intro.value_or(QString()), intro);
}

void TestStageLayout::stopoverObjects()
{
    // Of several stopover objects the last one wins; one found by its title keeps
    // its own id, one without an id or title gets the defaults.
    const StageLayout layout = layoutStage(stageOf(
        {section(u"1.1"_qs, u"甲"_qs), section(u"a"_qs, u"第一程驻足"_qs, u"一"_qs),
         section(u"b"_qs, u"驻足·数一数"_qs, u"二"_qs)}));
    QVERIFY(layout.stopover);
    QCOMPARE(layout.stopover->id, u"b"_qs);
    QCOMPARE(layout.stopover->content, u"二"_qs);
    // Holds positions in the file's array, counted from 0: the object with id a is at 1.
    QCOMPARE(layout.replacedStopovers, QList<qsizetype>{1});
    QVERIFY(!layout.stopoverDerived);

    const StageLayout bare = layoutStage(stageOf({section(u"1.1"_qs, u"甲"_qs), json(R"({"id": "zhu"})")}));
    QCOMPARE(bare.stopover->title, u"驻足"_qs);
    QCOMPARE(bare.stopover->id, u"zhu"_qs);
    // A JSON null as title is treated like a missing one.
    const StageLayout untitled = layoutStage(stageOf({json(R"({"id": "3.驻足", "title": null})")}));
    QCOMPARE(untitled.stopover->title, u"驻足"_qs);
}

void TestStageLayout::derivedStopover_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("title"); // null: no stopover
    QTest::addColumn<QString>("text");

    // The title is what follows the bar on its line. The content starts with the heading itself
    // and loses the line break at its end.
    QTest::newRow("stage heading with a title")
        << u"正文\n第三程驻足｜回望来路\n一段话\n"_qs << u"回望来路"_qs << u"第三程驻足｜回望来路\n一段话"_qs;
    // Blanks after the bar are trimmed from the title but stay in the content.
    QTest::newRow("bare marker with ASCII bar") << u"文\n驻足|  停一停"_qs << u"停一停"_qs << u"驻足|  停一停"_qs;
    // The match reaches back to the first 第 on the line, so the content begins with 第一句 and not
    // with 第三程.
    QTest::newRow("earlier 第 on the line starts the match")
        << u"第一句说第三程驻足｜题"_qs << u"题"_qs << u"第一句说第三程驻足｜题"_qs;
    // White space after the bar is skipped across the line break, which makes the next line the
    // title.
    QTest::newRow("marker at the end: title from the next line")
        << u"文\n驻足｜\n下一行"_qs << u"下一行"_qs << u"驻足｜\n下一行"_qs;
    // 驻足 needs a bar after it; a colon does not make it a marker.
    QTest::newRow("no marker") << u"驻足：停"_qs << QString() << QString();
}

void TestStageLayout::derivedStopover()
{
    QFETCH(QString, content);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const std::optional<StageSection> stopover = reader::derivedStopover(content);
    QCOMPARE(stopover.has_value(), !title.isNull());
    if (stopover) {
        QCOMPARE(stopover->id, u"驻足"_qs);
        QCOMPARE(stopover->title, title);
        QCOMPARE(stopover->content, text);
        QCOMPARE(stopover->subtitle, QString());
    }
}

void TestStageLayout::derivedStopoverOnlyWithoutObject()
{
    // Placed in section 1.1, whose 回望 must lose to the walker notes, since those come last in the
    // grid.
    const QString last = u"文\n第一程驻足｜回望\n停"_qs;
    // From the last section after reordering: here the walker notes.
    const StageLayout derived = layoutStage(stageOf({section(u"1.1"_qs, u"甲"_qs, last),
                                                     section(u"1.xingzhe"_qs, u"须知"_qs, u"驻足｜须知的停"_qs)}));
    QVERIFY(derived.stopoverDerived);
    QCOMPARE(derived.stopover->title, u"须知的停"_qs);
    QCOMPARE(derived.sections.last().content, u"驻足｜须知的停"_qs); // the section keeps its text

    // The text of 1.1 still has a stopover line, but an object in the file takes precedence over
    // it.
    const StageLayout object = layoutStage(stageOf({section(u"1.1"_qs, u"甲"_qs, last), section(u"zhu"_qs, u"停"_qs)}));
    QVERIFY(!object.stopoverDerived);
    QCOMPARE(object.stopover->id, u"zhu"_qs);
}

void TestStageLayout::cardTints()
{
    // There are eight tints, so an index of 8 wraps round to 0.
    QCOMPARE(sectionCardTint(0), 0);
    QCOMPARE(sectionCardTint(7), 7);
    QCOMPARE(sectionCardTint(8), sectionCardTint(0)); // the ninth card repeats the first
}

void TestStageLayout::badgesNeverShowInternalIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("heading");
    // The badge is the id followed by 里, and the heading puts it before the title.
    QTest::newRow("numbered") << u"3.2"_qs << u"按才干受托"_qs << u"3.2里"_qs << u"3.2里 按才干受托"_qs;
    // The heading is the title alone, because that already names the walker notes.
    QTest::newRow("walker notes by id") << u"3.xingzhe"_qs << u"行者须知：带领这一程的提醒"_qs << u"行者须知"_qs
                                        << u"行者须知：带领这一程的提醒"_qs;
    QTest::newRow("walker notes by title") << u"9.x"_qs << u"行者须知"_qs << u"行者须知"_qs << u"行者须知"_qs;
    // An id that is not a plain number gives no badge, and the heading falls back to the title.
    QTest::newRow("some other name") << u"3.extra"_qs << u"附录"_qs << QString() << u"附录"_qs;
    QTest::newRow("no id: its grid position") << QString() << u"甲"_qs << u"1里"_qs << u"1里 甲"_qs;
}

void TestStageLayout::badgesNeverShowInternalIds()
{
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, badge);
    QFETCH(QString, heading);
    // Goes through layoutStage because that fills in a missing id: the last row gets 1, hence 1里.
    const StageLayout layout = layoutStage(stageOf({section(id, title)}));
    QCOMPARE(layout.sections.size(), 1);
    QCOMPARE(sectionBadge(layout.sections.first()), badge);
    QCOMPARE(sectionHeading(layout.sections.first()), heading);
}

QTEST_APPLESS_MAIN(TestStageLayout)
#include "tst_stage_layout.moc"
