/*
 * Follows an update from the server's announcement to the hand-over to the installer. The first
 * tests check the texts of UpdateOffer and UpdateProgressState directly; the later ones load the
 * main page and work its dialogs by mouse and keyboard. A local server answers both the update
 * check and the archive download, and its request log shows what was really fetched. Platform and
 * server are made anew for each data row, and offerUpdate() must have set the answer before the
 * main page or its state is created, because that is when the check goes out.
 */
#include "app/bootstrap.h"
#include "page_fixture.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "test_server.h"
#include "ui/pages/main_page_state.h"
#include "ui/dialogs/update_offer.h"
#include "ui/dialogs/update_progress_state.h"

#include <QCryptographicHash>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

// Release notes can be absent, empty or filled, and the first two are shown differently, so the
// test data has to carry the optional itself.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestUpdateDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void offerTexts_data();
    void offerTexts();
    void downloadingStatusIsRounded_data();
    void downloadingStatusIsRounded();
    void progressFollowsTheAttempt_data();
    void progressFollowsTheAttempt();

    void lateCheckResultIsDropped();
    void ordinaryOfferCanBeDeclined_data();
    void ordinaryOfferCanBeDeclined();
    void forcedOfferCannotBeDismissed();
    void installRunsInTheProgressDialog_data();
    void installRunsInTheProgressDialog();

private:
    QObject *dialog(QQuickWindow *window, const QString &name);
    QQuickItem *item(QQuickWindow *window, const QString &name);
    [[nodiscard]] bool click(QQuickWindow *window, const QString &name);
    void offerUpdate(bool forced, const QByteArray &sha256);

    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<TestServer> m_server;
};

namespace {

// A round size keeps the shares exact: 37% is 37000 bytes.
const QByteArray kArchive(100000, 'z');

// Lower-case hex, the form in which the check reply carries the checksum. The digest of "x" serves
// as one that cannot match the archive.
QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Announces a body, sends the first part of it and then holds the connection open
// until released: a download caught in the middle.
class StalledDownload : public QObject
{
public:
    // `sent` counts from the start of the body and includes the byte that goes out with the
    // headers. With 37000, one byte is written first and 36999 follow. Body and count are captured
    // by value because the handlers run after the constructor has returned.
    StalledDownload(QByteArray body, qsizetype sent)
    {
        // Port 0 lets the system pick a free port. Listening starts here, so url() can be used as
        // soon as the object exists.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this, body, sent] {
            m_socket = m_server.nextPendingConnection();
            connect(m_socket, &QTcpSocket::readyRead, this, [this, body, sent] {
                // The request is read and thrown away: whatever path is asked for gets the same
                // reply.
                m_socket->readAll();
                // The header announces the full size although less will follow. That gives the
                // client a total to work out its share from, and keeps it waiting for the rest.
                m_socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                                + "\r\n\r\n" + body.left(1));
                // Qt reports progress at most every 100 ms: the rest comes a little later.
                QTimer::singleShot(300, m_socket, [this, body, sent] { m_socket->write(body.mid(1, sent - 1)); });
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/dl/solvane-2.zip").arg(m_server.serverPort()); }
    // Aborting drops the connection short of the announced length, which the client sees as a
    // failed download. Without a connection there is nothing to do.
    void release()
    {
        if (m_socket)
            m_socket->abort();
    }

private:
    QTcpServer m_server;
    // The socket belongs to the server object. The QPointer turns null if it is deleted, so
    // release() does not touch a dead socket.
    QPointer<QTcpSocket> m_socket;
};

} // namespace

void TestUpdateDialogs::initTestCase()
{
    Bootstrap::prepareApplication();
}

void TestUpdateDialogs::init()
{
    // Runs before each data row as well, so preferences, routes, request counts and the list of
    // started programs begin empty.
    m_platform = std::make_unique<TestPlatform>();
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->start());
    m_platform->setServerAddress(m_server->origin());
    m_platform->secrets().values.insert(SecretKeys::deviceId.name, "dev-1");
    TestServer::Reply archive;
    // The default archive for the dialog tests. A test that needs another reply routes the same
    // path again.
    archive.body = kArchive;
    m_server->route("/dl/solvane-2.zip", archive);
}

void TestUpdateDialogs::cleanup()
{
    // Taken down in the reverse order of init().
    m_server.reset();
    m_platform.reset();
}

void TestUpdateDialogs::offerTexts_data()
{
    QTest::addColumn<bool>("forced");
    QTest::addColumn<std::optional<QString>>("notes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hasNotes");
    QTest::addColumn<QString>("notesText");
    QTest::addColumn<QString>("manualText");
    const QString general = QStringLiteral("有新版本可用，建议尽快更新。");
    const std::optional<QString> notes("修正了两处错字");
    QTest::newRow("ordinary with notes") << false << notes << "发现新版本 v1.9.0" << true << *notes << *notes;
    QTest::newRow("forced with notes") << true << notes << "⚠️ 必须更新到 v1.9.0" << true << *notes << *notes;
    QTest::newRow("no notes") << false << std::optional<QString>() << "发现新版本 v1.9.0" << false << general
                              << general;
    // The start-up dialog falls back on empty notes; the settings page shows them empty.
    QTest::newRow("empty notes") << true << std::optional<QString>("") << "⚠️ 必须更新到 v1.9.0" << false
                                 << general << "";
}

void TestUpdateDialogs::offerTexts()
{
    QFETCH(bool, forced);
    QFETCH(std::optional<QString>, notes);
    QFETCH(QString, title);
    QFETCH(bool, hasNotes);
    QFETCH(QString, notesText);
    QFETCH(QString, manualText);
    UpdateInfo info;
    info.available = true;
    info.force = forced;
    info.versionName = "1.9.0";
    info.releaseNotes = notes;
    const UpdateOffer offer(info);
    QCOMPARE(offer.title(), title);
    // Mark and text are also offered separately. When forced, "⚠️", a space and "必须更新到 v1.9.0"
    // must add up to the full title; otherwise the two are joined without a space.
    QCOMPARE(offer.titleMark() + (forced ? " " : "") + offer.titleText(), title);
    QCOMPARE(offer.hasReleaseNotes(), hasNotes);
    QCOMPARE(offer.notesText(), notesText);
    // The title for a check made by hand stays the ordinary one, even for a forced update.
    QCOMPARE(offer.manualTitle(), QString("发现新版本 v1.9.0"));
    QCOMPARE(offer.manualText(), manualText);
}

void TestUpdateDialogs::downloadingStatusIsRounded_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("status");
    QTest::newRow("start") << 0.0 << "下载中 0%";
    QTest::newRow("0.374") << 0.374 << "下载中 37%";
    // 0.375 is exact in binary, so 37.5 is a true half and shows that halves round up.
    QTest::newRow("0.375") << 0.375 << "下载中 38%";
    QTest::newRow("0.995 before the end") << 0.995 << "下载中 100%";
    // The share is not capped: a body longer than announced shows more than 100%.
    QTest::newRow("more than announced") << 1.25 << "下载中 125%";
}

void TestUpdateDialogs::downloadingStatusIsRounded()
{
    QFETCH(double, share);
    QFETCH(QString, status);
    QCOMPARE(UpdateProgressState::downloadingStatus(share), status);
}

void TestUpdateDialogs::progressFollowsTheAttempt_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<QByteArray>("sha256");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("progress");
    QTest::newRow("installed") << false << digest(kArchive) << true << "正在更新，请稍候..." << 1.0;
    // The bytes all arrived before the checksum was compared, so the bar stays full although the
    // attempt failed.
    QTest::newRow("mismatch keeps the bar") << false << digest("x") << false << "文件校验失败，请重新下载" << 1.0;
    // A chunked reply carries no length, so no share can be worked out and the bar stays at 0.
    QTest::newRow("no length, no progress") << true << digest("x") << false << "文件校验失败，请重新下载" << 0.0;
}

void TestUpdateDialogs::progressFollowsTheAttempt()
{
    QFETCH(bool, chunked);
    QFETCH(QByteArray, sha256);
    QFETCH(bool, ok);
    QFETCH(QString, status);
    QFETCH(double, progress);
    TestServer::Reply archive;
    archive.body = kArchive;
    archive.chunked = chunked;
    // Takes the place of the reply set in init(), so that the row decides whether a length is
    // sent.
    m_server->route("/dl/solvane-2.zip", archive);
    UpdateInfo info;
    info.available = true;
    info.downloadUrl = m_server->origin() + "/dl/solvane-2.zip";
    info.sha256 = QString::fromLatin1(sha256);
    UpdateOffer offer(info);

    UpdateProgressState state;
    QCOMPARE(state.status(), QString("准备下载..."));
    QStringList statuses;
    // The text is noted at each change, because the steps in between can no longer be read once
    // the attempt is done.
    connect(&state, &UpdateProgressState::changed, this, [&] { statuses.append(state.status()); });
    QSignalSpy handedOver(&state, &UpdateProgressState::handedOver);
    state.run(&offer);
    state.run(&offer);   // one attempt per dialog
    // done() turns true after a failure as well; ok() tells the two apart.
    QTRY_VERIFY(state.done());

    QCOMPARE(statuses.constFirst(), QString("正在下载..."));
    QCOMPARE(statuses.constLast(), status);
    // Percentages must appear when the length is known, and must not when the reply is chunked.
    QCOMPARE(statuses.filter("下载中 ").isEmpty(), chunked);
    QCOMPARE(state.ok(), ok);
    QCOMPARE(state.progress(), progress);
    QCOMPARE(state.buttonText(), ok ? QString("关闭") : QString("重试"));
    QCOMPARE(handedOver.size(), ok ? 1 : 0);
    // The second run() above must not have fetched the archive again.
    QCOMPARE(m_server->requestsTo("/dl/solvane-2.zip").size(), 1);
}

QObject *TestUpdateDialogs::dialog(QQuickWindow *window, const QString &name)
{
    // Dialogs are plain objects, not items, so they are looked up apart from item(). Null means
    // that no such dialog exists, which the tests use to show that one was never created or is
    // gone.
    return window->findChild<QObject *>(name);
}

QQuickItem *TestUpdateDialogs::item(QQuickWindow *window, const QString &name)
{
    return PageFixture::find(window, name);
}

// False when the item is missing or hidden: QVERIFY(click(window, name)) stops the test there.
bool TestUpdateDialogs::click(QQuickWindow *window, const QString &name)
{
    QQuickItem *target = item(window, name);
    return target && target->isVisible() && PageFixture::click(window, target);
}

// Call this before loading the page. The download address in the reply is relative and is fetched
// from the test server's own origin, as /dl/solvane-2.zip. `sha256` decides whether an archive
// that arrives whole is accepted.
void TestUpdateDialogs::offerUpdate(bool forced, const QByteArray &sha256)
{
    m_platform->preferences().setString(PreferenceKeys::updateFrequency.name, "immediate");
    // Inside the raw strings, \n stays a backslash and an n, which JSON then reads as a line break
    // in the notes.
    m_server->route("/api/v1/update/check", TestServer::json(
        R"({"update_available":true,"force":)" + QByteArray(forced ? "true" : "false")
        + R"(,"latest":{"version_name":"1.9.0","version_code":19,"download_url":"dl/solvane-2.zip",)"
        + R"("release_notes":"· 阅读记录同步更稳定\n· 修正了第 12 程的两处错字\n· 夜间模式下的对比度更清楚","sha256":")"
        + sha256 + R"("}})"));
}

void TestUpdateDialogs::lateCheckResultIsDropped()
{
    // Called for the preference it sets; its reply is replaced below by a slow one.
    offerUpdate(true, digest(kArchive));
    TestServer::Reply slow = TestServer::json(R"({"update_available":true,"force":true})");
    // Leaves time to delete the screen after the request has arrived and before it is answered.
    slow.delayMs = 300;
    m_server->route("/api/v1/update/check", slow);
    auto *screen = new MainPageState;
    QSignalSpy offered(screen, &MainPageState::updateAvailable);
    // The check must be under way before the screen goes; otherwise no offer would come in any
    // case and the test would prove nothing.
    QTRY_COMPARE(m_server->requestsTo("/api/v1/update/check").size(), 1);
    delete screen;
    // The answer arrives for a screen that is gone; once the request has ended, no offer can come.
    QTRY_COMPARE(m_platform->platform().http().pending(), 0);
    // The spy keeps its own list, so it can still be read after its sender is deleted.
    QCOMPARE(offered.size(), 0);
}

void TestUpdateDialogs::ordinaryOfferCanBeDeclined_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("以后再说") << "later";
    QTest::newRow("back") << "escape";
    QTest::newRow("tap outside") << "outside";
}

void TestUpdateDialogs::ordinaryOfferCanBeDeclined()
{
    QFETCH(QString, how);
    offerUpdate(false, digest(kArchive));
    QQmlApplicationEngine engine;
    QQuickWindow *window = PageFixture::loadActive(engine, "MainPage");
    QVERIFY(window);
    // "opened" turns true only once the opening transition is over, so the input below meets a
    // dialog that is ready for it.
    QTRY_VERIFY(dialog(window, "updateDialog") && dialog(window, "updateDialog")->property("opened").toBool());
    QCOMPARE(item(window, "updateTitle")->property("text").toString(), QString("发现新版本 v1.9.0"));
    QVERIFY(item(window, "laterButton")->isVisible());
    if (how == "later")
        QVERIFY(PageFixture::shoot(window, "update-dialog"));

    if (how == "later")
        QVERIFY(click(window, "laterButton"));
    else if (how == "escape")
        QTest::keyClick(window, Qt::Key_Escape);
    else
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
    // Closing may be animated, so the test waits for the dialog to disappear.
    QTRY_VERIFY(!dialog(window, "updateDialog")->property("visible").toBool());
    // Declining must not lead on to the install: no progress dialog was created and nothing was
    // downloaded.
    QVERIFY(!dialog(window, "updateProgressDialog"));
    QCOMPARE(m_server->requestsTo("/dl/solvane-2.zip").size(), 0);
}

void TestUpdateDialogs::forcedOfferCannotBeDismissed()
{
    offerUpdate(true, digest(kArchive));
    QQmlApplicationEngine engine;
    QQuickWindow *window = PageFixture::loadActive(engine, "MainPage");
    QVERIFY(window);
    QObject *update = nullptr;
    QTRY_VERIFY((update = dialog(window, "updateDialog")) && update->property("opened").toBool());
    // The dialog's title item holds the text without the warning mark, unlike
    // UpdateOffer::title().
    QCOMPARE(item(window, "updateTitle")->property("text").toString(), QString("必须更新到 v1.9.0"));
    QVERIFY(!item(window, "laterButton")->isVisible());
    QVERIFY(PageFixture::shoot(window, "update-dialog-forced"));

    QTest::keyClick(window, Qt::Key_Escape);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
    // Something that must not happen cannot be waited for, so the dialog gets 300 ms in which it
    // could have closed.
    QTest::qWait(300);
    QVERIFY(update->property("visible").toBool());
}

void TestUpdateDialogs::installRunsInTheProgressDialog_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("installed") << "installed";
    QTest::newRow("download broken off") << "broken off";
    QTest::newRow("cancelled with Escape") << "escape";
    QTest::newRow("cancelled with the button") << "button";
}

void TestUpdateDialogs::installRunsInTheProgressDialog()
{
    QFETCH(QString, ending);
    const bool installs = ending == "installed";
    const bool cancels = ending == "escape" || ending == "button";
    // The download stops at 37% until released, so the running dialog can be tried.
    StalledDownload stalled(kArchive, kArchive.size() * 37 / 100);
    // Outside the "installed" row the checksum cannot match, so no update could start even from a
    // complete archive.
    offerUpdate(false, installs ? digest(kArchive) : digest("x"));
    QQmlApplicationEngine engine;
    // Counts the requests to quit that come from QML; set up before the page is loaded so that
    // none is missed.
    QSignalSpy quit(&engine, &QQmlEngine::quit);
    QQuickWindow *window = PageFixture::loadActive(engine, "MainPage");
    QVERIFY(window);
    QTRY_VERIFY(dialog(window, "updateDialog") && dialog(window, "updateDialog")->property("opened").toBool());
    if (!installs) {
        // Send the install to the stalled server: same archive name, other origin.
        TestServer::Reply moved;
        // The download starts with the click below, so changing the route while the offer is open
        // is early enough.
        moved.redirectTo = stalled.url();
        m_server->route("/dl/solvane-2.zip", moved);
    }
    QVERIFY(click(window, "updateNowButton"));
    QObject *progress = nullptr;
    QTRY_VERIFY((progress = dialog(window, "updateProgressDialog")) && progress->property("opened").toBool());
    QVERIFY(!dialog(window, "updateDialog")->property("visible").toBool());

    if (!installs) {
        // Reached once the second write has arrived: 37000 of 100000 bytes. The download then
        // stands still, so the checks below do not race against it.
        QTRY_COMPARE(item(window, "updateStatus")->property("text").toString(), QString("下载中 37%"));
        QVERIFY(PageFixture::shoot(window, "update-progress-running"));
        // Running: a tap outside does not close it; its one button cancels.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::qWait(200);
        QVERIFY(progress->property("visible").toBool());
        QCOMPARE(item(window, "progressCloseButton")->property("text").toString(), QString("取消"));
    }
    if (cancels) {
        if (ending == "escape")
            QTest::keyClick(window, Qt::Key_Escape);
        else
            QVERIFY(click(window, "progressCloseButton"));
        // The dialog must be destroyed, not just hidden, since the lookup finds hidden ones too.
        QTRY_VERIFY(!dialog(window, "updateProgressDialog"));
        // The download ends with the dialog, and takes its folder with it.
        QTRY_VERIFY(QDir(m_platform->platform().paths().tempDir)
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        // A cancelled download must neither start the updater nor close the program.
        QVERIFY(m_platform->launcher().started.isEmpty());
        QCOMPARE(quit.size(), 0);
        return;
    }
    if (!installs)
        stalled.release();

    const QString status = installs ? "正在更新，请稍候..." : "下载失败，请检查网络后重试";
    QTRY_COMPARE(item(window, "updateStatus")->property("text").toString(), status);
    QCOMPARE(item(window, "progressCloseButton")->property("text").toString(),
             installs ? QString("关闭") : QString("重试"));
    // After the break the bar stays where the download stopped, at 37000 / 100000 = 0.37.
    QCOMPARE(item(window, "updateProgressBar")->property("value").toDouble(), installs ? 1.0 : 0.37);
    QCOMPARE(item(window, "resultMark")->property("name").toString(),
             installs ? QString("check-circle") : QString("alert-circle"));
    QVERIFY(PageFixture::shoot(window, installs ? "update-progress-done" : "update-progress-failed"));

    if (installs) {
        QCOMPARE(m_platform->launcher().started.size(), 1);
        // The program gets out of the updater's way about a second later.
        QCOMPARE(quit.size(), 0);
        // The zero above shows that the result is displayed first; the limit of 3 s leaves room
        // for the delay.
        QTRY_COMPARE_WITH_TIMEOUT(quit.size(), 1, 3000);
    } else {
        // "重试" only closes; no second attempt starts.
        QVERIFY(click(window, "progressCloseButton"));
        QTRY_VERIFY(!dialog(window, "updateProgressDialog"));
        QTest::qWait(200);
        QCOMPARE(quit.size(), 0);
        // The one request is the redirected one from the first attempt; a retry would have asked
        // this server again.
        QCOMPARE(m_server->requestsTo("/dl/solvane-2.zip").size(), 1);
        QVERIFY(m_platform->launcher().started.isEmpty());
    }
}

QTEST_MAIN(TestUpdateDialogs)
#include "tst_update_dialogs.moc"
