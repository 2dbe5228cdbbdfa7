// The release archive through the self-update on this machine: an older
// installation (the archive unpacked, one handbook file spoilt) is offered the
// archive, downloads and verifies it, and the real updater script waits for the
// old program to end, puts the installation right and starts the program from it.
// With the companion server built, the archive is signed and published there and
// found by the update check, and archives that are not ours, or that would write
// outside the installation, are refused; otherwise a local test server offers it.
#include "platform/platform.h"
#include "services/storage_keys.h"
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
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TestReleaseUpdate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void archiveUpdatesAnInstallation();
    void refusedArchivesLeaveTheInstallation_data();
    void refusedArchivesLeaveTheInstallation();

private:
    QString path(const QString &relative) const { return m_dir->path() + '/' + relative; }
    QString installDir() const { return m_platform->installDir(); }
    bool installOldVersion();
    bool runServerCommand(const QStringList &arguments);
    QByteArray makeKey(const QString &name);
    bool publish(const QString &archive, const QString &signKey);
    std::optional<UpdateInfo> offerFromCompanionServer();
    UpdateInfo offerFromTestServer();

    QString m_archive;
    QString m_serverBinary;
    std::optional<QByteArray> m_keptTmpDir;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<InstallationPlatform> m_platform;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<TestServer> m_testServer;
};

namespace {

const QString kPreface = "/assets/data/preface.json";
const QByteArray kSpoiltPreface = "{}";

// Downloads land in a private folder of their own under the temporary folder.
bool anyFileUnder(const QString &dir)
{
    return QDirIterator(dir, QDir::Files, QDirIterator::Subdirectories).hasNext();
}

// Runs the update; the program the updater starts shows its first frame, notes it in
// `report` and quits.
UpdateService::Outcome updateNotingStartIn(const UpdateInfo &info, const QString &report)
{
    qputenv("SOLVANE_STARTUP_REPORT", report.toUtf8());
    qputenv("SOLVANE_STARTUP_EXIT", "1");
    const UpdateService::Outcome outcome = QCoro::waitFor(UpdateService::performUpdate(info, {}));
    qunsetenv("SOLVANE_STARTUP_REPORT");
    qunsetenv("SOLVANE_STARTUP_EXIT");
    return outcome;
}

QByteArray readFile(const QString &filePath)
{
    QFile file(filePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &filePath, const QByteArray &bytes)
{
    QFile file(filePath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool run(const QString &program, const QStringList &arguments, const QString &workingDir = {})
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

void TestReleaseUpdate::init()
{
    m_archive = qEnvironmentVariable("SOLVANE_RELEASE_ARCHIVE");
    if (!QFile::exists(m_archive))
        QSKIP("no release archive: run through ctest, after release_archive_package");
    m_serverBinary = qEnvironmentVariable("SOLVANE_SERVER_BIN");
    m_dir = std::make_unique<QTemporaryDir>();
    m_platform = std::make_unique<InstallationPlatform>(m_dir->path());
    // The updater's log goes to $TMPDIR: kept out of the download folder and of /tmp.
    QVERIFY(QDir().mkpath(path("log")));
    m_keptTmpDir = qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", path("log").toUtf8());
}

void TestReleaseUpdate::cleanup()
{
    if (m_keptTmpDir)
        qputenv("TMPDIR", *m_keptTmpDir);
    else
        qunsetenv("TMPDIR");
    if (m_server) {
        m_server->kill();
        m_server->waitForFinished();
    }
    m_server.reset();
    m_testServer.reset();
    m_platform.reset();
    m_dir.reset();
}

// The archive unpacked as the installation, with one handbook file spoilt, and a
// reference copy to compare with.
bool TestReleaseUpdate::installOldVersion()
{
    return run("unzip", {"-q", "-o", m_archive, "-d", installDir()})
           && run("unzip", {"-q", "-o", m_archive, "-d", path("reference")})
           && writeFile(installDir() + kPreface, kSpoiltPreface);
}

bool TestReleaseUpdate::runServerCommand(const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("SOLVANE_DATABASE_URL");  // its own SQLite file in the data folder
    QProcess command;
    command.setProcessEnvironment(environment);
    command.start(m_serverBinary, arguments);
    const bool ok = command.waitForFinished(60000) && command.exitStatus() == QProcess::NormalExit
                    && command.exitCode() == 0;
    if (!ok)
        qWarning() << arguments.first() << "failed:" << command.readAllStandardError();
    return ok;
}

// A release key pair made by the server's keygen; the public key, raw.
QByteArray TestReleaseUpdate::makeKey(const QString &name)
{
    if (!runServerCommand({"keygen", "--out", path(name)}))
        return {};
    if (QFile(path(name + "/solvane-release.key")).permissions()
        != (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)) {
        qWarning() << "the private key is not owner-only";
        return {};
    }
    return QByteArray::fromBase64(readFile(path(name + "/solvane-release.pub")).trimmed());
}

bool TestReleaseUpdate::publish(const QString &archive, const QString &signKey)
{
    return runServerCommand({"publish", "--data-dir", path("server"), "--platform", "linux", "--version-code", "19",
                             "--version-name", "1.9.0", "--sign-key", signKey, archive});
}

std::optional<UpdateInfo> TestReleaseUpdate::offerFromCompanionServer()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("SOLVANE_DATABASE_URL");
    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(environment);
    m_server->start(m_serverBinary, {"--data-dir", path("server"), "--port", "0"});
    static const QRegularExpression listening("listening on (http://\\S+)");
    QRegularExpressionMatch match;
    while (!(match = listening.match(QString::fromUtf8(m_server->peek(4096)))).hasMatch()) {
        if (!m_server->waitForReadyRead(30000))
            return std::nullopt;
    }
    m_platform->platform().preferences().setString(PreferenceKeys::apiBaseUrl.name, match.captured(1));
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
    info.sha256 = digestOf(archive);
    return info;
}

void TestReleaseUpdate::archiveUpdatesAnInstallation()
{
    QVERIFY(installOldVersion());
    // The old program: runs until the test ends it.
    QProcess oldProgram;
    oldProgram.start("sleep", {"120"});
    QVERIFY(oldProgram.waitForStarted());
    UpdateSetup setup{oldProgram.processId(), {}};

    std::optional<UpdateInfo> info;
    if (m_serverBinary.isEmpty()) {
        info = offerFromTestServer();
    } else {
        setup.releaseKeys = {makeKey("next-keys"), makeKey("keys")};  // two during a key change
        QVERIFY(!setup.releaseKeys.contains(QByteArray()));
        QVERIFY(publish(m_archive, path("keys/solvane-release.key")));
    }
    m_platform.reset();
    m_platform = std::make_unique<InstallationPlatform>(m_dir->path(), setup);
    if (!m_serverBinary.isEmpty()) {
        info = offerFromCompanionServer();
        QVERIFY(info && info->signature);
        QCOMPARE(info->versionCode.value_or(0), qint64(19));
    }
    QVERIFY(info && info->available);

    const QString report = path("started.txt");
    const UpdateService::Outcome outcome = updateNotingStartIn(*info, report);
    QCOMPARE(outcome, (UpdateService::Outcome{true, "正在更新，请稍候..."}));

    // Nothing is replaced while the old program runs: once the updater says it waits.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(path("log/solvane-update.log")).contains("waiting for the program"), 10000);
    QCOMPARE(readFile(installDir() + kPreface), kSpoiltPreface);
    QVERIFY(!QFile::exists(report));
    oldProgram.terminate();
    QVERIFY(oldProgram.waitForFinished(10000));

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 90000);
    QCOMPARE(readFile(installDir() + kPreface), readFile(path("reference") + kPreface));
    // The archive is gone from its private download folder.
    QTRY_VERIFY_WITH_TIMEOUT(!anyFileUnder(m_platform->tempDir()), 10000);
}

void TestReleaseUpdate::refusedArchivesLeaveTheInstallation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("signed with a key the program does not trust") << "foreign key";
    QTest::newRow("archive changed on the server with its digest") << "tampered";
    QTest::newRow("signed archive with an entry ../evil") << "escaping";
}

void TestReleaseUpdate::refusedArchivesLeaveTheInstallation()
{
    QFETCH(QString, kind);
    if (m_serverBinary.isEmpty())
        QSKIP("signed releases need the companion server");
    QVERIFY(installOldVersion());
    const QByteArray trusted = makeKey("keys");
    QVERIFY(!trusted.isEmpty());
    QString archive = m_archive;
    if (kind == "escaping") {
        // zip itself never writes "../": a name of the same length, renamed in place.
        archive = path("escaping.zip");
        QVERIFY(QFile::copy(m_archive, archive));
        QVERIFY(writeFile(path("xxxevil"), "outside"));
        QVERIFY(run("zip", {"-q", archive, "xxxevil"}, m_dir->path()));
        QVERIFY(writeFile(archive, readFile(archive).replace("xxxevil", "../evil")));
        QVERIFY(QFile::remove(path("xxxevil")));
    }
    QString signKey = path("keys/solvane-release.key");
    if (kind == "foreign key") {
        QVERIFY(!makeKey("foreign-keys").isEmpty());
        signKey = path("foreign-keys/solvane-release.key");
    }
    QVERIFY(publish(archive, signKey));
    if (kind == "tampered") {
        // What whoever controls the server could do: other bytes, and a digest to match.
        const QString stored = path("server/releases/linux/19/solvane.zip");
        QByteArray bytes = readFile(stored);
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
        QVERIFY(writeFile(stored, bytes));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tamper");
            db.setDatabaseName(path("server/solvane.db"));
            QVERIFY(db.open());
            QSqlQuery update(db);
            QVERIFY(update.prepare("UPDATE releases SET sha256 = ?"));
            update.addBindValue(digestOf(bytes));
            QVERIFY(update.exec());
        }
        QSqlDatabase::removeDatabase("tamper");
    }
    m_platform.reset();
    m_platform = std::make_unique<InstallationPlatform>(m_dir->path(), UpdateSetup{0, {trusted}});
    const std::optional<UpdateInfo> info = offerFromCompanionServer();
    QVERIFY(info && info->available);

    const QString report = path("started.txt");
    const UpdateService::Outcome outcome = updateNotingStartIn(*info, report);

    if (kind == "escaping") {
        // The program cannot see inside; the updater refuses and starts the old program.
        QCOMPARE(outcome, (UpdateService::Outcome{true, "正在更新，请稍候..."}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 90000);
        QVERIFY(anyFileUnder(m_platform->tempDir()));  // the archive is kept
        QVERIFY(readFile(path("log/solvane-update.log")).contains("refused an entry"));
    } else {
        QCOMPARE(outcome, (UpdateService::Outcome{false, "文件校验失败，请重新下载"}));
        QVERIFY(!anyFileUnder(m_platform->tempDir()));   // the archive is deleted
        QVERIFY(!QFile::exists(installDir() + "/updater.sh"));
    }
    QCOMPARE(readFile(installDir() + kPreface), kSpoiltPreface);
    QVERIFY(!QFile::exists(m_dir->path() + "/evil"));
    QVERIFY(!QFile::exists(installDir() + ".staging"));
}

QTEST_GUILESS_MAIN(TestReleaseUpdate)
#include "tst_release_update.moc"
