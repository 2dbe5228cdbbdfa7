/*
 * Checks how JSON assets are found, read and turned into objects, and how a stage id becomes a
 * file path. Most tests write files into a temporary folder, hand that folder to TestPlatform as
 * an asset root, and then wait for the ContentService coroutine to finish. On failure
 * loadJsonAsset gives an empty object while readJsonAsset gives no value, and both log a warning.
 * The platform has to be set up before an asset is requested, since it supplies the roots.
 */
#include "services/asset_paths.h"
#include "services/content_service.h"
#include "test_platform.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestContentService : public QObject
{
    Q_OBJECT

private slots:
    void loadsAnObject();
    void failuresGiveAnEmptyObjectAndOneLogLine_data();
    void failuresGiveAnEmptyObjectAndOneLogLine();
    void anEmptyObjectIsNoFailure();
    void assetsBesideTheProgramComeFirst();
    void keptTextIsDecodedAfreshEachTime();
    void pathsCannotClimbOutOfTheAssets();
    void stageFilePath_data();
    void stageFilePath();
};

using namespace Qt::StringLiterals;

namespace {

// Returns void because QVERIFY leaves its function with a bare return. The file closes on return,
// so its content is on disk before a test loads it.
void writeAsset(const QString &root, const QString &relative, const QByteArray &content)
{
    // Opening a file for writing does not create missing folders, so the path above it is made
    // first.
    QDir().mkpath(QFileInfo(root + '/' + relative).absolutePath());
    QFile file(root + '/' + relative);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

void TestContentService::loadsAnObject()
{
    QTemporaryDir dir;
    writeAsset(dir.path(), "assets/data/index.json", R"({"title":"行者","stages":[]})");
    TestPlatform platform({dir.path()});
    const QJsonObject object = QCoro::waitFor(ContentService::loadJsonAsset("assets/data/index.json"));
    QCOMPARE(object.value("title").toString(), QString("行者"));
}

void TestContentService::failuresGiveAnEmptyObjectAndOneLogLine_data()
{
    QTest::addColumn<QByteArray>("content");
    // A null array stands for no file at all: the test writes the asset only when the content is
    // not null.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("invalid JSON") << QByteArray(R"({"title":)");
    QTest::newRow("top level is an array") << QByteArray(R"([{"title":"x"}])");
    QTest::newRow("top level is a text") << QByteArray(R"("x")");
}

void TestContentService::failuresGiveAnEmptyObjectAndOneLogLine()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    if (!content.isNull())
        writeAsset(dir.path(), "assets/data/index.json", content);
    TestPlatform platform({dir.path()});
    // Each ignoreMessage swallows one matching message and fails the test if none comes. Together
    // with failOnWarning, which fails on any other warning, this pins the count to exactly one
    // line per load.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error loading JSON: "));
    QTest::failOnWarning(QRegularExpression(".*"));
    const QJsonObject object = QCoro::waitFor(ContentService::loadJsonAsset("assets/data/index.json"));
    QVERIFY(object.isEmpty());
    // A page that must tell a failure from an empty file hears of it, with the same line.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error loading JSON: "));
    // Asking for the same path again has to log again, so a failure is not silently remembered.
    QVERIFY(!QCoro::waitFor(ContentService::readJsonAsset("assets/data/index.json")));
}

void TestContentService::anEmptyObjectIsNoFailure()
{
    QTemporaryDir dir;
    writeAsset(dir.path(), "assets/data/index.json", "{}");
    TestPlatform platform({dir.path()});
    QTest::failOnWarning(QRegularExpression(".*"));
    const std::optional<QJsonObject> object = QCoro::waitFor(ContentService::readJsonAsset("assets/data/index.json"));
    // The optional holds a value although the object is empty, which is what tells an empty file's
    // object from a failed read.
    QVERIFY(object);
    QVERIFY(object->isEmpty());
}

void TestContentService::assetsBesideTheProgramComeFirst()
{
    QTemporaryDir beside;
    writeAsset(beside.path(), "assets/data/index.json", R"({"title":"salon copy"})");
    // Roots are tried in the order given; the colon is the root of Qt's built-in resources.
    TestPlatform platform({beside.path(), ":"});
    QCOMPARE(QCoro::waitFor(ContentService::loadJsonAsset("assets/data/index.json")).value("title"),
             QJsonValue("salon copy"));
    // What the folder lacks comes from the built-in sample.
    TestPlatform builtIn({QDir::tempPath() + "/no-such-folder", ":"});
    QVERIFY(!QCoro::waitFor(ContentService::loadJsonAsset("assets/data/index.json")).isEmpty());
}

void TestContentService::keptTextIsDecodedAfreshEachTime()
{
    QTemporaryDir dir;
    writeAsset(dir.path(), "assets/data/a.json", R"({"n":1})");
    TestPlatform platform({dir.path()});
    QJsonObject first = QCoro::waitFor(ContentService::loadJsonAsset("assets/data/a.json"));
    first.insert("n", 2);
    // With the file gone, reading from disk again would give no value for n, and handing out the
    // caller's altered object would give 2. Only decoding the kept text gives 1.
    QFile::remove(dir.filePath("assets/data/a.json"));
    // The text was kept by path; the caller's change did not leak into it.
    QCOMPARE(QCoro::waitFor(ContentService::loadJsonAsset("assets/data/a.json")).value("n"), QJsonValue(1));
}

void TestContentService::pathsCannotClimbOutOfTheAssets()
{
    QTemporaryDir dir;
    writeAsset(dir.path(), "secret.json", R"({"secret":true})");
    // The root is the assets folder, so the path with two dots points at the JSON file written
    // just beside it.
    TestPlatform platform({dir.path() + "/assets"});
    // A refused path is reported like any other failed load, with the same warning and an empty
    // object.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error loading JSON: "));
    QVERIFY(QCoro::waitFor(ContentService::loadJsonAsset("../secret.json")).isEmpty());
}

void TestContentService::stageFilePath_data()
{
    QTest::addColumn<QString>("stageId");
    QTest::addColumn<QString>("path");
    QTest::newRow("stage_07") << u"stage_07"_s << u"assets/data/stage_07.json"_s;
    // The number is padded to two digits, so 3 becomes 03, and an empty id ends up as 00.
    QTest::newRow("3") << u"3"_s << u"assets/data/stage_03.json"_s;
    QTest::newRow("03 (entry without id)") << u"03"_s << u"assets/data/stage_03.json"_s;
    QTest::newRow("stage_3") << u"stage_3"_s << u"assets/data/stage_03.json"_s;
    QTest::newRow("every stage_ removed") << u"stage_stage_12"_s << u"assets/data/stage_12.json"_s;
    QTest::newRow("empty") << QString() << u"assets/data/stage_00.json"_s;
}

void TestContentService::stageFilePath()
{
    QFETCH(QString, stageId);
    QFETCH(QString, path);
    QCOMPARE(AssetPaths::stageFile(stageId), path);
}

// Creates a QCoreApplication without a GUI, which provides what the event loop needs while waitFor
// blocks on a coroutine.
QTEST_GUILESS_MAIN(TestContentService)
#include "tst_content_service.moc"
