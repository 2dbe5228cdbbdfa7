/*
 * Drives the state objects behind the settings, account deletion and prayer list, mostly without
 * any QML, and checks what they store, emit and send. Results arrive as signals caught by spies,
 * as preferences and secrets on a TestPlatform, or as requests seen by a local TestServer; work
 * that ends later is waited for with the QTRY macros. A few tests load the real page to check its
 * dialogs and notes. The state objects work on the current platform without being handed it, so
 * the platform must be made first and, where stored values matter at the start, filled before
 * them.
 */
#include "app/bootstrap.h"
#include "page_fixture.h"
#include "services/access_service.h"
#include "services/bookmarks.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "test_server.h"
#include "ui/pages/account_delete_page_state.h"
#include "ui/models/prayer_list_model.h"
#include "ui/privacy_policy.h"
#include "ui/pages/settings_page_state.h"
#include "ui/solvane_app.h"

#include <QCoro/QCoroTask>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using PageFixture::findItem;

class TestSettingsPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void samplesShowOnlyWhileNoPrayerIsKept();
    void prayersAreEditedAnsweredFilteredAndRemovedWithUndo();
    void refusedPrayerKeepsTheListAsItWas_data();
    void refusedPrayerKeepsTheListAsItWas();

    void frequencyLabels_data();
    void frequencyLabels();
    void darkModeIsStoredThenApplied();
    void serverAddress_data();
    void serverAddress();
    void addressEditorStartsFromWhatIsStored_data();
    void addressEditorStartsFromWhatIsStored();
    void updateSettingsAreStored();
    void manualCheck_data();
    void manualCheck();
    void openUpdateUrlMessages();
    void logOutSyncsFirstAndAsksBeforeLosingChanges_data();
    void logOutSyncsFirstAndAsksBeforeLosingChanges();
    void exportingFirstKeepsTheRecord();
    void theLogOutQuestionShowsOnThePage();

    void deletionNeedsConfirmationAndSendsNothing();
    void privacySectionsAreTrimmed();

    void addressDialogCancelStoresNothing();
    void deletionResultDialogStaysUntilOk();
    void unansweringKeyringPausesSync();
};

namespace {

// Reads through the model's roles as a view would, so only the rows the current filter lets
// through are listed.
QStringList prayerTitles(const PrayerListModel &model)
{
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row)
        titles << model.data(model.index(row), PrayerListModel::TitleRole).toString();
    return titles;
}

// The %1 takes true or false for force. The download path is relative, so the client has to put
// the server's origin in front.
const QByteArray kUpdateReply = R"({"update_available":true,"force":%1,
    "latest":{"version_name":"1.9.0","version_code":19,"download_url":"/download/solvane.zip",
              "release_notes":"修正了若干问题"}})";

} // namespace

void TestSettingsPages::initTestCase()
{
    Bootstrap::prepareApplication();
}

void TestSettingsPages::samplesShowOnlyWhileNoPrayerIsKept()
{
    TestPlatform platform;
    // The clock is set to a known day because the prayer's date is checked below.
    platform.clock().set(QDateTime(QDate(2026, 12, 5), QTime(9, 0)));
    {
        PrayerListModel model;
        QVERIFY(model.showingSamples());
        QCOMPARE(prayerTitles(model), (QStringList{"公司融资顺利", "家庭平安"}));
        QVERIFY(model.data(model.index(0), PrayerListModel::SampleRole).toBool());
        // The filter works on samples too: two are open and one is answered. It is switched back,
        // or the prayer added next would not be listed.
        model.setShowAnswered(true);
        QCOMPARE(prayerTitles(model), QStringList{"团队合一"});
        model.setShowAnswered(false);

        QVERIFY(model.submit("  新店开张  ", "求神赐智慧"));
        QVERIFY(!model.showingSamples());
        QCOMPARE(prayerTitles(model), QStringList{"新店开张"});
        QVERIFY(!model.data(model.index(0), PrayerListModel::SampleRole).toBool());
        QCOMPARE(model.data(model.index(0), PrayerListModel::DateRole).toString(), QString("2026-12-05"));
    }
    // Only the reader's own prayer was stored, never a sample.
    QCOMPARE(PrayerStore::list(platform.preferences()).size(), 1);
    // A second model after the restart has only the stored data to go by.
    platform.restart();
    PrayerListModel reopened;
    QCOMPARE(prayerTitles(reopened), QStringList{"新店开张"});
}

void TestSettingsPages::prayersAreEditedAnsweredFilteredAndRemovedWithUndo()
{
    TestPlatform platform;
    platform.clock().set(QDateTime(QDate(2026, 12, 5), QTime(9, 0)));
    PrayerListModel model;
    QSignalSpy messages(&model, &PrayerListModel::message);
    QVERIFY(model.submit("家人健康", ""));
    // The second prayer is dated a day later, and the later one is listed first.
    platform.clock().set(QDateTime(QDate(2026, 12, 6), QTime(9, 0)));
    QVERIFY(model.submit("新店开张", ""));
    QCOMPARE(prayerTitles(model), (QStringList{"新店开张", "家人健康"}));
    // The id is kept since row numbers change with the filter and with removals.
    const QString id = model.data(model.index(0), PrayerListModel::IdRole).toString();

    QVERIFY(model.edit(id, "新店顺利开张", "求神赐智慧"));
    QCOMPARE(model.data(model.index(0), PrayerListModel::ContentRole).toString(), QString("求神赐智慧"));

    model.markAnswered(id);
    // Of the messages checked here, the second value is true only for the removal, the one that
    // can be undone. Taking each message off the spy lets the final count of 0 also show that
    // submit and edit emitted none.
    QCOMPARE(messages.takeLast(), (QVariantList{"“新店顺利开张”已移到已应允", false}));
    QCOMPARE(prayerTitles(model), QStringList{"家人健康"});
    model.setShowAnswered(true);
    QCOMPARE(prayerTitles(model), QStringList{"新店顺利开张"});
    QCOMPARE(model.data(model.index(0), PrayerListModel::AnsweredOnRole).toString(), QString("2026-12-06"));

    // Removal happens under the answered filter, so the list turns empty while the open prayer is
    // still kept; samples depend on what is kept, not on what is listed.
    model.remove(id);
    QCOMPARE(messages.takeLast(), (QVariantList{"已删除“新店顺利开张”", true}));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.showingSamples()); // another prayer is still kept
    model.undoRemove();
    QCOMPARE(messages.takeLast(), (QVariantList{"已恢复“新店顺利开张”", false}));
    QCOMPARE(prayerTitles(model), QStringList{"新店顺利开张"});
    // Undo brings back the whole prayer, with the date it was answered on.
    QCOMPARE(model.data(model.index(0), PrayerListModel::AnsweredOnRole).toString(), QString("2026-12-06"));
    // Nothing left to undo: a second undo changes nothing.
    model.undoRemove();
    QCOMPARE(messages.size(), 0);
}

void TestSettingsPages::refusedPrayerKeepsTheListAsItWas_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("said");
    // Spaces alone count as an empty title.
    QTest::newRow("empty title") << "   " << "只有说明" << "请先写下祷告事项";
    // One character past the limit: 20001 against the 20000 that the message names.
    QTest::newRow("details over the limit") << "标题" << QString(PrayerStore::kMaxContentLength + 1, u'字')
                                            << "详细说明最多 20000 字";
}

void TestSettingsPages::refusedPrayerKeepsTheListAsItWas()
{
    QFETCH(QString, title);
    QFETCH(QString, details);
    QFETCH(QString, said);
    TestPlatform platform;
    PrayerListModel model;
    QVERIFY(!model.submit(title, details));
    QVERIFY2(model.problem().contains(said), qPrintable(model.problem()));
    // Samples are still shown and nothing is stored: a refused prayer does not count as kept.
    QVERIFY(model.showingSamples());
    QVERIFY(PrayerStore::list(platform.preferences()).isEmpty());

    // A good submit clears the earlier problem; the refused edit after it sets one again and must
    // leave the stored text as it was.
    QVERIFY(model.submit("原来的", "说明"));
    QVERIFY(model.problem().isEmpty());
    const QString id = model.data(model.index(0), PrayerListModel::IdRole).toString();
    QVERIFY(!model.edit(id, title, details));
    QVERIFY(!model.problem().isEmpty());
    QCOMPARE(PrayerStore::find(platform.preferences(), id)->content, QString("说明"));
}

void TestSettingsPages::frequencyLabels_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("label");
    QTest::newRow("immediate") << "immediate" << "即时检查";
    QTest::newRow("daily") << "daily" << "每日检查";
    QTest::newRow("weekly") << "weekly" << "每周检查";
    QTest::newRow("manual") << "manual" << "仅手动检查";
    // A word the program does not know is labelled like daily.
    QTest::newRow("unknown word") << "hourly" << "每日检查";
}

void TestSettingsPages::frequencyLabels()
{
    QFETCH(QString, stored);
    QFETCH(QString, label);
    TestPlatform platform;
    platform.preferences().setString(PreferenceKeys::updateFrequency.name, stored);
    // Stored as off because on is the default, which would not show that the value is read.
    platform.preferences().setBoolean(PreferenceKeys::updateOnlyWifi.name, false);
    SettingsPageState settings;
    QCOMPARE(settings.updateSummary(), "频率: " + label + " · 仅WiFi: 关");
}

void TestSettingsPages::darkModeIsStoredThenApplied()
{
    TestPlatform platform;
    // The secret is put in before the state is made; the state may pick it up a little later,
    // hence the wait below until darkMode turns true.
    platform.secrets().values.insert(SecretKeys::darkMode.name, "true");
    SolvaneApp app(true);
    // The page state is not handed the application and reaches it through the global instance, so
    // that is set before the toggle.
    SolvaneApp::setInstance(&app);
    SettingsPageState settings;
    QTRY_VERIFY(settings.darkMode());

    settings.toggleDarkMode(false);
    QTRY_VERIFY(!app.isDarkMode());
    QVERIFY(!settings.darkMode());
    // No wait is needed: the application's flag changes after the write, so once it is off the
    // secret must already be stored.
    QCOMPARE(platform.secrets().values.value(SecretKeys::darkMode.name), QString("false"));
    QCOMPARE(platform.secrets().writeCount, 1); // one toggle, one write
    // The application object is a local; the global pointer to it is cleared before it goes out of
    // scope.
    SolvaneApp::setInstance(nullptr);
}

void TestSettingsPages::serverAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("spaces around") << "  https://salon.example.org  " << "https://salon.example.org"
                                   << "已保存：https://salon.example.org";
    // Clearing stores an empty string and does not remove the key: a missing key would bring back
    // the default address instead of offline mode.
    QTest::newRow("empty means offline") << "   " << "" << "已清除服务器地址（离线模式）";
}

void TestSettingsPages::serverAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    TestPlatform platform;
    SettingsPageState settings;
    QSignalSpy messages(&settings, &SettingsPageState::message);
    settings.saveServerAddress(typed);
    QCOMPARE(platform.preferences().string(PreferenceKeys::apiBaseUrl.name), std::optional<QString>(stored));
    QCOMPARE(messages.takeFirst().value(0).toString(), message);
}

void TestSettingsPages::addressEditorStartsFromWhatIsStored_data()
{
    // The optional keeps a missing value apart from an empty one: missing shows the built-in
    // default, empty shows an empty field.
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing stored") << std::optional<QString>() << QString(SOLVANE_DEFAULT_API_BASE);
    QTest::newRow("stored empty") << std::optional<QString>("") << QString();
    QTest::newRow("stored") << std::optional<QString>("http://10.0.0.2:8080") << QString("http://10.0.0.2:8080");
}

void TestSettingsPages::addressEditorStartsFromWhatIsStored()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(QString, shown);
    TestPlatform platform;
    // Skipped for the first row, so the key stays missing there.
    if (stored)
        platform.setServerAddress(*stored);
    SettingsPageState settings;
    QSignalSpy ready(&settings, &SettingsPageState::addressEditorReady);
    settings.editServerAddress();
    QTRY_COMPARE(ready.size(), 1);
    QCOMPARE(ready.first().value(0).toString(), shown);
}

void TestSettingsPages::updateSettingsAreStored()
{
    TestPlatform platform;
    platform.preferences().setString(PreferenceKeys::updateFrequency.name, "hourly");
    SettingsPageState settings;
    QSignalSpy ready(&settings, &SettingsPageState::updateSettingsReady);
    settings.editUpdateSettings();
    // The editor gets the stored word untouched, although the summary would label it as daily. The
    // two flags were never stored, so these are the defaults: Wi-Fi only on, automatic install
    // off.
    QCOMPARE(ready.first().value(0).toString(), QString("hourly"));
    QCOMPARE(ready.first().value(1).toBool(), true);
    QCOMPARE(ready.first().value(2).toBool(), false);

    QSignalSpy messages(&settings, &SettingsPageState::message);
    settings.saveUpdateSettings("weekly", false, true);
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.first().value(0).toString(), QString("更新设置已保存"));
    QCOMPARE(platform.preferences().string(PreferenceKeys::updateFrequency.name), std::optional<QString>("weekly"));
    QCOMPARE(platform.preferences().boolean(PreferenceKeys::updateOnlyWifi.name), std::optional<bool>(false));
    QCOMPARE(platform.preferences().boolean(PreferenceKeys::updateAutoInstall.name), std::optional<bool>(true));
    QCOMPARE(settings.updateSummary(), QString("频率: 每周检查 · 仅WiFi: 关"));
}

void TestSettingsPages::manualCheck_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("offerTitle");
    QTest::newRow("no update") << QByteArray(R"({"update_available":false})") << "当前已是最新版本" << QString();
    // An empty reply makes the server answer 500; the reader is then told the same as when there
    // is no update.
    QTest::newRow("server error") << QByteArray() << "当前已是最新版本" << QString();
    QTest::newRow("an update") << QString::fromUtf8(kUpdateReply).arg("false").toUtf8() << QString()
                               << "发现新版本 v1.9.0";
    QTest::newRow("a forced update offers the same dialog")
        << QString::fromUtf8(kUpdateReply).arg("true").toUtf8() << QString() << "发现新版本 v1.9.0";
}

void TestSettingsPages::manualCheck()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    QFETCH(QString, offerTitle);
    TestServer server;
    QVERIFY(server.start());
    server.route("/api/v1/update/check", reply.isEmpty() ? TestServer::json("oops", 500) : TestServer::json(reply));
    TestPlatform platform;
    platform.setServerAddress(server.origin());

    SettingsPageState settings;
    QSignalSpy messages(&settings, &SettingsPageState::message);
    QSignalSpy offers(&settings, &SettingsPageState::updateOffered);
    settings.checkForUpdate();
    // The flag is set before the call returns, so the second tap is turned away and the server
    // sees a single request.
    QVERIFY(settings.checkingUpdate());
    settings.checkForUpdate();  // an impatient second tap
    // Either a message or an offer ends the check, so the sum is waited for and one line serves
    // each row.
    QTRY_COMPARE(messages.size() + offers.size(), 1);
    QVERIFY(!settings.checkingUpdate());
    QCOMPARE(server.requestsTo("/api/v1/update/check").size(), 1);
    if (!message.isEmpty())
        QCOMPARE(messages.first().value(0).toString(), message);
    if (!offerTitle.isEmpty()) {
        QCOMPARE(offers.first().value(0).toString(), offerTitle);
        QCOMPARE(offers.first().value(1).toString(), QString("修正了若干问题"));
        // The relative download path comes out joined to the origin of the server that was asked.
        QCOMPARE(offers.first().value(2).toString(), server.origin() + "/download/solvane.zip");
    }
}

void TestSettingsPages::openUpdateUrlMessages()
{
    TestPlatform platform;
    SettingsPageState settings;
    QSignalSpy messages(&settings, &SettingsPageState::message);
    settings.openUpdateUrl(QString());
    QCOMPARE(messages.takeFirst().value(0).toString(), QString("下载地址为空"));
    settings.openUpdateUrl("https://salon.example.org/solvane.zip");
    // The test launcher records the address, so the opening can be checked here.
    QCOMPARE(platform.launcher().openedUrls.value(0), QUrl("https://salon.example.org/solvane.zip"));
    QVERIFY(messages.isEmpty());
}

void TestSettingsPages::logOutSyncsFirstAndAsksBeforeLosingChanges_data()
{
    QTest::addColumn<QString>("server"); // "answers", "unreachable", or "none" (offline)
    QTest::addColumn<bool>("bookmarked");
    QTest::addColumn<int>("asked"); // unsynced changes named in the question; 0: cleared at once
    QTest::newRow("synced first, then cleared") << "answers" << true << 0;
    QTest::newRow("server unreachable: asks") << "unreachable" << true << 1;
    QTest::newRow("offline with a bookmark: asks") << "none" << true << 1;
    QTest::newRow("offline, nothing to lose: cleared") << "none" << false << 0;
}

void TestSettingsPages::logOutSyncsFirstAndAsksBeforeLosingChanges()
{
    QFETCH(QString, server);
    QFETCH(bool, bookmarked);
    QFETCH(int, asked);
    TestServer http;
    QVERIFY(http.start());
    TestServer::Reply dropped;
    dropped.dropConnection = true;
    http.route("/api/v1/sync/push", server == "answers" ? TestServer::json("{}") : dropped);
    http.route("/api/v1/sync/pull", TestServer::json(R"({"entries":[],"server_time":"1"})"));
    TestPlatform platform;
    platform.preferences().setString("api_base_url", server == "none" ? QString("") : http.origin());
    // A setting other than the default, so that the summary at the end can show that it was
    // cleared with the rest.
    platform.preferences().setString("update_frequency", "weekly");
    // Only the bookmark counts as an unsynced change: the row without it also has stored settings,
    // yet is cleared without a question.
    if (bookmarked)
        QVERIFY(Bookmarks::add(platform.preferences(), {"stage_01", "1.1", "启程", 1}));
    platform.secrets().values = {{"auth_token", "t"}, {"device_id", "d"}, {"dark_mode", "true"}};
    platform.clock().advance(1000);

    SettingsPageState settings;
    QSignalSpy messages(&settings, &SettingsPageState::message);
    QSignalSpy asks(&settings, &SettingsPageState::logOutNeedsChoice);
    settings.logOut();
    // Log-out ends in one of two ways, a message or a question; the sum waits for whichever comes.
    QTRY_VERIFY(messages.size() + asks.size() == 1);
    QVERIFY(!settings.loggingOut());
    // Tried first (Qt sends a request again once when the connection drops unanswered).
    QCOMPARE(!http.requestsTo("/api/v1/sync/push").isEmpty(), server != "none" && bookmarked);
    if (asked) {
        QCOMPARE(asks.first().value(0).toInt(), asked);
        // Nothing is cleared until the reader chooses.
        QVERIFY(Bookmarks::contains(platform.preferences(), "stage_01", "1.1"));
        QVERIFY(platform.secrets().values.contains("auth_token"));
        // The rows that ask stop here, since their data must still be there and the checks below
        // expect it gone.
        return;
    }
    QCOMPARE(messages.first().value(0).toString(), QString("已退出登录"));
    QVERIFY(platform.preferences().keys().isEmpty());
    // The device id and the dark mode choice outlive a log-out; only the token goes.
    QCOMPARE(platform.secrets().values.keys().size(), 2);
    QVERIFY(!platform.secrets().values.contains(SecretKeys::authToken.name));
    // With the keys gone, the summary falls back to the defaults for both settings.
    QCOMPARE(settings.updateSummary(), QString("频率: 每日检查 · 仅WiFi: 开"));
}

void TestSettingsPages::exportingFirstKeepsTheRecord()
{
    TestPlatform platform;
    platform.preferences().setString("api_base_url", "");
    QVERIFY(Bookmarks::add(platform.preferences(), {"stage_08", "8.2", "爱惜光阴", 1}));
    platform.secrets().values = {{"auth_token", "t"}, {"device_id", "d"}};

    SettingsPageState settings;
    QSignalSpy messages(&settings, &SettingsPageState::message);
    // An export that cannot be written clears nothing.
    settings.exportAndLogOut(QUrl::fromLocalFile(platform.dir() + "/missing/folder/记录.md"));
    // The failure is reported before the call returns, so nothing is waited for.
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.takeFirst().value(0).toString().startsWith("导出失败："));
    QVERIFY(Bookmarks::contains(platform.preferences(), "stage_08", "8.2"));

    const QString file = platform.dir() + "/记录.md";
    // The export comes before the clearing, so the bookmark is in the file although the
    // preferences are empty afterwards. A JSON file with the same base name is written beside the
    // Markdown one.
    settings.exportAndLogOut(QUrl::fromLocalFile(file));
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.first().value(0).toString(), QString("已导出记录并退出登录"));
    QVERIFY(platform.preferences().keys().isEmpty());
    QFile markdown(file);
    QVERIFY(markdown.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(markdown.readAll()).contains("爱惜光阴"));
    QVERIFY(QFile::exists(platform.dir() + "/记录.json"));
}

void TestSettingsPages::theLogOutQuestionShowsOnThePage()
{
    TestPlatform platform;
    platform.preferences().setString("api_base_url", "");
    QVERIFY(Bookmarks::add(platform.preferences(), {"stage_08", "8.2", "爱惜光阴", 1}));
    QQmlApplicationEngine engine;
    QQuickWindow *window = PageFixture::load(engine, "SettingsPage");
    QVERIFY(window);
    QQuickItem *button = nullptr;
    QTRY_VERIFY((button = findItem(window->contentItem(), "logOutButton")));
    QMetaObject::invokeMethod(button, "clicked");
    QObject *dialog = nullptr;
    // The dialog may exist before it opens, so the wait needs both the object and its visibility;
    // && skips the property while the pointer is null.
    QTRY_VERIFY((dialog = window->findChild<QObject *>("logOutDialog")) && dialog->property("visible").toBool());
    // One bookmark and no server: one unsynced change.
    QCOMPARE(dialog->property("unsynced").toInt(), 1);
    QVERIFY(PageFixture::shoot(window, "settings-logout-question"));
    QMetaObject::invokeMethod(dialog, "reject");
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(Bookmarks::contains(platform.preferences(), "stage_08", "8.2"));
}

void TestSettingsPages::deletionNeedsConfirmationAndSendsNothing()
{
    TestServer server;
    QVERIFY(server.start());
    TestPlatform platform;
    platform.setServerAddress(server.origin());
    platform.preferences().setString(PreferenceKeys::readMap.name, R"({"stage_01.1.1":1})");
    platform.secrets().values = {{SecretKeys::authToken.name, "t"}, {SecretKeys::deviceId.name, "d"}};

    AccountDeletePageState deletion;
    QSignalSpy deleted(&deletion, &AccountDeletePageState::deleted);
    // Without the confirmation this does nothing, and a confirmation taken back below counts as
    // none.
    deletion.doDelete();
    QVERIFY(!deletion.deleting());
    deletion.setConfirmed(true);
    deletion.setConfirmed(false);
    QVERIFY(!deletion.canDelete());

    deletion.setConfirmed(true);
    deletion.doDelete();
    // While the deletion runs, canDelete is false although still confirmed, which keeps a second
    // one from starting.
    QVERIFY(deletion.deleting());
    QVERIFY(!deletion.canDelete());
    QTRY_COMPARE(deleted.size(), 1);
    QVERIFY(platform.preferences().keys().isEmpty());
    QCOMPARE(platform.secrets().values.keys(), QStringList{SecretKeys::deviceId.name});
    // The server is running and a token is stored, so an empty request list shows that only local
    // data was deleted.
    QVERIFY(server.requests().isEmpty());
}

void TestSettingsPages::privacySectionsAreTrimmed()
{
    const QList<TextSection> sections = PrivacyPolicy::sectionTexts();
    QCOMPARE(sections.size(), 11);
    QCOMPARE(sections.first().title, QString("一、我们收集的信息"));
    QCOMPARE(sections.last().title, QString("十一、联系我们"));
    for (const TextSection &section : sections) {
        QVERIFY(!section.body.isEmpty());
        // Equality with its trimmed self means that a body has no blank edges left from the source
        // text.
        QCOMPARE(section.body, section.body.trimmed());
    }
}

void TestSettingsPages::addressDialogCancelStoresNothing()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = PageFixture::load(engine, "SettingsPage");
    QVERIFY(window);
    QQuickItem *row = findItem(window->contentItem(), "serverAddressRow");
    QVERIFY(row);
    QMetaObject::invokeMethod(row, "clicked");
    QObject *dialog = nullptr;
    QTRY_VERIFY((dialog = window->findChild<QObject *>("serverAddressDialog")) && dialog->property("visible").toBool());
    // Nothing is stored yet, so the field starts with the built-in default; after the cancel not
    // even that may have been written.
    QCOMPARE(dialog->property("text").toString(), QString(SOLVANE_DEFAULT_API_BASE));
    dialog->setProperty("text", "https://typed.example.org");
    QMetaObject::invokeMethod(dialog, "reject");
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(!platform.preferences().contains(PreferenceKeys::apiBaseUrl.name));
}

void TestSettingsPages::deletionResultDialogStaysUntilOk()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = PageFixture::load(engine, "AccountDeletePage");
    QVERIFY(window);
    // The state is made by the page, so the test finds it by type in the window's object tree.
    auto *state = window->findChild<AccountDeletePageState *>();
    QVERIFY(state);
    state->setConfirmed(true);
    state->doDelete();
    QObject *dialog = nullptr;
    QTRY_VERIFY((dialog = window->findChild<QObject *>("deletedDialog")) && dialog->property("visible").toBool());
    // A tap outside does not close it.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
    // That something does not happen cannot be polled for, so a fixed wait gives a wrongly closing
    // dialog time to disappear.
    QTest::qWait(200);
    QVERIFY(dialog->property("visible").toBool());
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

void TestSettingsPages::unansweringKeyringPausesSync()
{
    TestPlatform platform;
    platform.secrets().failReads = true;
    // No identity, so no login; and no new identity made meanwhile.
    QCOMPARE(QCoro::waitFor(AccessService::getDeviceId()), QString());
    // A new identity made while reads fail could replace the one the keyring may still hold, so
    // the secrets must stay untouched.
    QVERIFY(platform.secrets().values.isEmpty());
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = PageFixture::load(engine, "SettingsPage");
        QVERIFY(window);
        QQuickItem *note = findItem(window->contentItem(), "syncPausedNote");
        QVERIFY(note);
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(note->property("text").toString(), QString("系统密钥环未响应，同步已暂停，下次启动时将重试"));
    }
    // Once the store answers again, the page says nothing more.
    platform.secrets().failReads = false;
    SettingsPageState settings;
    QTRY_VERIFY(!settings.syncPaused());
}

QTEST_MAIN(TestSettingsPages)
#include "tst_settings_pages.moc"
