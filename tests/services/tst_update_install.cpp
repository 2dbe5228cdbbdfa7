// The whole self-update on this machine: a local server offers a release archive
// of a fake installation; the program downloads and verifies it and starts the
// real updater script, which replaces the installation and starts the new program.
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

private:
    QString installDir() const { return m_platform->installDir(); }
    QString tempDir() const { return m_platform->tempDir(); }
    QString readText(const QString &relativePath) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<InstallationPlatform> m_platform;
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

// A release archive of version 2, built with the zip tool the way a release is.
QByteArray releaseArchive(const QString &stagingDir)
{
    if (!writeFile(stagingDir + "/solvane", fakeProgram("v2"), true)
        || !writeFile(stagingDir + "/VERSION", "2")
        || !writeFile(stagingDir + "/lib/data.txt", "new file"))
        return {};
    QProcess zip;
    zip.setWorkingDirectory(stagingDir);
    zip.start("zip", {"-q", "-r", "../release.zip", "."});
    if (!zip.waitForFinished(10000) || zip.exitCode() != 0)
        return {};
    QFile archive(stagingDir + "/../release.zip");
    return archive.open(QIODevice::ReadOnly) ? archive.readAll() : QByteArray();
}

} // namespace

void TestUpdateInstall::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_platform = std::make_unique<InstallationPlatform>(m_dir->path());

    QVERIFY(writeFile(installDir() + "/solvane", fakeProgram("v1"), true));
    QVERIFY(writeFile(installDir() + "/VERSION", "1"));
}

void TestUpdateInstall::cleanup()
{
    m_platform.reset();
    m_dir.reset();
}

QString TestUpdateInstall::readText(const QString &relativePath) const
{
    QFile file(installDir() + "/" + relativePath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

void TestUpdateInstall::updaterReplacesTheInstallation_data()
{
    QTest::addColumn<bool>("intact");
    QTest::newRow("release archive") << true;
    QTest::newRow("archive that cannot be extracted") << false;
}

void TestUpdateInstall::updaterReplacesTheInstallation()
{
    QFETCH(bool, intact);
    const QByteArray archive = intact ? releaseArchive(m_dir->path() + "/staging") : QByteArray("not a zip");
    QVERIFY(!archive.isEmpty());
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
    // The updater leaves the running program two seconds to quit.
    QTest::qWait(1000);
    QCOMPARE(readText("started"), QString());

    if (intact) {
        QTRY_COMPARE_WITH_TIMEOUT(readText("started"), QString("v2"), 15000);
        QCOMPARE(readText("VERSION"), QString("2"));
        QCOMPARE(readText("lib/data.txt"), QString("new file"));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(downloaded), 5000);
    } else {
        // Whatever fails, the reader gets the program back.
        QTRY_COMPARE_WITH_TIMEOUT(readText("started"), QString("v1"), 15000);
        QCOMPARE(readText("VERSION"), QString("1"));
        QVERIFY(QFile::exists(downloaded));
    }
}

QTEST_GUILESS_MAIN(TestUpdateInstall)
#include "tst_update_install.moc"
