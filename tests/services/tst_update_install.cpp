// The whole self-update on this machine: a local server offers a release archive
// of a fake installation; the program downloads and verifies it and starts the
// real updater script, which waits for the old program to end, replaces the
// installation and starts the new program.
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
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestUpdateInstall : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void updaterReplacesTheInstallation_data();
    void updaterReplacesTheInstallation();
    void updaterWaitsForTheOldProgram();

private:
    QString installDir() const { return m_dir->path() + "/Solvane install"; }
    QString tempDir() const { return m_dir->path() + "/tmp"; }
    QString readText(const QString &relativePath) const;
    QString log() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<InstallationPlatform> m_platform;
    std::optional<QByteArray> m_keptTmpDir;
};

namespace {

// The stand-in for the program: notes which version started, in its working folder.
QByteArray fakeProgram(const QByteArray &version)
{
    return "#!/bin/sh\necho " + version + " > started\n";
}

bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return !executable || file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// A release archive of version 2, built with the zip tool the way a release is,
// with what `extra` adds to it (a link stays a link): "escaping" adds an entry
// named "../evil", any other text a file or link under that name.
QByteArray releaseArchive(const QString &stagingDir, const QString &extra = {})
{
    if (!writeFile(stagingDir + "/solvane", fakeProgram("v2"), true)
        || !writeFile(stagingDir + "/VERSION", "2")
        || !writeFile(stagingDir + "/lib/data.txt", "new file")
        || !writeFile(stagingDir + "/lib/more.txt", "another new file"))
        return {};
    if (extra == "escaping" && !writeFile(stagingDir + "/xxxevil", "outside"))
        return {};
    if (extra == "link outside" && !QFile::link("/etc/passwd", stagingDir + "/lib/link"))
        return {};
    if (extra == "link over the program"
        && !(QFile::remove(stagingDir + "/solvane") && QFile::link("/bin/true", stagingDir + "/solvane")))
        return {};
    if (extra.startsWith("name ") && !writeFile(stagingDir + "/" + extra.mid(5), "x"))
        return {};
    QProcess zip;
    zip.setWorkingDirectory(stagingDir);
    zip.start("zip", {"-q", "-r", "-y", "../release.zip", "."});
    if (!zip.waitForFinished(10000) || zip.exitCode() != 0)
        return {};
    QFile archive(stagingDir + "/../release.zip");
    // zip itself never writes "../"; a name of the same length, renamed in place.
    return archive.open(QIODevice::ReadOnly) ? archive.readAll().replace("xxxevil", "../evil") : QByteArray();
}

// Makes `path` a file that cannot be moved or replaced: immutable where the
// system allows it (root on most file systems), else in a folder without write permission.
bool makeUnreplaceable(const QString &path, bool locked)
{
    if (QProcess::execute("chattr", {locked ? "+i" : "-i", path}) == 0)
        return true;
    QFile folder(QFileInfo(path).absolutePath());
    const auto writable = QFile::WriteOwner | QFile::WriteUser;
    return folder.setPermissions(locked ? folder.permissions() & ~writable : folder.permissions() | writable);
}

} // namespace

void TestUpdateInstall::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_platform = std::make_unique<InstallationPlatform>(m_dir->path());
    // The Linux updater keeps its log in $TMPDIR.
    m_keptTmpDir = qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", tempDir().toUtf8());

    QVERIFY(writeFile(installDir() + "/solvane", fakeProgram("v1"), true));
    QVERIFY(writeFile(installDir() + "/VERSION", "1"));
}

void TestUpdateInstall::cleanup()
{
    if (m_keptTmpDir)
        qputenv("TMPDIR", *m_keptTmpDir);
    else
        qunsetenv("TMPDIR");
    m_platform.reset();
    m_dir.reset();
}

QString TestUpdateInstall::readText(const QString &relativePath) const
{
    QFile file(installDir() + "/" + relativePath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

QString TestUpdateInstall::log() const
{
    QFile file(tempDir() + "/solvane-update.log");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestUpdateInstall::updaterReplacesTheInstallation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logged");
    QTest::newRow("release archive") << "intact" << "installed";
    QTest::newRow("archive that cannot be extracted") << "broken" << "not installed: not a readable ZIP archive";
    QTest::newRow("entry leaving the installation") << "escaping" << "not installed: refused an entry because it would leave";
    QTest::newRow("link pointing outside") << "link outside" << "not installed: refused a symbolic link";
    QTest::newRow("link replacing the program") << "link over the program" << "not installed: refused a symbolic link";
    QTest::newRow("device name") << "name CON" << "Windows reserves the name: CON";
    QTest::newRow("device name with an extension") << "name lib/aux.txt" << "Windows reserves the name: lib/aux.txt";
    QTest::newRow("numbered device name in lower case") << "name com7" << "Windows reserves the name: com7";
    QTest::newRow("drive-relative name") << "name C:pwned.txt" << "it names a drive: C:pwned.txt";
    QTest::newRow("drive folder") << "name C:/pwned.txt" << "it names a drive: C:/";
    // Copying stops at lib/data.txt after VERSION was already moved aside.
    QTest::newRow("installed file that cannot be replaced")
        << "unreplaceable" << "not installed: cannot replace ./lib/data.txt; the installation was put back";
    // Copying stops at lib2/x, where a plain file stands in the folder's way, after
    // VERSION and both files under lib/ were already copied in.
    QTest::newRow("folder that cannot be made")
        << "blocked folder" << "not installed: cannot replace ./lib2/x; the installation was put back";
}

void TestUpdateInstall::updaterReplacesTheInstallation()
{
    QFETCH(QString, kind);
    QFETCH(QString, logged);
    QByteArray archive = "not a zip";
    if (kind == "blocked folder") {
        QVERIFY(writeFile(m_dir->path() + "/staging/lib2/x", "new"));
        QVERIFY(writeFile(installDir() + "/lib2", "a file where the update wants a folder"));
    }
    if (kind != "broken")
        archive = releaseArchive(m_dir->path() + "/staging", kind);
    QVERIFY(!archive.isEmpty());
    QVERIFY(writeFile(installDir() + "/lib/data.txt", "old file"));
    if (kind == "unreplaceable")
        QVERIFY(makeUnreplaceable(installDir() + "/lib/data.txt", true));
    auto unlock = qScopeGuard([&] {
        if (kind == "unreplaceable")
            makeUnreplaceable(installDir() + "/lib/data.txt", false);
    });
    TestServer server;
    QVERIFY(server.start());
    TestServer::Reply release;
    release.body = archive;
    server.route("/releases/solvane-2.zip", release);
    UpdateInfo info;
    info.available = true;
    info.downloadUrl = server.origin() + "/releases/solvane-2.zip";
    info.sha256 = QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());

    const UpdateService::Outcome outcome = QCoro::waitFor(UpdateService::performUpdate(info, {}));
    QCOMPARE(outcome, (UpdateService::Outcome{true, "正在更新，请稍候..."}));
    // The archive waits in its private folder under the temporary folder.
    QDirIterator found(tempDir(), {"solvane-2.zip"}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(found.hasNext());
    const QString downloaded = found.next();
    QVERIFY(QFile::exists(installDir() + "/updater.sh"));

    if (kind == "intact") {
        QTRY_COMPARE_WITH_TIMEOUT(readText("started"), QString("v2"), 15000);
        QCOMPARE(readText("VERSION"), QString("2"));
        QCOMPARE(readText("lib/data.txt"), QString("new file"));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(downloaded), 5000);
    } else {
        // Whatever fails, the reader gets the program back, as it was: nothing new
        // copied in, nothing old left aside.
        QTRY_COMPARE_WITH_TIMEOUT(readText("started"), QString("v1"), 15000);
        QCOMPARE(readText("VERSION"), QString("1"));
        QCOMPARE(readText("lib/data.txt"), QString("old file"));
        QVERIFY(!QFile::exists(installDir() + "/lib/more.txt"));
        QVERIFY(QFile::exists(downloaded));
        QVERIFY(!QFile::exists(installDir() + ".previous"));
        QDirIterator links(installDir(), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (links.hasNext())
            QVERIFY2(!links.nextFileInfo().isSymLink(), qPrintable(links.filePath()));
    }
    QVERIFY(!QFile::exists(m_dir->path() + "/evil"));
    QVERIFY(!QFile::exists(installDir() + ".staging"));
    QTRY_VERIFY_WITH_TIMEOUT(log().contains("program started"), 5000);
    QVERIFY2(log().contains(logged), qPrintable(log()));
}

void TestUpdateInstall::updaterWaitsForTheOldProgram()
{
    // The "old program": runs until the test ends it.
    QProcess oldProgram;
    oldProgram.start("sleep", {"120"});
    QVERIFY(oldProgram.waitForStarted());
    m_platform.reset();
    m_platform = std::make_unique<InstallationPlatform>(m_dir->path(), UpdateSetup{oldProgram.processId(), {}});
    const QByteArray archive = releaseArchive(m_dir->path() + "/staging");
    const QString archivePath = tempDir() + "/solvane-2.zip";
    QVERIFY(writeFile(archivePath, archive));
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());

    QCOMPARE(UpdateService::applyUpdate(archivePath, digest), (UpdateService::Outcome{true, "正在更新，请稍候..."}));
    // Once the updater says it waits, nothing may change until the old program ends.
    QTRY_VERIFY_WITH_TIMEOUT(log().contains("waiting for the program"), 10000);
    QCOMPARE(readText("VERSION"), QString("1"));
    QCOMPARE(readText("started"), QString());
    oldProgram.terminate();
    QVERIFY(oldProgram.waitForFinished(5000));
    QTRY_COMPARE_WITH_TIMEOUT(readText("started"), QString("v2"), 15000);
    QCOMPARE(readText("VERSION"), QString("2"));
}

QTEST_GUILESS_MAIN(TestUpdateInstall)
#include "tst_update_install.moc"
