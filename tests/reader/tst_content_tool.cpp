// solvane-content as its users run it: files in, JSON out, problems listed.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Holds what one run of the tool left behind. The default exitCode of -1 doubles as a marker:
// runTool returns an untouched Run when the process did not finish, so a test can tell that apart
// from an exit code of the tool itself.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool to its end and keeps standard output and standard error apart, because the tests
// check that results go to one and error messages to the other.
Run runTool(const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(SOLVANE_CONTENT_TOOL), args);
    process.write(input);
    // Gives the tool an end of file on its standard input. Without it a command that reads "-"
    // would keep waiting for more text until the timeout below.
    process.closeWriteChannel();
    // False on a timeout and also when the program could not be started; both give the default Run
    // with exitCode -1.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Creates missing parent folders and replaces any earlier contents. The QFile is closed when the
// function returns, so the bytes are on disk before a tool process starts. A failing QVERIFY here
// leaves only this helper; the calling test is marked as failed but carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

QByteArray jsonBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

// The subtitle 副 and location 地 are fixed, and stageWithEntry expects exactly these two values
// back.
QJsonObject sectionObject(const QString &id, const QString &title, const QString &content)
{
    return {{u"id"_qs, id}, {u"title"_qs, title}, {u"subtitle"_qs, u"副"_qs}, {u"location"_qs, u"地"_qs}, {u"content"_qs, content}};
}

// The two verses differ on purpose: 1:1 has curly quotes and a 【解读】 line, 1:2 has straight quotes
// and no such line. indexesFromTheStageFiles expects both kinds of quotes stripped and an empty
// "interp" for the second.
const QString kSection = u"1.1里 · 题\n🔦 核心视角\n观\n💡【路上的灯】\n📖 诗篇 1:1 “不从恶人的计谋。”\n【解读】有福的人。\n"
                         u"📖 诗篇 1:2 \"昼夜思想。\"\n🌊 井边叩问\n问"_qs;

// An earlier release shipped 1.0, which an edit renamed 1.1.
const QByteArray kSectionIds = R"({"shipped": {"stage_01": ["1.0", "1.2", "zhu"], "stage_02": ["驻足"]},
                                   "moved": {"stage_01": {"1.0": "1.1"}}})";

} // namespace

// Each slot is a test that builds its own files under m_dir and runs the real program on them. Qt
// Test pairs a slot with the one of the same name ending in _data and runs it once per row. The
// slots pass nothing to each other, so they can run singly or in another order.
class TestContentTool : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by name before each test function, and again before each data row.
    void init();
    void parsePrintsTheCards();
    void parseReadsStandardInput();
    void blocksBothVariants();
    void runs();
    void stageWithEntry();
    void indexesFromTheStageFiles();
    void lampsOfStopovers();
    void checkAcceptsGoodContent();
    void checkReportsProblems_data();
    void checkReportsProblems();
    void errorsGoToStandardError_data();
    void errorsGoToStandardError();

private:
    void writeContent();
    // The content folder handed to the tool. It is a subfolder of m_tmp, so it can be deleted
    // without losing the temporary folder itself.
    QString m_dir;
    // Lives as long as the test object, so the tests share one temporary folder; it is removed
    // with the object.
    QTemporaryDir m_tmp;
};

// Clears what the previous test or row wrote. The folder is not created again here, since
// writeFile makes the folders it needs.
void TestContentTool::init()
{
    QVERIFY(m_tmp.isValid());
    m_dir = m_tmp.path() + u"/assets";
    QDir(m_dir).removeRecursively();
}

// Writes a complete content folder that "check" accepts, as checkAcceptsGoodContent proves. The
// two index files come from the tool itself, so they agree with the stage files; whoever edits the
// texts here need not update them, but must keep the section counts and ids in step.
void TestContentTool::writeContent()
{
    // "section_count" includes the stopover: stage_01 has 1.1, 1.2 and zhu, which makes 3.
    // stage_02 gives its count as the text "2" and leaves out number, subtitle and theme, so the
    // optional fields are covered as well.
    const QJsonArray stages{
        QJsonObject{{u"id"_qs, u"stage_01"_qs}, {u"number"_qs, 1}, {u"title"_qs, u"起初"_qs}, {u"subtitle"_qs, u"源头"_qs},
                    {u"theme"_qs, u"呼召"_qs}, {u"section_count"_qs, 3}},
        QJsonObject{{u"id"_qs, u"stage_02"_qs}, {u"title"_qs, u"同行"_qs}, {u"section_count"_qs, u"2"_qs}},
    };
    writeFile(m_dir + u"/data/index.json", jsonBytes({{u"title"_qs, u"手册"_qs}, {u"stages"_qs, stages}}));
    writeFile(m_dir + u"/data/stage_01.json",
              jsonBytes({{u"sections"_qs, QJsonArray{sectionObject(u"1.1"_qs, u"甲"_qs, kSection),
                                                      sectionObject(u"1.2"_qs, u"乙"_qs, u"🌊 井边叩问\n问"_qs),
                                                      sectionObject(u"zhu"_qs, u"停"_qs, u"回望"_qs)}}}));
    // One section object stands for two parts: the line 第二程驻足｜回望 inside the text of 2.1 begins the
    // stopover. That makes 1 section + 1 stopover = 2, the count in index.json.
    writeFile(m_dir + u"/data/stage_02.json",
              jsonBytes({{u"sections"_qs, QJsonArray{sectionObject(u"2.1"_qs, u"丙"_qs, u"💡 路上的灯\n📖 经 2:1 “光”\n第二程驻足｜回望\n停"_qs)}}}));
    writeFile(m_dir + u"/data/preface.json", jsonBytes({{u"title"_qs, u"前言"_qs}}));
    // Stage_01 has no section 1.0, although the list names it as shipped. The move from 1.0 to 1.1
    // accounts for it, so "check" stays silent.
    writeFile(m_dir + u"/data/section_ids.json", kSectionIds);
    writeFile(m_dir + u"/data/conclusion.json",
              jsonBytes({{u"sections"_qs, QJsonArray{QJsonObject{{u"id"_qs, u"感恩"_qs}, {u"content"_qs, u"留着"_qs}}}}}));
    // The PNG signature followed by 16 zero bytes: no real picture, but enough for "check" to
    // accept the file.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(16, '\0');
    writeFile(m_dir + u"/images/footprint_icon.png", png);
    writeFile(m_dir + u"/images/logo_walker.png", png);
    // These runs read index.json and the stage files, so they must come after the writes above.
    const Run lamps = runTool({u"lamps"_qs, m_dir});
    const Run stagesIndex = runTool({u"stages-index"_qs, m_dir});
    QCOMPARE(lamps.exitCode, 0);
    QCOMPARE(stagesIndex.exitCode, 0);
    writeFile(m_dir + u"/data/lamps_index.json", lamps.out);
    writeFile(m_dir + u"/data/stages_index.json", stagesIndex.out);
}

// Compares raw bytes instead of parsed JSON, which also fixes the key order, the indentation, the
// final line break and the escaping. Chinese text and emoji stay readable UTF-8, while quotes and
// the control character U+0001 are escaped.
void TestContentTool::parsePrintsTheCards()
{
    writeFile(m_dir + u"/s.txt", utf8(u"1.1里 · 题\n🔦 核心视角\n\"观\"\n🌊 井边叩问\n\u0001问"_qs));
    const Run first = runTool({u"parse"_qs, m_dir + u"/s.txt"});
    QCOMPARE(first.exitCode, 0);
    const QByteArray expected = utf8(
        u"{\n  \"body\": \"1.1里 · 题\",\n  \"sections\": [\n"
        u"    {\n      \"icon\": \"🔦\",\n      \"title\": \"核心视角\",\n      \"content\": \"\\\"观\\\"\"\n    },\n"
        u"    {\n      \"icon\": \"🌊\",\n      \"title\": \"井边叩问\",\n      \"content\": \"\\u0001问\"\n    }\n"
        u"  ]\n}\n"_qs);
    QCOMPARE(first.out, expected);
    QCOMPARE(runTool({u"parse"_qs, m_dir + u"/s.txt"}).out, first.out); // byte-identical
}

// Text without a heading yields an empty body and no sections; the paragraph is not moved into the
// body. This is the case "check" reports as "no heading".
void TestContentTool::parseReadsStandardInput()
{
    const Run run = runTool({u"parse"_qs, u"-"_qs}, utf8(u"没有标题的一段话"_qs));
    QCOMPARE(run.exitCode, 0);
    // The extra parentheses are needed because braces do not stop the macro from splitting its
    // arguments at the commas.
    QCOMPARE(QJsonDocument::fromJson(run.out).object(),
             (QJsonObject{{u"body"_qs, u""_qs}, {u"sections"_qs, QJsonArray()}}));
}

// The input has CRLF line ends and a blank line inside the table. The expected cells carry no
// stray "\r", and the card variant drops the blank line, leaving the rows a|b and 1|2.
void TestContentTool::blocksBothVariants()
{
    writeFile(m_dir + u"/t.txt", utf8(u"前\r\n📊TBLSTART\r\na|b\r\n\r\n1|2\r\n📊TBLEND\r\n后"_qs));
    const Run card = runTool({u"blocks"_qs, m_dir + u"/t.txt"});
    const Run stopover = runTool({u"blocks"_qs, u"--stopover"_qs, m_dir + u"/t.txt"});
    QCOMPARE(card.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(card.out).array(),
             (QJsonArray{QJsonObject{{u"text"_qs, u"前"_qs}},
                         QJsonObject{{u"table"_qs, QJsonArray{QJsonArray{u"a"_qs, u"b"_qs}, QJsonArray{u"1"_qs, u"2"_qs}}}},
                         QJsonObject{{u"text"_qs, u"后"_qs}}}));
    // The stopover variant keeps the blank line as a row: a|b, blank, 1|2 makes 3. Index 1 is the
    // table because the text 前 comes first.
    QCOMPARE(QJsonDocument::fromJson(stopover.out).array()[1].toObject()[u"table"].toArray().size(), 3);
}

// The space between the two scripts stays with the run before it, so the first run is "道 " and the
// Greek one starts at its first letter.
void TestContentTool::runs()
{
    const Run run = runTool({u"runs"_qs, u"-"_qs}, utf8(u"道 λόγος"_qs));
    QCOMPARE(QJsonDocument::fromJson(run.out).array(),
             (QJsonArray{QJsonObject{{u"class"_qs, u"other"_qs}, {u"text"_qs, u"道 "_qs}},
                         QJsonObject{{u"class"_qs, u"greek"_qs}, {u"text"_qs, u"λόγος"_qs}}}));
}

void TestContentTool::stageWithEntry()
{
    writeContent();
    writeFile(m_dir + u"/entry.json", jsonBytes({{u"stage_persp"_qs, u"条目视角"_qs}}));
    const Run plain = runTool({u"stage"_qs, m_dir + u"/data/stage_02.json"});
    const Run entry = runTool({u"stage"_qs, m_dir + u"/data/stage_01.json", u"--entry"_qs, m_dir + u"/entry.json"});
    QCOMPARE(plain.exitCode, 0);
    const QJsonObject derived = QJsonDocument::fromJson(plain.out).object();
    // The stopover cut out of section 2.1 is not counted here, unlike in "section_count".
    QCOMPARE(derived[u"sectionCount"].toInt(), 1);
    // Needs the key to be present with a JSON null; a missing key would read as undefined and
    // fail.
    QVERIFY(derived[u"corePerspective"].isNull());
    // The title is the part after ｜ in the heading line, yet the content still begins with that
    // whole line.
    QCOMPARE(derived[u"stopover"].toObject(),
             (QJsonObject{{u"id"_qs, u"驻足"_qs}, {u"title"_qs, u"回望"_qs}, {u"subtitle"_qs, u""_qs}, {u"content"_qs, u"第二程驻足｜回望\n停"_qs}}));
    const QJsonObject overridden = QJsonDocument::fromJson(entry.out).object();
    // The entry's "stage_persp" is what comes out, although section 1.1 has a 核心视角 card of its
    // own.
    QCOMPARE(overridden[u"corePerspective"].toString(), u"条目视角"_qs);
    // Whole objects are compared, so this also proves that the section list carries no "content".
    QCOMPARE(overridden[u"sections"].toArray()[1].toObject(),
             (QJsonObject{{u"id"_qs, u"1.2"_qs}, {u"title"_qs, u"乙"_qs}, {u"subtitle"_qs, u"副"_qs}, {u"location"_qs, u"地"_qs}}));
}

void TestContentTool::indexesFromTheStageFiles()
{
    writeContent();
    const QJsonArray lamps = QJsonDocument::fromJson(runTool({u"lamps"_qs, m_dir}).out).object()[u"lamps"].toArray();
    QCOMPARE(lamps, (QJsonArray{
        QJsonObject{{u"stage"_qs, u"stage_01"_qs}, {u"section"_qs, u"1.1"_qs}, {u"ref"_qs, u"诗篇 1:1"_qs},
                    {u"text"_qs, u"不从恶人的计谋。"_qs}, {u"interp"_qs, u"有福的人。"_qs}},
        QJsonObject{{u"stage"_qs, u"stage_01"_qs}, {u"section"_qs, u"1.1"_qs}, {u"ref"_qs, u"诗篇 1:2"_qs},
                    {u"text"_qs, u"昼夜思想。"_qs}, {u"interp"_qs, u""_qs}},
        QJsonObject{{u"stage"_qs, u"stage_02"_qs}, {u"section"_qs, u"2.1"_qs}, {u"ref"_qs, u"经 2:1"_qs},
                    {u"text"_qs, u"光"_qs}, {u"interp"_qs, u""_qs}},
    }));
    const QByteArray stages = runTool({u"stages-index"_qs, m_dir + u"/data"}).out; // the data folder works too
    // Title and subtitle are joined with ｜. Stage_02 has no subtitle, so the separator is left out
    // too, and its missing theme becomes an empty string.
    QCOMPARE(stages, utf8(u"{\n  \"stages\": {\n    \"stage_01\": {\n      \"title\": \"起初｜源头\",\n      \"theme\": \"呼召\"\n    },\n"
                          u"    \"stage_02\": {\n      \"title\": \"同行\",\n      \"theme\": \"\"\n    }\n  }\n}\n"_qs));
}

// A stopover page shows no cards, so its lamps are not served; a stopover found
// only by its title opens as an ordinary section, so its lamps are.
void TestContentTool::lampsOfStopovers()
{
    // Both stage files are replaced below, so the lamps_index.json written here no longer fits;
    // the command has to work from the stage files for the result to hold.
    writeContent();
    writeFile(m_dir + u"/data/stage_01.json",
              jsonBytes({{u"sections"_qs, QJsonArray{sectionObject(u"zhu"_qs, u"停"_qs, u"💡 路上的灯\n📖 经 1:9 “不发”"_qs)}}}));
    writeFile(m_dir + u"/data/stage_02.json",
              jsonBytes({{u"sections"_qs, QJsonArray{sectionObject(u"2.1"_qs, u"丙"_qs, u"🌊 井边叩问\n问"_qs),
                                                      sectionObject(u"2.9"_qs, u"驻足·回望"_qs, u"💡 路上的灯\n📖 经 2:9 “发”"_qs)}}}));
    const QJsonArray lamps = QJsonDocument::fromJson(runTool({u"lamps"_qs, m_dir}).out).object()[u"lamps"].toArray();
    QCOMPARE(lamps, (QJsonArray{QJsonObject{{u"stage"_qs, u"stage_02"_qs}, {u"section"_qs, u"2.9"_qs}, {u"ref"_qs, u"经 2:9"_qs},
                                            {u"text"_qs, u"发"_qs}, {u"interp"_qs, u""_qs}}}));
}

void TestContentTool::checkAcceptsGoodContent()
{
    writeContent();
    const Run run = runTool({u"check"_qs, m_dir});
    // Empty output rules out warnings as well as errors.
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.exitCode, 0);
}

// Each row changes or removes one file of the set from writeContent. Rows that rewrite
// stage_02.json add a section zhu, because the new text of 2.1 no longer contains a stopover and
// the count has to stay 2.
void TestContentTool::checkReportsProblems_data()
{
    QTest::addColumn<QString>("file");    // relative to the content folder
    QTest::addColumn<QByteArray>("bytes"); // its new contents; empty: remove it
    QTest::addColumn<QString>("problem"); // the expected line, after the folder

    const auto stage1 = [](const QJsonArray &sections) { return jsonBytes({{u"sections"_qs, sections}}); };
    QTest::newRow("section without a heading")
        << u"data/stage_02.json"_qs
        << stage1({sectionObject(u"2.1"_qs, u"丙"_qs, u"只有一段话"_qs), sectionObject(u"zhu"_qs, u"停"_qs, u"停"_qs)})
        << u"/data/stage_02.json: section 2.1: no heading: the section shows no cards and none of its text"_qs;
    // The stored index was generated from “光”, so the new verse text makes it stale.
    QTest::newRow("lamps index out of date")
        << u"data/stage_02.json"_qs
        << stage1({sectionObject(u"2.1"_qs, u"丙"_qs, u"💡 路上的灯\n📖 经 2:1 “新的光”"_qs), sectionObject(u"zhu"_qs, u"停"_qs, u"停"_qs)})
        << u"/data/lamps_index.json: differs from what the content generates"_qs;
    // 2.1, 2.2 and zhu make 3, against the "2" in index.json.
    QTest::newRow("section count")
        << u"data/stage_02.json"_qs
        << stage1({sectionObject(u"2.1"_qs, u"丙"_qs, u"💡 路上的灯\n📖 经 2:1 “光”"_qs), sectionObject(u"2.2"_qs, u"丁"_qs, u"🌊 井边叩问\n问"_qs),
                   sectionObject(u"zhu"_qs, u"停"_qs, u"停"_qs)})
        << u"/data/index.json: stage 2 (stage_02): \"section_count\" is 2 but the stage file has 3 (sections and stopover)"_qs;
    QTest::newRow("numeric section id")
        << u"data/stage_02.json"_qs
        << QByteArray(R"({"sections": [{"id": 2.1, "content": "\ud83c\udf0a \u4e95\u8fb9\u53e9\u95ee\nq"}, {"id": "zhu"}]})")
        << u"/data/stage_02.json: sections[0]: \"id\" must be text"_qs;
    QTest::newRow("unclosed table")
        << u"data/stage_02.json"_qs
        << stage1({sectionObject(u"2.1"_qs, u"丙"_qs, u"💡 路上的灯\n📖 经 2:1 “光”\n📊TBLSTART\na|b"_qs), sectionObject(u"zhu"_qs, u"停"_qs, u"停"_qs)})
        << u"/data/stage_02.json: section 2.1: a 📊TBLSTART has no 📊TBLEND line after it: the table is shown as plain text"_qs;
    // 1.3 takes the place of 1.2, so the count is still 3 and only the lost id matters. Exit code
    // 1 is expected here too, although the line is a warning.
    QTest::newRow("shipped id gone")
        << u"data/stage_01.json"_qs
        << stage1({sectionObject(u"1.1"_qs, u"甲"_qs, kSection), sectionObject(u"1.3"_qs, u"乙"_qs, u"🌊 井边叩问\n问"_qs),
                   sectionObject(u"zhu"_qs, u"停"_qs, u"回望"_qs)})
        << u"/data/section_ids.json: warning: section 1.2 of stage_01, shipped in an earlier release, is gone"_qs;
    QTest::newRow("shipped id moved to nowhere")
        << u"data/section_ids.json"_qs << QByteArray(R"({"shipped": {"stage_01": ["1.0"]}, "moved": {"stage_01": {"1.0": "1.9"}}})")
        << u"/data/section_ids.json: moved stage_01 1.0: the stage has no section \"1.9\""_qs;
    // An id is either moved or in use: 1.2 is still a section of stage_01, so it may not be listed
    // as moved.
    QTest::newRow("moved id still in use")
        << u"data/section_ids.json"_qs << QByteArray(R"({"moved": {"stage_01": {"1.2": "1.1"}}})")
        << u"/data/section_ids.json: moved stage_01 1.2: the stage still has this id"_qs;
    QTest::newRow("unlisted stage file") << u"data/stage_09.json"_qs << stage1({})
                                         << u"/data/stage_09.json: no entry of index.json names this stage file, so it is never shown"_qs;
    // No bytes means that checkReportsProblems deletes the file.
    QTest::newRow("missing stage file") << u"data/stage_01.json"_qs << QByteArray() << u"/data/stage_01.json: missing"_qs;
    QTest::newRow("invalid JSON") << u"data/preface.json"_qs << QByteArray("{\"title\": ")
                                  << u"/data/preface.json: not valid JSON"_qs;
    QTest::newRow("not a PNG") << u"images/logo_walker.png"_qs << QByteArray("GIF89a")
                               << u"/images/logo_walker.png: not a PNG image"_qs;
}

void TestContentTool::checkReportsProblems()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    // The good content comes first, so the stored indexes describe the state before the row's
    // change.
    writeContent();
    if (bytes.isEmpty())
        QVERIFY(QFile::remove(m_dir + u'/' + file));
    else
        writeFile(m_dir + u'/' + file, bytes);
    const Run run = runTool({u"check"_qs, m_dir});
    QCOMPARE(run.exitCode, 1);
    const QString out = QString::fromUtf8(run.out);
    // Looks for the row's line anywhere in the output, since one change can cause further
    // problems: new text in a stage file may also outdate the lamps index.
    QVERIFY2(out.contains(m_dir + problem), qPrintable(out));
}

void TestContentTool::errorsGoToStandardError_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("missing file") << QStringList{u"parse"_qs, u"/nonexistent/x.txt"_qs};
    QTest::newRow("unknown command") << QStringList{u"frobnicate"_qs};
    // Here "-" matters: the tool reads the text "not json" that errorsGoToStandardError passes to
    // every row.
    QTest::newRow("stage file that is not JSON") << QStringList{u"stage"_qs, u"-"_qs};
    QTest::newRow("--entry without a value") << QStringList{u"stage"_qs, u"x.json"_qs, u"--entry"_qs};
    QTest::newRow("lamps without index.json") << QStringList{u"lamps"_qs, u"/nonexistent"_qs};
    QTest::newRow("two files") << QStringList{u"runs"_qs, u"a"_qs, u"b"_qs};
}

void TestContentTool::errorsGoToStandardError()
{
    QFETCH(QStringList, args);
    const Run run = runTool(args, "not json");
    QVERIFY(run.exitCode != 0);
    // -1 would mean that the tool never started or hung, which must not count as a reported error.
    QVERIFY(run.exitCode != -1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(!run.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestContentTool)
#include "tst_content_tool.moc"
