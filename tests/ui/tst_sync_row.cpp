// The settings page's sync row: last successful sync, a sync by hand, and what stopped it.
#include "app/bootstrap.h"
#include "page_fixture.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "test_server.h"
#include "services/startup_tasks.h"
#include "services/sync_service.h"
#include "ui/components/sync_status_state.h"

#include <QCoro/QCoroTask>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Each test builds its own TestPlatform, and a TestServer where a reply is needed, so settings and
// requests do not carry over. What does carry over is the SyncService singleton, which init() has
// to clear.
class TestSyncRow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void syncByHand_data();
    void syncByHand();
    void theRowIsOnTheSettingsPage();
    void eachProblemIsSaid_data();
    void eachProblemIsSaid();
    void theStartsSyncProblemShowsOnTheRow();
};

// Test data columns hold their values as meta-types, so the enum is declared as one for addColumn
// and QFETCH.
Q_DECLARE_METATYPE(SyncOutcome::Failure)

void TestSyncRow::initTestCase()
{
    Bootstrap::prepareApplication();
}

void TestSyncRow::init()
{
    // The service outlives each test and data row. An outcome left by an earlier one would replace
    // the "尚未同步" that syncByHand and theRowIsOnTheSettingsPage expect at the start.
    SyncService::instance().forgetLastOutcome();
}

void TestSyncRow::syncByHand_data()
{
    QTest::addColumn<int>("pullStatus");  // 0: no server configured
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("failed");
    QTest::newRow("synced") << 200 << QString("上次同步：2026-03-04 10:00") << false;
    QTest::newRow("refused") << 500 << QString("服务器拒绝了同步（500）") << true;
    QTest::newRow("offline") << 0 << QString("未设置服务器地址或尚未登录，无法同步") << true;
}

void TestSyncRow::syncByHand()
{
    QFETCH(int, pullStatus);
    QFETCH(QString, summary);
    QFETCH(bool, failed);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route("/api/v1/sync/pull", TestServer::json(R"({"entries":[],"server_time":"1"})", pullStatus));
    // Address and token are set or left out together, so the offline row covers a client with
    // neither. Its route is still registered, but must not be asked for.
    if (pullStatus != 0) {
        platform.setServerAddress(server.origin());
        platform.secrets().values.insert(SecretKeys::authToken.name, "tok");
    }

    SyncStatusState state;
    QCOMPARE(state.summary(), QString("尚未同步"));
    QSignalSpy changed(&state, &SyncStatusState::changed);
    state.syncNow();
    // The reply needs the event loop, which has not run since syncNow(), so the running state can
    // be checked here without a race.
    if (pullStatus != 0) { // without a server it ends at once
        QVERIFY(state.syncing());
        QCOMPARE(state.summary(), QString("正在同步…"));
        state.syncNow(); // a second tap while it runs is not a second sync
    }
    QTRY_VERIFY(!state.syncing());
    QCOMPARE(state.summary(), summary);
    QCOMPARE(state.failed(), failed);
    // Two calls to syncNow() must have led to a single request; the offline row must have sent
    // none.
    QCOMPARE(server.requestsTo("/api/v1/sync/pull").size(), pullStatus != 0 ? 1 : 0);
}

void TestSyncRow::theRowIsOnTheSettingsPage()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = PageFixture::load(engine, "SettingsPage");
    QVERIFY(window);
    QQuickItem *row = nullptr;
    // The inner parentheses hold an assignment: the lookup is repeated until the page has built
    // the row, and the pointer found is kept for the checks below.
    QTRY_VERIFY((row = PageFixture::findItem(window->contentItem(), "syncRow")));
    QCOMPARE(row->property("title").toString(), QString("立即同步"));
    QCOMPARE(row->property("subtitle").toString(), QString("尚未同步"));
}

void TestSyncRow::eachProblemIsSaid_data()
{
    QTest::addColumn<SyncOutcome::Failure>("failure");
    QTest::addColumn<int>("refusedStatus");
    QTest::addColumn<QStringList>("heldBack");
    QTest::addColumn<QString>("said");
    using Failure = SyncOutcome::Failure;
    // An empty text means there is nothing to report.
    QTest::newRow("complete") << Failure::None << 0 << QStringList() << QString();
    QTest::newRow("no answer") << Failure::Unreachable << 0 << QStringList() << QString("同步失败，请检查网络后重试");
    QTest::newRow("unreadable reply")
        << Failure::BadReply << 0 << QStringList() << QString("服务器的回复有误，本次同步未作任何更改");
    QTest::newRow("not stored")
        << Failure::CannotStore << 0 << QStringList() << QString("无法在本机保存同步的内容，请检查磁盘空间");
    // The failure is None here and in the row below, yet a problem is expected: problemOf() has to
    // look at the refused status and the held back keys too, not at the failure alone.
    QTest::newRow("refused") << Failure::None << 413 << QStringList() << QString("服务器拒绝了同步（413）");
    // The keys are translated for display: "read_map" becomes 阅读记录, and "journal.2026-03-04"
    // becomes 心得 with its date. The number in front is the length of the list, here 3.
    QTest::newRow("too large, named as a reader knows them")
        << Failure::None << 0 << QStringList{"read_map", "journal.2026-03-04", "journal.2026-03-05"}
        << QString("3 项内容过大，无法同步：阅读记录、心得 2026-03-04、心得 2026-03-05");
}

void TestSyncRow::eachProblemIsSaid()
{
    QFETCH(SyncOutcome::Failure, failure);
    QFETCH(int, refusedStatus);
    QFETCH(QStringList, heldBack);
    QFETCH(QString, said);
    SyncOutcome outcome;
    outcome.failure = failure;
    outcome.refusedStatus = refusedStatus;
    outcome.heldBack = heldBack;
    // problemOf() works on an outcome filled in by hand, so these rows need neither server nor
    // platform.
    QCOMPARE(SyncStatusState::problemOf(outcome), said);
}

void TestSyncRow::theStartsSyncProblemShowsOnTheRow()
{
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    // The first entry is well formed, the second has a number as its key. One bad entry must spoil
    // the whole reply, so "bookmark_a" may not be stored either.
    server.route("/api/v1/sync/merge",
                 TestServer::json(R"({"entries":[{"key":"bookmark_a","value":"x"},{"key":7,"value":1}],"server_time":"1"})"));
    platform.preferences().setString("api_base_url", server.origin());
    platform.secrets().values.insert("auth_token", "tok");

    // Blocks until the coroutine has finished, so the outcome is settled before the state below is
    // created.
    QCoro::waitFor(StartupTasks::syncSequence());
    // The state is created after the sync has ended and so missed any signal from it. The text it
    // shows must come from the outcome that was kept.
    SyncStatusState state;
    QCOMPARE(state.summary(), QString("服务器的回复有误，本次同步未作任何更改"));
    QVERIFY(state.failed());
    QVERIFY(!platform.preferences().contains("bookmark_a"));
    // A sync that changed nothing must not count as the last successful one.
    QVERIFY(!platform.preferences().contains("sync_last_success"));
}

QTEST_MAIN(TestSyncRow)
#include "tst_sync_row.moc"
