// The release archive through the self-update on this machine: an older
// installation (the archive unpacked, one handbook file spoilt) is offered the
// archive, downloads and verifies it, and the real updater script puts the
// installation right and starts the program from it. With the companion server
// built, the archive is published there and found by the update check; otherwise
// a local test server offers it.
#include "platform/platform.h"
#include "services/update_service.h"
#include "test_platform.h"
#include "test_server.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestReleaseUpdate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void archiveUpdatesAnInstallation();

private:
    QString path(const QString &relative) const { return m_dir->path() + '/' + relative; }
    QString installDir() const { return m_platform->installDir(); }
    std::optional<UpdateInfo> offerFromCompanionServer(const QString &server);
    UpdateInfo offerFromTestServer();

    QString m_archive;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<InstallationPlatform> m_platform;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<TestServer> m_testServer;
};

namespace {

QByteArray readFile(const QString &filePath)
{
    QFile file(filePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool unzip(const QString &archive, const QString &folder)
{
    QProcess unzip;
    unzip.start("unzip", {"-q", "-o", archive, "-d", folder});
    return unzip.waitForFinished(60000) && unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
}

} // namespace

void TestReleaseUpdate::init()
{
    m_archive = qEnvironmentVariable("SOLVANE_RELEASE_ARCHIVE");
    if (!QFile::exists(m_archive))
        QSKIP("no release archive: run through ctest, after release_archive_package");
    m_dir = std::make_unique<QTemporaryDir>();
    m_platform = std::make_unique<InstallationPlatform>(m_dir->path());
}

void TestReleaseUpdate::cleanup()
{
    if (m_server) {
        m_server->kill();
        m_server->waitForFinished();
    }
    m_server.reset();
    m_testServer.reset();
    m_platform.reset();
    m_dir.reset();
}

std::optional<UpdateInfo> TestReleaseUpdate::offerFromCompanionServer(const QString &server)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("SOLVANE_DATABASE_URL");  // its own SQLite file in the data folder
    QProcess publish;
    publish.setProcessEnvironment(environment);
    publish.start(server, {"publish", "--data-dir", path("server"), "--platform", "linux", "--version-code", "19",
                           "--version-name", "1.9.0", m_archive});
    if (!publish.waitForFinished(60000) || publish.exitCode() != 0) {
        qWarning() << "publish failed:" << publish.readAllStandardError();
        return std::nullopt;
    }

    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(environment);
    m_server->start(server, {"--data-dir", path("server"), "--port", "0"});
    static const QRegularExpression listening("listening on (http://\\S+)");
    QRegularExpressionMatch match;
    while (!(match = listening.match(QString::fromUtf8(m_server->peek(4096)))).hasMatch()) {
        if (!m_server->waitForReadyRead(30000))
            return std::nullopt;
    }
    m_platform->platform().preferences().setString("api_base_url", match.captured(1));
    return QCoro::waitFor(UpdateService::checkForUpdate(true));
}

UpdateInfo TestReleaseUpdate::offerFromTestServer()
{
    m_testServer = std::make_unique<TestServer>();
    const QByteArray archive = readFile(m_archive);
    if (!m_testServer->start() || archive.isEmpty())
        return {};
    TestServer::Reply release;
    release.body = archive;
    m_testServer->route("/releases/solvane-1.9.0.zip", release);
    UpdateInfo info;
    info.available = true;
    info.downloadUrl = m_testServer->origin() + "/releases/solvane-1.9.0.zip";
    info.sha256 = QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());
    return info;
}

void TestReleaseUpdate::archiveUpdatesAnInstallation()
{
    QVERIFY(unzip(m_archive, installDir()));
    QVERIFY(unzip(m_archive, path("reference")));
    const QString preface = "/assets/data/preface.json";
    {
        QFile spoilt(installDir() + preface);
        QVERIFY(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate) && spoilt.write("{}") == 2);
    }

    const QString server = qEnvironmentVariable("SOLVANE_SERVER_BIN");
    const std::optional<UpdateInfo> info = server.isEmpty() ? offerFromTestServer() : offerFromCompanionServer(server);
    QVERIFY(info && info->available);
    if (!server.isEmpty())
        QCOMPARE(info->versionCode.value_or(0), qint64(19));

    // The program the updater starts shows its first frame, notes it and quits.
    const QString report = path("started.txt");
    qputenv("SOLVANE_STARTUP_REPORT", report.toUtf8());
    qputenv("SOLVANE_STARTUP_EXIT", "1");
    const UpdateService::Outcome outcome = QCoro::waitFor(UpdateService::performUpdate(*info, {}));
    qunsetenv("SOLVANE_STARTUP_REPORT");
    qunsetenv("SOLVANE_STARTUP_EXIT");
    QCOMPARE(outcome, (UpdateService::Outcome{true, "正在更新，请稍候..."}));

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 90000);
    QCOMPARE(readFile(installDir() + preface), readFile(path("reference") + preface));
    // The archive is gone from its private download folder.
    QTRY_VERIFY_WITH_TIMEOUT(
        !QDirIterator(m_platform->tempDir(), QDir::Files, QDirIterator::Subdirectories).hasNext(), 10000);
}

QTEST_GUILESS_MAIN(TestReleaseUpdate)
#include "tst_release_update.moc"
