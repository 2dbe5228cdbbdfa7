/*
 * Runs the update service's download, digest check, updater launch and download-page opening
 * against a local HTTP server and a platform whose launcher records what it is asked to start or
 * open. Most tests are table-driven: a _data slot lists rows of input and expected result, and the
 * slot of the same name runs once per row. Each run gets a fresh platform and server, so files,
 * launches and requests never carry over. Asynchronous calls are waited for in place, and the
 * checks then look at the result, the temporary folder and the launcher's records.
 */
#include "services/update_service.h"
#include "services/updater_launch.h"
#include "test_platform.h"
#include "test_server.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

// Table columns are stored by meta-type, so a type must be known to it before addColumn and QFETCH
// can carry it.
Q_DECLARE_METATYPE(TestServer::Reply)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestUpdateDownload : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds init and cleanup by name and runs them around every row, not once per slot.
    void init();
    void cleanup();

    void downloadStreamsToTheTemporaryFolder_data();
    void downloadStreamsToTheTemporaryFolder();
    void failedDownloadLeavesNothing_data();
    void failedDownloadLeavesNothing();
    void digestIsVerified_data();
    void digestIsVerified();
    void performUpdateOutcomes_data();
    void performUpdateOutcomes();
    void updaterIsReplacedAndStarted();

    void downloadPageOpensOnlyWebAddresses_data();
    void downloadPageOpensOnlyWebAddresses();

private:
    QString tempDir() const { return m_platform->platform().paths().tempDir; }
    // Lists only plain files directly in the folder; subfolders, their contents and hidden files
    // do not show up.
    QStringList tempFiles() const { return QDir(tempDir()).entryList(QDir::Files); }

    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<TestServer> m_server;
};

namespace {

// Large enough for several chunks and progress reports.
QByteArray archiveBytes()
{
    // The numbers 0 to 19999 take 88890 digits plus 20000 spaces, 108890 bytes in all. Since the
    // text never repeats in step with a chunk, a lost, doubled or swapped chunk changes the
    // content.
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += QByteArray::number(i) + ' ';
    return bytes;
}

QString digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

TestServer::Reply archiveReply(bool chunked = false)
{
    TestServer::Reply reply;
    reply.body = archiveBytes();
    reply.headers = {{"Content-Type", "application/zip"}};
    reply.chunked = chunked;
    // At 4096 bytes a chunk, the body divides into 26 full chunks and a last one of 2394 bytes.
    reply.chunkSize = 4096;
    return reply;
}

} // namespace

void TestUpdateDownload::init()
{
    m_platform = std::make_unique<TestPlatform>();
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->start());
}

void TestUpdateDownload::cleanup()
{
    // Torn down in the reverse of the order in init.
    m_server.reset();
    m_platform.reset();
}

void TestUpdateDownload::downloadStreamsToTheTemporaryFolder_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<QString>("pathAndQuery");
    QTest::newRow("announced length") << false << "/dl/solvane-1.9.0.zip";
    QTest::newRow("chunked, no length") << true << "/dl/solvane-1.9.0.zip";
    // The route is registered without the query, and the expected file name is the same as in the
    // other rows. The escaped slash in the token must not influence the name either.
    QTest::newRow("query dropped from the name") << false << "/dl/solvane-1.9.0.zip?token=ab%2F1&x=1";
}

void TestUpdateDownload::downloadStreamsToTheTemporaryFolder()
{
    QFETCH(bool, chunked);
    QFETCH(QString, pathAndQuery);
    m_server->route("/dl/solvane-1.9.0.zip", archiveReply(chunked));
    QList<double> reports;
    const std::optional<QString> file = QCoro::waitFor(UpdateService::downloadFile(
        m_server->origin() + pathAndQuery, [&](double p) { reports.append(p); }));

    // A failed comparison returns from the test here, so the dereference below never meets an
    // empty optional.
    QCOMPARE(file, QDir(tempDir()).filePath("solvane-1.9.0.zip"));
    QFile saved(*file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), archiveBytes());
    // Without an announced length there is no total to divide by, so no progress may be reported.
    // With one, the fractions must never go backwards and must end at 1.
    if (chunked) {
        QVERIFY(reports.isEmpty());
    } else {
        QVERIFY(!reports.isEmpty());
        QVERIFY(std::is_sorted(reports.begin(), reports.end()));
        QCOMPARE(reports.constLast(), 1.0);
    }
}

void TestUpdateDownload::failedDownloadLeavesNothing_data()
{
    QTest::addColumn<QString>("url");        // "<server>" stands for the test server's origin
    QTest::addColumn<TestServer::Reply>("reply");
    const TestServer::Reply good = archiveReply();
    // Each variant differs from the good reply in one property, so a failing row points at one
    // cause.
    TestServer::Reply missing = good, broken = good, silent = good;
    missing.status = 404;
    broken.dropMidBody = true;
    silent.dropConnection = true;
    QTest::newRow("404") << "<server>/dl/a.zip" << missing;
    QTest::newRow("broken mid-body") << "<server>/dl/a.zip" << broken;
    QTest::newRow("no answer") << "<server>/dl/a.zip" << silent;
    QTest::newRow("no name") << "<server>/dl/" << good;
    QTest::newRow("name is ..") << "<server>/dl/.." << good;
    QTest::newRow("backslash in the name") << "<server>/dl/..\\..\\a.zip" << good;
    QTest::newRow("drive in the name") << "<server>/dl/C:a.zip" << good;
    QTest::newRow("not a web address") << "file:///etc/hostname" << good;
    QTest::newRow("nothing after ?") << "<server>/dl/?a.zip" << good;
}

void TestUpdateDownload::failedDownloadLeavesNothing()
{
    QFETCH(QString, url);
    QFETCH(TestServer::Reply, reply);
    m_server->route("/dl/a.zip", reply);
    // The bare folder answers as well, so rows such as "no name" and "nothing after ?" cannot pass
    // merely because the server had no reply for them.
    m_server->route("/dl/", reply);
    // Taken before the download, to notice a file written beside the temporary folder instead of
    // in it.
    const QStringList outside = QDir(m_platform->dir()).entryList();

    QCOMPARE(QCoro::waitFor(UpdateService::downloadFile(url.replace("<server>", m_server->origin()), {})),
             std::optional<QString>());
    QCOMPARE(tempFiles(), QStringList());
    QCOMPARE(QDir(m_platform->dir()).entryList(), outside);
}

void TestUpdateDownload::digestIsVerified_data()
{
    QTest::addColumn<std::optional<QString>>("expected");
    QTest::addColumn<bool>("verified");
    const QString digest = digestOf("abc");
    // Pins the helper to the well-known SHA-256 of "abc"; otherwise the helper and the service
    // could share a mistake and still agree.
    QCOMPARE(digest, QString("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QTest::newRow("lower case") << std::optional(digest) << true;
    QTest::newRow("upper case") << std::optional(digest.toUpper()) << true;
    // Letter case is ignored, but the expected text is not trimmed.
    QTest::newRow("trailing space") << std::optional(digest + " ") << false;
    QTest::newRow("another digest") << std::optional(digestOf("abd")) << false;
    QTest::newRow("empty") << std::optional(QString()) << false;
    // A missing digest counts as a failed check, not as nothing to check.
    QTest::newRow("absent") << std::optional<QString>() << false;
}

void TestUpdateDownload::digestIsVerified()
{
    QFETCH(std::optional<QString>, expected);
    QFETCH(bool, verified);
    const QString path = QDir(tempDir()).filePath("a.zip");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("abc");
    // Closing flushes the bytes to disk before the service reads the file by its path.
    file.close();
    QCOMPARE(QCoro::waitFor(UpdateService::verifySha256(path, expected)), verified);
    // Holds for every row, even those whose digest is right: an unreadable file is never verified.
    QVERIFY(!QCoro::waitFor(UpdateService::verifySha256(path + ".missing", expected)));
}

void TestUpdateDownload::performUpdateOutcomes_data()
{
    QTest::addColumn<std::optional<QString>>("path");     // of the download URL on the server
    QTest::addColumn<std::optional<QString>>("sha256");
    QTest::addColumn<bool>("launcherStarts");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("archiveKept");
    // The digest is in upper case, so the whole update path has to accept that form too.
    const std::optional<QString> url("/dl/a.zip"), good(digestOf(archiveBytes()).toUpper());
    QTest::newRow("no download URL") << std::optional<QString>() << good << true << false << "下载地址为空" << false;
    QTest::newRow("empty download URL") << std::optional<QString>("") << good << true << false << "下载地址为空" << false;
    QTest::newRow("download fails") << std::optional<QString>("/dl/missing.zip") << good << true << false
                                    << "下载失败，请检查网络后重试" << false;
    QTest::newRow("digest mismatch") << url << std::optional(digestOf("other")) << true << false
                                     << "文件校验失败，请重新下载" << false;
    QTest::newRow("no digest") << url << std::optional<QString>() << true << false
                               << "文件校验失败，请重新下载" << false;
    // The archive passed its check, so it stays when only the launch fails; after a digest
    // mismatch it must be gone.
    QTest::newRow("updater refused") << url << good << false << false << "启动更新器失败" << true;
    QTest::newRow("updater started") << url << good << true << true << "正在更新，请稍候..." << true;
}

void TestUpdateDownload::performUpdateOutcomes()
{
    QFETCH(std::optional<QString>, path);
    QFETCH(std::optional<QString>, sha256);
    QFETCH(bool, launcherStarts);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(bool, archiveKept);
    m_server->route("/dl/a.zip", archiveReply());
    m_platform->launcher().succeed = launcherStarts;
    UpdateInfo info;
    info.available = true;
    // Null and empty pass through unchanged. Prefixing the origin to an empty path would give a
    // non-empty address and miss the case under test.
    info.downloadUrl = path && !path->isEmpty() ? m_server->origin() + *path : path;
    info.sha256 = sha256;

    const UpdateService::Outcome outcome = QCoro::waitFor(UpdateService::performUpdate(info, {}));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(outcome, (UpdateService::Outcome{ok, message}));
    QCOMPARE(tempFiles(), archiveKept ? QStringList{"a.zip"} : QStringList());
    if (!path)
        QVERIFY(m_server->requests().isEmpty());
}

void TestUpdateDownload::updaterIsReplacedAndStarted()
{
    const QString installDir = m_platform->platform().paths().installDir;
    const QString scriptPath = installDir + "/updater.sh";
    QFile stale(scriptPath);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    // Longer than the new script on purpose: overwriting without truncating would leave a tail of
    // # characters, and the comparison of the full text below would fail.
    stale.write("echo an updater from an earlier release, much longer than the new one\n"
                + QByteArray(4000, '#'));
    stale.close();
    // This file is never created, and the digest below is that of "a": applyUpdate hands both to
    // the script without checking them itself.
    const QString archive = QDir(tempDir()).filePath("a.zip");

    const QString digest = digestOf("a");
    QCOMPARE(UpdateService::applyUpdate(archive, digest), (UpdateService::Outcome{true, "正在更新，请稍候..."}));
    // Builds the expected script from the same inputs; the 0 comes back as the "0" argument
    // between archive and digest.
    const auto launch = UpdaterLaunch::forPlatform("linux", installDir, archive, 0, digest);
    QFile script(scriptPath);
    QVERIFY(script.open(QIODevice::ReadOnly));
    QCOMPARE(script.readAll(), launch->scriptText);
    QCOMPARE(m_platform->launcher().started.size(), 1);
    const RecordingLauncher::Process started = m_platform->launcher().started.constFirst();
    QCOMPARE(started.program, QString("/bin/sh"));
    QCOMPARE(started.arguments, (QStringList{scriptPath, installDir, archive, "0", digest}));

    // A folder that cannot take the script: nothing is started.
    QVERIFY(QDir(installDir).removeRecursively());
    // Opening a path beneath a plain file fails even for root, which a folder without write
    // permission would not guarantee.
    QFile blocker(installDir);   // a plain file where the folder was
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QCOMPARE(UpdateService::applyUpdate(archive, digest), (UpdateService::Outcome{false, "启动更新器失败"}));
    // Still the one launch from the first half.
    QCOMPARE(m_platform->launcher().started.size(), 1);
}

void TestUpdateDownload::downloadPageOpensOnlyWebAddresses_data()
{
    QTest::addColumn<std::optional<QString>>("url");
    QTest::addColumn<bool>("launcherOpens");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opened");
    QTest::newRow("absent") << std::optional<QString>() << true << "下载地址为空" << false;
    QTest::newRow("empty") << std::optional<QString>("") << true << "下载地址为空" << false;
    QTest::newRow("web page") << std::optional<QString>("https://a.example/dl") << true << "" << true;
    // The launcher's refusal is not reported as an error, and the attempt is still recorded, so
    // opened is true.
    QTest::newRow("browser declines") << std::optional<QString>("https://a.example/dl") << false << "" << true;
    QTest::newRow("local file") << std::optional<QString>("file:///etc/passwd") << true << "打开下载链接失败" << false;
    // The bracket opens an IPv6 host that is never closed, so the text does not parse as a URL.
    QTest::newRow("not a URL") << std::optional<QString>("http://[bad") << true << "打开下载链接失败" << false;
}

void TestUpdateDownload::downloadPageOpensOnlyWebAddresses()
{
    QFETCH(std::optional<QString>, url);
    QFETCH(bool, launcherOpens);
    QFETCH(QString, message);
    QFETCH(bool, opened);
    m_platform->launcher().succeed = launcherOpens;
    QCOMPARE(UpdateService::openDownloadPage(url), message);
    QCOMPARE(m_platform->launcher().openedUrls.size(), opened ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestUpdateDownload)
#include "tst_update_download.moc"
