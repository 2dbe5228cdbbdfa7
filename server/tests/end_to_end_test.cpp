// The program's own services against a real solvane-server on 127.0.0.1: device login and
// reading report (AccessService), two linked devices exchanging their marks, bookmarks and
// reflections (SyncService), and a published release offered, downloaded, verified and installed by the Linux update
// flow (UpdateService).
#include "fakes.h"
#include "platform/platform.h"
#include "services/access_service.h"
#include "services/bookmarks.h"
#include "services/reflections.h"
#include "services/sync_service.h"
#include "services/update_service.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QProcess>

#include <sys/prctl.h>
#include <csignal>
#include <QTemporaryDir>
#include <QTest>

#include <httplib.h>

namespace {

// Creates the parent folders first, because QFile does not. A short write counts as failure like a
// failed open, so a true result means the whole content was taken.
bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    // The execute bit is added to the permissions the file already has; a plain file succeeds
    // without this step.
    return !executable || file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// A missing file reads as empty text, so a caller can poll for a file that another process has yet
// to write. Trimming drops the newline that echo adds.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the running server and the commands of runServerCommand, and kept for the whole
    // run, so accounts from one test are still there in the next. Declared before m_server, so the
    // process object is destroyed before its folder.
    QTemporaryDir m_serverDir;
    QProcess m_server;
    QString m_origin;
    std::unique_ptr<QTemporaryDir> m_deviceDir;
    std::unique_ptr<Platform> m_platform;
    // Not owned: it points into the Platform built last by startDevice, so after a second device
    // starts it shows that device's secrets.
    MemorySecureStore *m_secrets = nullptr;

    QString installDir() const { return m_deviceDir->path() + "/install"; }

    // Runs the server binary as a second process on the same data folder while the server is up. A
    // crash gives -1, which no expected exit code of 0 can match.
    int runServerCommand(const QStringList &arguments, QString *output = nullptr)
    {
        QProcess process;
        process.start(SOLVANE_SERVER_BINARY, arguments + QStringList{"--data-dir", m_serverDir.path()});
        process.waitForFinished(30000);
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // A device running the program: its stores in a folder of its own, pointed at the server.
    void startDevice()
    {
        // Assigning here deletes the previous device's folder, and the assignment to m_platform
        // below destroys its Platform. A test with two devices must therefore move both members
        // out before calling this again.
        m_deviceDir = std::make_unique<QTemporaryDir>();
        PlatformParts parts;
        parts.paths = {m_deviceDir->path() + "/data", m_deviceDir->path() + "/tmp", installDir(), "solvane", "linux"};
        QDir().mkpath(parts.paths.tempDir);
        parts.preferences = std::make_unique<PreferencesStore>(parts.paths.dataDir + "/preferences.json");
        auto secrets = std::make_unique<MemorySecureStore>();
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr null.
        m_secrets = secrets.get();
        parts.secureStore = std::move(secrets);
        parts.assets = std::make_unique<AssetSource>(QStringList{":"});
        parts.clock = std::make_unique<FakeClock>(QDateTime::currentDateTime());
        parts.launcher = std::make_unique<SystemLauncher>();
        m_platform = std::make_unique<Platform>(std::move(parts));
        // Platform::install gets a plain pointer while m_platform keeps ownership, so the
        // installed device must be replaced or cleared before its owner goes.
        Platform::install(m_platform.get());
        m_platform->preferences().setString("api_base_url", m_origin);
    }

    // Marks sections while offline, then goes online, logs in and runs the start-up sync.
    void readOfflineThenSync(const QStringList &sections)
    {
        // An empty address puts the device offline, so the marks below are made before the server
        // hears of this device.
        Platform::current().preferences().setString("api_base_url", "");
        // Each item is split at its slash: "stage_01/1.1" gives stage "stage_01" and section
        // "1.1".
        for (const QString &section : sections)
            QVERIFY(QCoro::waitFor(AccessService::markRead(section.section('/', 0, 0), section.section('/', 1))));
        Platform::current().preferences().setString("api_base_url", m_origin);
        QCoro::waitFor(AccessService::refreshLogin());
        startUpSync();
    }

    // Goes online and logs in, as the main screen does, then runs the start-up sync.
    void goOnlineAndSync()
    {
        Platform::current().preferences().setString("api_base_url", m_origin);
        // The login comes before the sync because the sync endpoints answer 401 without a valid
        // token.
        QCoro::waitFor(AccessService::refreshLogin());
        startUpSync();
    }

    // Follows whichever device is installed at the moment. The cast holds because startDevice
    // gives each device a FakeClock.
    static FakeClock &deviceClock() { return static_cast<FakeClock &>(Platform::current().clock()); }

    // Joins the two ids with a dot, so "stage_05" and "5.3" become "stage_05.5.3", and sorts them
    // so that comparisons do not depend on the order of adding.
    static QStringList bookmarkedSections()
    {
        QStringList sections;
        for (const Bookmark &bookmark : Bookmarks::list(Platform::current().preferences()))
            sections.append(bookmark.stageId + '.' + bookmark.sectionId);
        sections.sort();
        return sections;
    }

    // Left in the order of Reflections::list, unlike the bookmarks, so a comparison with this list
    // also checks that order.
    static QStringList reflectionTexts()
    {
        QStringList texts;
        for (const Reflection &reflection : Reflections::list(Platform::current().preferences()))
            texts.append(reflection.day.toString(Qt::ISODate) + ' ' + reflection.text);
        return texts;
    }

    // A failing QVERIFY in a helper marks the test as failed but returns only from the helper; the
    // calling test runs on.
    static void addBookmark(const QString &stage, const QString &section)
    {
        QVERIFY(Bookmarks::add(Platform::current().preferences(),
                               {stage, section, "标题", deviceClock().now().toMSecsSinceEpoch()}));
    }

    static void writeReflection(QDate day, const QString &text)
    {
        QVERIFY(Reflections::save(Platform::current().preferences(),
                                  {day, "诗篇 23:1", text, deviceClock().now().toMSecsSinceEpoch()}));
    }

    // Works on the installed device. Both devices of a test go through the one SyncService
    // instance, so init runs again before each merge.
    void startUpSync()
    {
        SyncService &sync = SyncService::instance();
        QCoro::waitFor(sync.init());
        const SyncOutcome merged = QCoro::waitFor(sync.fullMerge());
        // An outcome without an error but also without a reply still fails here; the later sync
        // only has to end without an error.
        QVERIFY2(!merged.failed() && merged.reply, qPrintable(merged.error));
        const SyncOutcome synced = QCoro::waitFor(sync.sync());
        QVERIFY2(!synced.failed(), qPrintable(synced.error));
    }

    // A release of version 2 of a stand-in program, zipped the way a release is.
    QByteArray releaseArchive(const QString &path)
    {
        // Gives the archive's bytes, or an empty array when a step fails, which the caller checks
        // for.
        const QString staging = m_deviceDir->path() + "/staging";
        // When run, the script writes "v2" to a file named started in its working directory, which
        // later shows which version was launched.
        if (!writeFile(staging + "/solvane", "#!/bin/sh\necho v2 > started\n", true) || !writeFile(staging + "/VERSION", "2"))
            return {};
        QProcess zip;
        zip.setWorkingDirectory(staging);
        // Zipping "." from inside the staging folder keeps the temporary path out of the entry
        // names, so the program and VERSION lie at the archive's root.
        zip.start("zip", {"-q", "-r", path, "."});
        if (!zip.waitForFinished(10000) || zip.exitCode() != 0)
            return {};
        QFile archive(path);
        return archive.open(QIODevice::ReadOnly) ? archive.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // A crashed test must not leave its server running.
        m_server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // Port 0 lets the system pick a free port, so the address is only known from what the
        // server prints.
        m_server.start(SOLVANE_SERVER_BINARY, {"--port", "0", "--data-dir", m_serverDir.path()});
        QVERIFY(m_server.waitForReadyRead(30000));
        // The origin is the last word of the first line printed, whatever text stands before it.
        m_origin = QString::fromUtf8(m_server.readLine()).trimmed().section(' ', -1);
        QVERIFY2(m_origin.startsWith("http://127.0.0.1:"), qPrintable(m_origin));
    }

    void init() { startDevice(); }

    void cleanup()
    {
        // The order matters: first the global pointer is cleared, then the Platform is destroyed,
        // then the folder holding its files is removed.
        Platform::install(nullptr);
        m_platform.reset();
        m_deviceDir.reset();
    }

    void cleanupTestCase()
    {
        m_server.terminate();
        QVERIFY(m_server.waitForFinished(15000));
        QCOMPARE(m_server.exitCode(), 0);
    }

    void markReadReachesTheAccountsRecord()
    {
        // No login comes first; the token checked below has to come from markRead itself.
        QVERIFY(QCoro::waitFor(AccessService::markRead("stage_03", "3.1")));
        const QString token = m_secrets->values.value("auth_token");
        QVERIFY(!token.isEmpty());

        // A plain HTTP client asks the server directly, so the mark cannot be found merely in the
        // device's own stores.
        httplib::Client client("127.0.0.1", QUrl(m_origin).port());
        const auto pulled = client.Get("/api/v1/sync/pull", {{"Authorization", "Bearer " + token.toStdString()}});
        QVERIFY(pulled);
        QCOMPARE(pulled->status, 200);
        const QJsonObject reply = QJsonDocument::fromJson(QByteArray::fromStdString(pulled->body)).object();
        QVERIFY(reply["entries"][0]["value"].toString().contains("stage_03.3.1"));
    }

    void linkedDevicesExchangeTheirMarks()
    {
        // Moving the owners keeps the phone's objects at their addresses and leaves the members
        // empty for the second device.
        auto phone = std::move(m_platform);
        auto phoneDir = std::move(m_deviceDir);
        Platform::install(phone.get());
        readOfflineThenSync({"stage_01/1.1", "stage_01/1.2"});
        const QString phoneId = QCoro::waitFor(AccessService::getDeviceId());

        startDevice(); // the laptop
        readOfflineThenSync({"stage_05/5.3"});
        const QString laptopId = QCoro::waitFor(AccessService::getDeviceId());
        // Before the link the devices are in separate accounts, so the laptop sees its own mark
        // and none of the phone's.
        QCOMPARE(QCoro::waitFor(AccessService::localSnapshot()).keys(), QStringList{"stage_05.5.3"});

        QCOMPARE(runServerCommand({"link", phoneId, laptopId}), 0);

        const QStringList all{"stage_01.1.1", "stage_01.1.2", "stage_05.5.3"};
        startUpSync();
        QCOMPARE(QCoro::waitFor(AccessService::localSnapshot()).keys(), all);
        Platform::install(phone.get());
        startUpSync();
        QCOMPARE(QCoro::waitFor(AccessService::localSnapshot()).keys(), all);
        // The phone is destroyed when this function returns, so the pointer is moved back to the
        // laptop, which m_platform still owns.
        Platform::install(m_platform.get());
    }

    void linkedDevicesKeepBothAddsAndEveryRemoval()
    {
        const QDate monday(2026, 3, 2);
        auto phone = std::move(m_platform);
        auto phoneDir = std::move(m_deviceDir);
        Platform::install(phone.get());
        phone->preferences().setString("api_base_url", "");
        addBookmark("stage_01", "1.1");
        addBookmark("stage_02", "2.1"); // bookmarked on both
        writeReflection(monday, "手机上的一天");
        goOnlineAndSync();
        const QString phoneId = QCoro::waitFor(AccessService::getDeviceId());

        startDevice(); // the laptop
        const auto laptop = m_platform.get();
        laptop->preferences().setString("api_base_url", "");
        addBookmark("stage_05", "5.3");
        addBookmark("stage_02", "2.1");
        writeReflection(monday.addDays(1), "电脑上的第二天");
        writeReflection(monday.addDays(2), "第三天");
        goOnlineAndSync();
        const QString laptopId = QCoro::waitFor(AccessService::getDeviceId());
        QCOMPARE(runServerCommand({"link", phoneId, laptopId}), 0);

        // The laptop syncs first so that its entries are on the server when the phone asks.
        startUpSync();
        Platform::install(phone.get());
        startUpSync();
        // "stage_02.2.1" was added on both devices and must appear once.
        QCOMPARE(bookmarkedSections(), (QStringList{"stage_01.1.1", "stage_02.2.1", "stage_05.5.3"}));
        QCOMPARE(reflectionTexts().size(), 3);

        // Later on the phone: one bookmark removed, one day's reflection emptied.
        deviceClock().advance(10 * 60 * 1000);
        // Ten minutes on the clock make this removal later than the laptop's own add of the same
        // bookmark.
        QVERIFY(Bookmarks::remove(phone->preferences(), "stage_02", "2.1", deviceClock().now().toMSecsSinceEpoch()));
        writeReflection(monday.addDays(2), "");

        const QStringList bookmarks{"stage_01.1.1", "stage_05.5.3"};
        const QStringList reflections{"2026-03-03 电脑上的第二天", "2026-03-02 手机上的一天"};
        // The first round carries the removals to the laptop; the second shows that the laptop's
        // sync does not bring the removed items back to the phone.
        for (int round = 0; round < 2; ++round) {
            for (Platform *device : {phone.get(), laptop}) {
                Platform::install(device);
                startUpSync();
                QCOMPARE(bookmarkedSections(), bookmarks);
                QCOMPARE(reflectionTexts(), reflections);
            }
        }
        Platform::install(laptop);
    }

    void refreshLoginKeepsTheDeviceInOneAccount()
    {
        const std::optional<QString> first = QCoro::waitFor(AccessService::ensureToken(m_origin));
        QCoro::waitFor(AccessService::refreshLogin());
        const QString second = m_secrets->values.value("auth_token");
        // The second login must give a new token; checking first before reading it keeps an empty
        // optional from being dereferenced.
        QVERIFY(first && !second.isEmpty() && *first != second);
        QString devices;
        QCOMPARE(runServerCommand({"devices"}, &devices), 0);
        // The server lists devices by the keyed hash of their identity, under its own key.
        QFile key(m_serverDir.filePath("device-id.key"));
        QVERIFY(key.open(QIODevice::ReadOnly));
        const QString identity = QCoro::waitFor(AccessService::getDeviceId());
        const QByteArray hash = QMessageAuthenticationCode::hash(identity.toUtf8(), QByteArray::fromHex(key.readAll().trimmed()),
                                                                 QCryptographicHash::Sha256).toHex();
        // Exactly one match: two logins by the same identity left a single device entry.
        QCOMPARE(devices.count(QString::fromLatin1(hash)), 1);
    }

    void publishedReleaseIsOfferedDownloadedVerifiedAndInstalled()
    {
        QVERIFY(writeFile(installDir() + "/solvane", "#!/bin/sh\necho v1 > started\n", true));
        QVERIFY(writeFile(installDir() + "/VERSION", "1"));
        const QString archivePath = m_deviceDir->path() + "/solvane-2.0.0.zip";
        const QByteArray archive = releaseArchive(archivePath);
        QVERIFY(!archive.isEmpty());
        // One above the version this test was built with, so the release counts as newer whatever
        // that version is.
        QCOMPARE(runServerCommand({"publish", "--platform", "linux", "--version-code", QString::number(SOLVANE_VERSION_CODE + 1),
                                   "--version-name", "2.0.0", "--notes", "新版本", "--mandatory", archivePath}),
                 0);

        const UpdateInfo info = QCoro::waitFor(UpdateService::checkForUpdate(true));
        QVERIFY(info.available);
        QVERIFY(info.force);
        QCOMPARE(info.versionName, std::optional<QString>("2.0.0"));
        // The update check hands out a path without a host, so the client must have put the
        // server's origin in front.
        QCOMPARE(info.downloadUrl->left(m_origin.size()), m_origin);
        QCOMPARE(info.sha256, QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()));

        double lastProgress = 0;
        const UpdateService::Outcome outcome =
            QCoro::waitFor(UpdateService::performUpdate(info, [&](double progress) { lastProgress = progress; }));
        QCOMPARE(outcome, (UpdateService::Outcome{true, "正在更新，请稍候..."}));
        QCOMPARE(lastProgress, 1.0);
        // The new program runs in its own process, so its file may appear after performUpdate has
        // returned; until then the text read is empty.
        QTRY_COMPARE_WITH_TIMEOUT(readText(installDir() + "/started"), QString("v2"), 20000);
        QCOMPARE(readText(installDir() + "/VERSION"), QString("2"));
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include below is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
