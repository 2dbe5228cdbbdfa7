// The settings page's sync row: last successful sync, a sync by hand, and what stopped it.
#include "app/bootstrap.h"
#include "page_fixture.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "test_server.h"
#include "ui/components/sync_status_state.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

class TestSyncRow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void syncByHand_data();
    void syncByHand();
    void theRowIsOnTheSettingsPage();
};

void TestSyncRow::initTestCase()
{
    Bootstrap::prepareApplication();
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
    if (pullStatus != 0) {
        platform.setServerAddress(server.origin());
        platform.secrets().values.insert(SecretKeys::authToken.name, "tok");
    }

    SyncStatusState state;
    QCOMPARE(state.summary(), QString("尚未同步"));
    QSignalSpy changed(&state, &SyncStatusState::changed);
    state.syncNow();
    if (pullStatus != 0) { // without a server it ends at once
        QVERIFY(state.syncing());
        QCOMPARE(state.summary(), QString("正在同步…"));
        state.syncNow(); // a second tap while it runs is not a second sync
    }
    QTRY_VERIFY(!state.syncing());
    QCOMPARE(state.summary(), summary);
    QCOMPARE(state.failed(), failed);
    QCOMPARE(server.requestsTo("/api/v1/sync/pull").size(), pullStatus != 0 ? 1 : 0);
}

void TestSyncRow::theRowIsOnTheSettingsPage()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = PageFixture::load(engine, "SettingsPage");
    QVERIFY(window);
    QQuickItem *row = nullptr;
    QTRY_VERIFY((row = PageFixture::findItem(window->contentItem(), "syncRow")));
    QCOMPARE(row->property("title").toString(), QString("立即同步"));
    QCOMPARE(row->property("subtitle").toString(), QString("尚未同步"));
}

QTEST_MAIN(TestSyncRow)
#include "tst_sync_row.moc"
