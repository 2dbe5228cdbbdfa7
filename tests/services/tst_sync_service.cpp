/*
 * Runs the sync, the startup sequence and the stores against a local HTTP server, then checks both
 * the requests that arrived and the preferences left behind. The usual order is a TestPlatform, a
 * TestServer with its routes, useServer() for address and token, and loaded() to initialise the
 * one SyncService before a sync is awaited. Since that service is shared by the whole process,
 * tests with several devices switch between them with Platform::install() and let a MergingServer
 * carry the data across. The clocks move only when a test advances them, which makes the expected
 * timestamps exact.
 */
#include "scoped_time_zone.h"
#include "services/access_service.h"
#include "services/answers.h"
#include "services/bookmarks.h"
#include "services/prayer_store.h"
#include "services/local_account.h"
#include "services/reflections.h"
#include "services/startup_tasks.h"
#include "services/storage_keys.h"
#include "services/sync_service.h"
#include "test_platform.h"
#include "test_server.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Needed for a Reply to be a column in a data table, as in
// gateSyncsOnlyAfterAMergeThatDidNotFail_data().
Q_DECLARE_METATYPE(TestServer::Reply)

class TestSyncService : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs a slot with its table by name: the slot ending in _data runs first, and the
    // other then runs once per row. Rename the two together, or the rows are no longer found.
    void nothingIsSentWithoutAddressOrToken_data();
    void nothingIsSentWithoutAddressOrToken();
    void syncDeviceIdComesFromTheClock();
    void mergeSendsEverySyncedEntry_data();
    void mergeSendsEverySyncedEntry();
    void pushThenPull_data();
    void pushThenPull();
    void recordGoesWithTheMarksAServerTakes();
    void receivedValuesKeepTheirType_data();
    void receivedValuesKeepTheirType();
    void refusedReplyChangesNothing_data();
    void refusedReplyChangesNothing();
    void aMalformedReplyIsStoredNotAtAll_data();
    void aMalformedReplyIsStoredNotAtAll();
    void eachSyncedKeyTakesOnlyItsOwnForm_data();
    void eachSyncedKeyTakesOnlyItsOwnForm();
    void unansweredPushEndsTheSync();
    void gateSyncsOnlyAfterAMergeThatDidNotFail_data();
    void gateSyncsOnlyAfterAMergeThatDidNotFail();
    void twoDevicesEndWithBothMarks();
    void theLaterChangeWinsWhicheverDeviceSyncsLast();
    void theLaterChangeWinsAcrossTimeZones();
    void pulledRecordIsMergedMarkByMark();
    void aChangeMadeDuringThePullIsKept();
    void largeRecordsArePushedInServerSizedBatches_data();
    void largeRecordsArePushedInServerSizedBatches();
    void successIsRecordedOnlyWhenEverythingArrived_data();
    void successIsRecordedOnlyWhenEverythingArrived();
    void onlyLocalChangesArePushed_data();
    void onlyLocalChangesArePushed();
    void theFirstStartAfterLogOutSyncs();
    void aPullIsStoredInOneWrite();
    void whatAReplyMayBringIsBounded();
    void anExpiredTokenIsRenewedOnce_data();
    void anExpiredTokenIsRenewedOnce();
    void textSizeReachesTheOtherDevice();
};

namespace {

// Merge sends entries and is answered with entries, push only sends, and pull only receives.
// Routes and request counts below go by these exact paths.
const QString kMerge = QStringLiteral("/api/v1/sync/merge");
const QString kPush = QStringLiteral("/api/v1/sync/push");
const QString kPull = QStringLiteral("/api/v1/sync/pull");

// Both arguments are raw JSON pasted in unescaped, so a string needs its own quotes.
// syncReply("[]", R"("t-next")") gives {"entries":[],"server_time":"t-next"}. Working with raw
// text also lets a test send 5.0 or 1e3 exactly as written.
TestServer::Reply syncReply(const QByteArray &entries, const QByteArray &serverTime = R"("2026-03-04 10:05:00")")
{
    return TestServer::json(R"({"entries":)" + entries + R"(,"server_time":)" + serverTime + "}");
}

// Stores the two things a sync cannot do without. The default token shows up in requests as
// "Bearer tok"; an empty one leaves the secret absent instead of storing empty text.
void useServer(TestPlatform &platform, const TestServer &server, const QString &token = "tok")
{
    platform.setServerAddress(server.origin());
    if (!token.isEmpty())
        platform.secrets().values.insert(SecretKeys::authToken.name, token);
}

// The instance outlives each test's platform, so init() runs again every time to take up the
// preferences now in place. It also writes the sync device id when none is stored, so call this
// once the test's platform exists.
SyncService &loaded()
{
    SyncService &service = SyncService::instance();
    QCoro::waitFor(service.init());
    return service;
}

// QVariant's == calls 5 and 5.0 equal; a sync must also keep the type.
bool sameTyped(const QVariant &a, const QVariant &b)
{
    // For qint64(5) and 5.0 the type ids differ, so the pair is refused before == could call them
    // equal.
    return a.typeId() == b.typeId() && a == b;
}

// Keeps the value with the later "updated_at" for each key, and merges reading records
// section by section, keeping the later mark: enough of a server to carry data between devices.
class MergingServer
{
public:
    // The route handlers keep this pointer, so the object has to stay where it was built for as
    // long as requests may come in.
    MergingServer()
    {
        QVERIFY(http.start());
        // The token is made from the device id in the request, so "abc" gets "tok-abc". Different
        // devices therefore hold different tokens, and authorized() still knows them by the prefix
        // without keeping a list.
        http.route("/api/v1/auth/device-login", [](const TestServer::Request &request) {
            return TestServer::json(R"({"token":"tok-)" + bodyOf(request).value("deviceId").toString().toUtf8() + R"("})");
        });
        http.route("/api/v1/content/read", TestServer::json("{}"));
        // Merge and push store entries the same way; only merge is answered with the full state
        // afterwards.
        http.route(kMerge, [this](const TestServer::Request &request) { return take(request, true); });
        http.route(kPush, [this](const TestServer::Request &request) { return take(request, false); });
        http.route(kPull, [this](const TestServer::Request &request) {
            return authorized(request) ? answer() : TestServer::json("{}", 401);
        });
    }

    TestServer http;

private:
    static bool authorized(const TestServer::Request &request)
    {
        return request.headers.value("authorization").startsWith("Bearer tok-");
    }

    // Takes the entries in the order sent. Ordinary keys go by "updated_at"; the reading record
    // goes by its own marks and ignores that stamp, because a record changed later on one device
    // may still lack sections marked on the other.
    TestServer::Reply take(const TestServer::Request &request, bool reply)
    {
        if (!authorized(request))
            return TestServer::json("{}", 401);
        for (const QJsonValue &entry : bodyOf(request).value("entries").toArray()) {
            const QString key = entry["key"].toString();
            const QJsonValue value = entry["value"];
            if (key != PreferenceKeys::readMap.name) {
                const QString changed = entry["updated_at"].toString();
                // Stamps are compared as text, which works because they are all UTC in one
                // fixed-width form: "2026-03-04T02:00:00.000" sorts before
                // "2026-03-04T03:00:00.000". On equal stamps the value already held stays.
                if (!m_values.contains(key) || changed > m_changed.value(key)) {
                    m_values.insert(key, value);
                    m_changed.insert(key, changed);
                }
                continue;
            }
            if (!value.isString()) // the record travels as its text
                return TestServer::json("{}", 400);
            // For the first record nothing is held yet: the missing value reads as empty text,
            // which parses to an empty object, and the incoming marks are then added to that.
            QJsonObject merged = QJsonDocument::fromJson(m_values.value(key).toString().toUtf8()).object();
            const QJsonObject incoming = QJsonDocument::fromJson(value.toString().toUtf8()).object();
            for (auto it = incoming.begin(); it != incoming.end(); ++it) {
                // A section not held yet counts as 0, so any positive mark is taken. With 5000
                // held and 4000 incoming, 5000 stays, whichever device sent last.
                if (it.value().toInteger() > merged.value(it.key()).toInteger())
                    merged.insert(it.key(), it.value());
            }
            // Turned back into text so that answer() returns the record in the form in which
            // devices send it.
            m_values.insert(key, QString::fromUtf8(QJsonDocument(merged).toJson(QJsonDocument::Compact)));
        }
        return reply ? answer() : TestServer::json("{}");
    }

    // Returns everything held, whatever "since" asked for, so a device's own values come back to
    // it as well. The tick gives each answer a new server time: the first is "2026-03-04
    // 10:00:01", the second ends in ":02".
    TestServer::Reply answer()
    {
        QJsonArray entries;
        for (auto it = m_values.begin(); it != m_values.end(); ++it)
            entries.append(QJsonObject{{"key", it.key()}, {"value", it.value()}});
        const QJsonObject reply{{"entries", entries},
                                {"server_time", QStringLiteral("2026-03-04 10:00:%1").arg(++m_tick, 2, 10, QChar('0'))}};
        return TestServer::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    }

    QJsonObject m_values;
    QHash<QString, QString> m_changed; // "updated_at" of the kept value; the later one wins
    int m_tick = 0;
};

} // namespace

void TestSyncService::nothingIsSentWithoutAddressOrToken_data()
{
    QTest::addColumn<QString>("base"); // "server" stands for the test server's origin
    QTest::addColumn<QString>("token");
    // The login falls back to the built-in origin; a sync never does.
    QTest::newRow("address never stored") << QString() << QString("tok");
    // An empty QString made from "" is not null, and the test relies on that: null means the
    // address is never stored, empty means it is stored as empty text.
    QTest::newRow("address stored empty") << QString("") << QString("tok");
    QTest::newRow("no token") << QString("server") << QString();
}

void TestSyncService::nothingIsSentWithoutAddressOrToken()
{
    QFETCH(QString, base);
    QFETCH(QString, token);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    // Both routes would answer normally, so the empty request list at the end shows that the
    // client held back, not that the server turned it away.
    server.route(kMerge, syncReply("[]"));
    server.route(kPull, syncReply("[]"));
    // Gives the sync something to send; without it, silence would prove little.
    platform.preferences().setString(PreferenceKeys::readMap.name, R"({"stage_01.1.1":1})");
    if (!base.isNull())
        platform.setServerAddress(base == "server" ? server.origin() : base);
    if (!token.isEmpty())
        platform.secrets().values.insert(SecretKeys::authToken.name, token);

    SyncService &service = loaded();
    const SyncOutcome merge = QCoro::waitFor(service.fullMerge());
    // A missing address or token is not an error. The outcome has neither a failure nor a reply,
    // and a caller that needs to know whether data came must look at the reply.
    QVERIFY(!merge.failed());
    QVERIFY(!merge.reply);
    QVERIFY(!QCoro::waitFor(service.sync()).failed());
    QVERIFY(server.requests().isEmpty());
}

void TestSyncService::syncDeviceIdComesFromTheClock()
{
    TestPlatform platform;
    // The odd 123 milliseconds make the test notice an id cut down to whole seconds.
    platform.clock().set(QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0, 123)));
    const QString first = QString::number(platform.clock().now().toMSecsSinceEpoch());
    loaded();
    QCOMPARE(platform.preferences().string(PreferenceKeys::firstSyncStamp.name), first);

    // Five seconds on, a second init() must find the stored id and keep it. A new id at every
    // start would make one device look like many.
    platform.clock().advance(5000);
    loaded();
    QCOMPARE(platform.preferences().string(PreferenceKeys::firstSyncStamp.name), first);

    // Clearing the preferences takes the id with it, so the next init() makes a new one from the
    // present clock, 5000 ms after the first.
    QVERIFY(platform.preferences().clear()); // log-out
    loaded();
    QCOMPARE(platform.preferences().string(PreferenceKeys::firstSyncStamp.name),
             QString::number(platform.clock().now().toMSecsSinceEpoch()));
    // The login identity is a different thing under the same name.
    QVERIFY(!platform.secrets().values.contains(SecretKeys::deviceId.name));
}

void TestSyncService::mergeSendsEverySyncedEntry_data()
{
    QTest::addColumn<bool>("withSyncedKeys");
    QTest::newRow("synced keys") << true;
    // Even with nothing to send, the merge request goes out with an empty entries array, because
    // its reply is still wanted. A push in the same position is left out, as pushThenPull() shows.
    QTest::newRow("no synced key") << false;
}

void TestSyncService::mergeSendsEverySyncedEntry()
{
    QFETCH(bool, withSyncedKeys);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kMerge, syncReply("[]", R"("2026-03-04 10:05:00")"));
    useServer(platform, server);
    // Set in UTC so that the expected stamp does not depend on the time zone of the machine
    // running the test.
    platform.clock().set(QDateTime(QDate(2026, 3, 4), QTime(9, 30, 15, 42), Qt::UTC));
    PreferencesStore &preferences = platform.preferences();
    // Stored before loaded(), so init() keeps it and the request body can be compared with a known
    // device id.
    preferences.setString(PreferenceKeys::firstSyncStamp.name, "1772587815042");
    preferences.setString("Read_map_copy", "{}"); // prefixes are case-sensitive
    // Like the line above, a value that must stay out of the request: its name has no synced
    // prefix.
    preferences.setInteger(PreferenceKeys::updateFrequency.name, 7);
    const QString record = R"({"stage_01.1.1":1772587000000})";
    if (withSyncedKeys) {
        preferences.setString(PreferenceKeys::readMap.name, record);
        // Together with the two texts, these cover an integer, a real and a boolean, each of which
        // must arrive as its own JSON type.
        preferences.setInteger("bookmark_stage", 3);
        preferences.setReal("settings_scale", 1.25);
        preferences.setBoolean("settings_sound", true);
        preferences.setString("journal.2026-03-04", "{}");
    }

    const SyncOutcome outcome = QCoro::waitFor(loaded().fullMerge());
    QVERIFY(!outcome.failed());
    QCOMPARE(outcome.reply->value("server_time").toString(), QString("2026-03-04 10:05:00"));
    // The time kept for the next pull is the server's, not this device's clock, which stands at
    // 09:30.
    QCOMPARE(preferences.string(PreferenceKeys::lastSyncTime.name), QString("2026-03-04 10:05:00"));

    QCOMPARE(server.requests().size(), 1);
    const TestServer::Request request = server.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, kMerge);
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
    QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer tok"));

    // The clock's 42 ms are written as .042 and the text ends without a Z. It is the time at which
    // the values above were set.
    const QString stamp = "2026-03-04T09:30:15.042";
    QJsonArray entries;
    if (withSyncedKeys) {
        // Array comparison depends on order, so this list also pins that entries are sent sorted
        // by key, not in the order they were stored.
        entries = {QJsonObject{{"key", "bookmark_stage"}, {"value", 3}, {"updated_at", stamp}},
                   QJsonObject{{"key", "journal.2026-03-04"}, {"value", "{}"}, {"updated_at", stamp}},
                   QJsonObject{{"key", "read_map"}, {"value", record}, {"updated_at", stamp}},
                   QJsonObject{{"key", "settings_scale"}, {"value", 1.25}, {"updated_at", stamp}},
                   QJsonObject{{"key", "settings_sound"}, {"value", true}, {"updated_at", stamp}}};
    }
    QCOMPARE(bodyOf(request), (QJsonObject{{"device_id", "1772587815042"}, {"entries", entries}}));
    // The record goes as its text, and an integer as an integer literal.
    if (withSyncedKeys)
        QVERIFY(request.body.contains(R"("value":3})"));
}

void TestSyncService::pushThenPull_data()
{
    QTest::addColumn<bool>("withEntry");
    QTest::addColumn<QString>("lastSync");
    QTest::addColumn<QString>("query");

    // With no earlier sync there is no "since" parameter at all, not an empty one.
    QTest::newRow("first pull asks for everything") << true << QString() << QString();
    QTest::newRow("no entry: no push; space and colon encoded")
        << false << QString("2026-03-04 10:00:00") << QString("since=2026-03-04%2010%3A00%3A00");
    // The plus sign has to become %2B, since many servers read a bare "+" in a query as a space
    // and would get a broken offset.
    QTest::newRow("zone offset and fraction")
        << true << QString("2026-03-04T10:00:00.5+08:00") << QString("since=2026-03-04T10%3A00%3A00.5%2B08%3A00");
}

void TestSyncService::pushThenPull()
{
    QFETCH(bool, withEntry);
    QFETCH(QString, lastSync);
    QFETCH(QString, query);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kPush, TestServer::json("{}", 500)); // a push answer is never examined
    server.route(kPull, syncReply("[]", R"("t-next")"));
    useServer(platform, server);
    if (withEntry)
        platform.preferences().setString(PreferenceKeys::readMap.name, R"({"stage_02.2.1":1772600000005})");
    if (!lastSync.isEmpty())
        platform.preferences().setString(PreferenceKeys::lastSyncTime.name, lastSync);

    // In the rows with an entry, the 500 given to the push neither fails the sync nor stops the
    // pull. Only a push without any answer does that; see unansweredPushEndsTheSync().
    QVERIFY(!QCoro::waitFor(loaded().sync()).failed());

    const QList<TestServer::Request> requests = server.requests();
    // With nothing to send the push is left out and the pull is the only request.
    QCOMPARE(requests.size(), withEntry ? 2 : 1);
    if (withEntry) {
        const TestServer::Request push = requests.first();
        QCOMPARE(push.method, QByteArray("POST"));
        QCOMPARE(push.path, kPush);
        QCOMPARE(push.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(push.headers.value("authorization"), QByteArray("Bearer tok"));
        const QJsonObject body = bodyOf(push);
        // The field in the request and the key on disk are both spelled "device_id", which is why
        // the key's name can be used to look into the body.
        QCOMPARE(body.value(PreferenceKeys::firstSyncStamp.name).toString(), platform.preferences().string(PreferenceKeys::firstSyncStamp.name).value());
        QCOMPARE(body.value("entries").toArray().first()["value"].toString(), QString(R"({"stage_02.2.1":1772600000005})"));
    }
    // The pull is last in either case: the push goes first, so local changes reach the server
    // before its entries are fetched.
    const TestServer::Request pull = requests.last();
    QCOMPARE(pull.method, QByteArray("GET"));
    QCOMPARE(pull.path, kPull);
    QCOMPARE(pull.query, query);
    QCOMPARE(pull.headers.value("authorization"), QByteArray("Bearer tok"));
    QVERIFY(!pull.headers.contains("content-type"));
    // "t-next" is no date at all: the server's time is kept as the text it sent and handed back in
    // the next "since", never parsed here.
    QCOMPARE(platform.preferences().string(PreferenceKeys::lastSyncTime.name), QString("t-next"));
}

void TestSyncService::recordGoesWithTheMarksAServerTakes()
{
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kMerge, syncReply("[]"));
    useServer(platform, server);
    // A mark made while the clock stood in 1970 stays here, but a server refuses it, and
    // with it every change in the request.
    const QString record = R"({"stage_01.1.1":5,"stage_01.1.2":1772600000000})";
    platform.preferences().setString(PreferenceKeys::readMap.name, record);

    // Leaving a mark out of the request does not make the sync incomplete, or this reader could
    // never have a successful one.
    QVERIFY(QCoro::waitFor(loaded().fullMerge()).complete());
    const QJsonArray sent = bodyOf(server.requests().first()).value("entries").toArray();
    // Only the copy that is sent gets filtered. The mark of 5 ms after the start of 1970 is gone
    // here, while the comparison below finds the stored record unchanged.
    QCOMPARE(sent.first()["value"].toString(), QString(R"({"stage_01.1.2":1772600000000})"));
    QCOMPARE(platform.preferences().string(PreferenceKeys::readMap.name), record);
}

void TestSyncService::receivedValuesKeepTheirType_data()
{
    QTest::addColumn<QString>("key");
    // Raw JSON text rather than a value, because the spelling decides the type: 5 becomes a
    // qint64, while 5.0 and 1e3 become doubles. A QJsonValue built in the test could lose that
    // difference before it was sent.
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<QVariant>("stored");

    // What the test stores ahead of the sync. A row that expects it says that the received entry
    // must leave the key alone.
    const QVariant before("before");
    QTest::newRow("integer") << "bookmark_a" << QByteArray("5") << QVariant(qint64(5));
    QTest::newRow("integral real") << "bookmark_a" << QByteArray("5.0") << QVariant(5.0);
    QTest::newRow("exponent") << "settings_zoom" << QByteArray("1e3") << QVariant(1000.0);
    QTest::newRow("real") << "settings_zoom" << QByteArray("-2.5") << QVariant(-2.5);
    QTest::newRow("text") << "bookmark_a" << QByteArray(R"("5")") << QVariant("5");
    QTest::newRow("boolean") << "settings_sound" << QByteArray("false") << QVariant(false);
    QTest::newRow("an empty record adds nothing") << QString(PreferenceKeys::readMap.name) << QByteArray(R"("{}")") << before;
    // A null is not a deletion: the value already stored stays.
    QTest::newRow("null leaves the key") << "bookmark_a" << QByteArray("null") << before;
    QTest::newRow("array skipped") << "bookmark_a" << QByteArray("[1]") << before;
    QTest::newRow("object skipped") << QString(PreferenceKeys::readMap.name) << QByteArray(R"({"stage_01.1.1":1})") << before;
    // The server speaks for the user's synced data only.
    QTest::newRow("server address untouched") << QString(PreferenceKeys::apiBaseUrl.name) << QByteArray(R"("https://elsewhere.example")") << before;
    QTest::newRow("sync device id untouched") << QString(PreferenceKeys::firstSyncStamp.name) << QByteArray(R"("1")") << before;
    // The key exists and the value has a fitting type, but the name is outside the synced
    // prefixes, so a server cannot switch automatic installation on.
    QTest::newRow("update setting untouched") << QString(PreferenceKeys::updateAutoInstall.name) << QByteArray("true") << before;
    QTest::newRow("prefix is case-sensitive") << "Read_map" << QByteArray(R"("{}")") << before;
}

void TestSyncService::receivedValuesKeepTheirType()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, literal);
    QFETCH(QVariant, stored);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    // Where the key is synced, the "before" stored below is a local change, and a sync sends those
    // before it pulls.
    server.route(kPush, TestServer::json("{}"));
    server.route(kPull, syncReply(R"([{"key":")" + key.toUtf8() + R"(","value":)" + literal + "}]"));
    useServer(platform, server);
    SyncService &service = loaded();
    // Written after init() so that it also replaces the sync device id just created; every row
    // then starts from "before".
    platform.preferences().setString(key, "before");

    QVERIFY(!QCoro::waitFor(service.sync()).failed());
    const QVariant value = platform.preferences().value(key);
    QVERIFY2(sameTyped(value, stored), qPrintable(value.toString() + " " + value.typeName()));
    // An entry that is skipped does not spoil the reply: the rest counts as received and the sync
    // time moves on. Compare aMalformedReplyIsStoredNotAtAll(), where it must not move.
    QCOMPARE(platform.preferences().string(PreferenceKeys::lastSyncTime.name), QString("2026-03-04 10:05:00"));
}

void TestSyncService::refusedReplyChangesNothing_data()
{
    QTest::addColumn<bool>("viaPull");
    QTest::newRow("merge") << false;
    QTest::newRow("pull") << true;
}

void TestSyncService::refusedReplyChangesNothing()
{
    QFETCH(bool, viaPull);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    // A well-formed body that would change both the record and the sync time if it were read. Only
    // the status set on the next line tells the client to ignore it.
    TestServer::Reply refused = syncReply(R"([{"key":"read_map","value":"{}"}])", R"("new")");
    refused.status = 500;
    server.route(kMerge, refused);
    server.route(kPull, refused);
    useServer(platform, server);
    platform.preferences().setString(PreferenceKeys::readMap.name, R"({"stage_01.1.1":1})");
    platform.preferences().setString(PreferenceKeys::lastSyncTime.name, "old");

    SyncService &service = loaded();
    const SyncOutcome outcome = QCoro::waitFor(viaPull ? service.sync() : service.fullMerge());
    // An answer with an error status is neither a failure nor a reply. That separates it from a
    // lost connection and from a malformed body, which both count as failures.
    QVERIFY(!outcome.failed());
    QVERIFY(!outcome.reply);
    QCOMPARE(platform.preferences().string(PreferenceKeys::readMap.name), QString(R"({"stage_01.1.1":1})"));
    QCOMPARE(platform.preferences().string(PreferenceKeys::lastSyncTime.name), QString("old"));
}

void TestSyncService::aMalformedReplyIsStoredNotAtAll_data()
{
    QTest::addColumn<bool>("viaPull");
    QTest::addColumn<QByteArray>("body");

    // Each reply starts with an entry that alone would be fine: none of it is stored.
    const QByteArray first = R"({"key":"bookmark_a","value":"after"})";
    QTest::newRow("not JSON") << false << QByteArray(R"({"entries":[)");
    // The entry is valid, but the reply must be an object: a bare array has no place for the
    // server time.
    QTest::newRow("not an object") << false << QByteArray("[" + first + "]");
    QTest::newRow("no entries") << false << QByteArray(R"({"server_time":"new"})");
    QTest::newRow("entries not an array") << false << QByteArray(R"({"entries":{},"server_time":"new"})");
    QTest::newRow("entry without key")
        << false << QByteArray(R"({"entries":[)" + first + R"(,{"value":1}],"server_time":"new"})");
    QTest::newRow("key not text")
        << false << QByteArray(R"({"entries":[)" + first + R"(,{"key":5,"value":1}],"server_time":"new"})");
    QTest::newRow("pull, key not text")
        << true << QByteArray(R"({"entries":[)" + first + R"(,{"key":null,"value":1}],"server_time":"new"})");
    QTest::newRow("entry not an object")
        << false << QByteArray(R"({"entries":[)" + first + R"(,"bookmark_b"],"server_time":"new"})");
    // Without a server time the next pull would not know where to start, so the entries are
    // refused too, although they are fine in themselves.
    QTest::newRow("no server time") << false << QByteArray(R"({"entries":[)" + first + "]}");
    QTest::newRow("server time not text") << false << QByteArray(R"({"entries":[)" + first + R"(],"server_time":5})");
    QTest::newRow("pull without server time") << true << QByteArray(R"({"entries":[)" + first + "]}");
    // Stands for a body that ends in mid-transfer. Its one entry is complete, yet it must not be
    // saved from the wreck.
    QTest::newRow("pull cut short") << true << QByteArray(R"({"entries":[)" + first);
}

void TestSyncService::aMalformedReplyIsStoredNotAtAll()
{
    QFETCH(bool, viaPull);
    QFETCH(QByteArray, body);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(viaPull ? kPull : kMerge, TestServer::json(body));
    useServer(platform, server);
    platform.preferences().setString("bookmark_a", "before");
    platform.preferences().setString(PreferenceKeys::lastSyncTime.name, "old");

    SyncService &service = loaded();
    // Expects the warning as well as hiding it: QTest fails the row if no such message is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Sync reply refused, nothing of it stored: "));
    const SyncOutcome outcome = QCoro::waitFor(viaPull ? service.sync() : service.fullMerge());
    // Unlike an error status, a body that cannot be understood is a failure, and one the caller
    // can tell from a lost connection.
    QCOMPARE(outcome.failure, SyncOutcome::Failure::BadReply);
    QVERIFY(!outcome.reply);
    QCOMPARE(platform.preferences().string("bookmark_a"), QString("before"));
    // Staying at "old" means that the next pull asks from the same point again, so nothing in the
    // refused reply is missed.
    QCOMPARE(platform.preferences().string("last_sync_time"), QString("old"));
    // A refused reply must not leave the reader with a recorded success.
    QVERIFY(!platform.preferences().contains("sync_last_success"));
}

void TestSyncService::eachSyncedKeyTakesOnlyItsOwnForm_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<QVariant>("stored"); // "before" when the value is dropped

    const QVariant before("before");
    // Turns text into a JSON string literal with its quotes escaped. The text goes through a
    // one-element array, because a QJsonDocument holds only arrays and objects at the top: ["x"]
    // loses its first and last character and leaves "x" in quotes.
    const auto text = [](const QString &value) {
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };
    const QString bookmark = Bookmarks::encode({"stage_01", "1.1", "启程", 1772600000000});
    // A correct bookmark in itself, but for stage_02 2.1. It is offered below under the key of
    // stage_01 1.1 and must be dropped, because key and content have to name the same section.
    const QString elsewhere = Bookmarks::encode({"stage_02", "2.1", "别处", 1772600000000});
    // Removals travel as ordinary values, so that a deletion reaches the other devices. Bookmarks
    // and prayers use this same form.
    const QString removal = Bookmarks::encodeRemoval(1772600000000);
    const QDate day(2026, 3, 4);
    const QString reflection = Reflections::encode({day, "诗篇 23:1", "感恩", 1772600000000});
    // One character over the limit, so the row fails if the limit is checked loosely or not at
    // all.
    const QString overLong = Reflections::encode({day, "", QString(Reflections::kMaxTextLength + 1, u'字'), 1});

    // With the dot, the value has to decode as a bookmark. Names such as bookmark_a in other tests
    // have the synced prefix but no fixed form, which is why an integer is stored there and
    // dropped here.
    const QString bookmarkKey = "bookmark.stage_01.1.1";
    QTest::newRow("bookmark") << bookmarkKey << text(bookmark) << QVariant(bookmark);
    QTest::newRow("bookmark removal") << bookmarkKey << text(removal) << QVariant(removal);
    QTest::newRow("bookmark as integer") << bookmarkKey << QByteArray("5") << before;
    QTest::newRow("bookmark as plain text") << bookmarkKey << QByteArray(R"("x")") << before;
    QTest::newRow("bookmark of another section") << bookmarkKey << text(elsewhere) << before;
    const QString journalKey = "journal.2026-03-04";
    QTest::newRow("reflection") << journalKey << text(reflection) << QVariant(reflection);
    QTest::newRow("reflection as number") << journalKey << QByteArray("3.5") << before;
    // Valid JSON with a field but without the reflection's text; parsing alone is not enough to be
    // accepted.
    QTest::newRow("reflection without text") << journalKey << text(R"({"saved":1})") << before;
    QTest::newRow("reflection over the length limit") << journalKey << text(overLong) << before;
    // The value is a good reflection, but the part of the key after the dot has to be a date.
    QTest::newRow("reflection of no day") << "journal.someday" << text(reflection) << before;
    const QString answerKey = "answer.stage_01.1.1";
    const QString answer = Answers::encode({"stage_01", "1.1", "1.1里", "我的回答", 1772600000000});
    const QString otherAnswer = Answers::encode({"stage_01", "1.2", "1.2里", "别处", 1772600000000});
    const QString longAnswer = Answers::encode({"stage_01", "1.1", "", QString(Answers::kMaxTextLength + 1, u'字'), 1});
    QTest::newRow("answer") << answerKey << text(answer) << QVariant(answer);
    QTest::newRow("answer of another section") << answerKey << text(otherAnswer) << before;
    QTest::newRow("answer over the length limit") << answerKey << text(longAnswer) << before;
    QTest::newRow("answer as number") << answerKey << QByteArray("1") << before;
    // One object is changed step by step and encoded after each change, so the order of these
    // lines matters. The id goes back to "p1" before the title grows, so that the long prayer can
    // be dropped for its title alone.
    Prayer prayer{"p1", "家庭平安", "", "祷告", "answered", "2026-03-04", "2026-03-05", 1772600000000};
    const QString prayerText = PrayerStore::encode(prayer);
    prayer.id = "p2";
    const QString otherPrayer = PrayerStore::encode(prayer);
    prayer.id = "p1";
    prayer.title = QString(PrayerStore::kMaxTitleLength + 1, u'祷');
    const QString longPrayer = PrayerStore::encode(prayer);
    QTest::newRow("prayer") << "prayer.p1" << text(prayerText) << QVariant(prayerText);
    QTest::newRow("prayer removal") << "prayer.p1" << text(removal) << QVariant(removal);
    QTest::newRow("prayer under another id") << "prayer.p1" << text(otherPrayer) << before;
    QTest::newRow("prayer over the title limit") << "prayer.p1" << text(longPrayer) << before;
    QTest::newRow("prayer without a title") << "prayer.p1" << text(R"({"id":"p1"})") << before;
    QTest::newRow("text scale") << "settings_text_scale" << QByteArray("1.35") << QVariant(1.35);
    // A whole number is accepted for a real and stored as the double 1.0, so that later typed
    // reads of this key find their own type.
    QTest::newRow("text scale written as integer") << "settings_text_scale" << QByteArray("1") << QVariant(1.0);
    // A finite double, but no usable scale: like -5 below, it has the right type and is still
    // dropped for its range.
    QTest::newRow("text scale 1e308") << "settings_text_scale" << QByteArray("1e308") << before;
    QTest::newRow("text scale -5") << "settings_text_scale" << QByteArray("-5") << before;
    QTest::newRow("text scale as text") << "settings_text_scale" << QByteArray(R"("huge")") << before;
    QTest::newRow("reading record as number") << "read_map" << QByteArray("7") << before;
    QTest::newRow("typeface") << "settings_reading_typeface" << QByteArray(R"("kai")") << QVariant("kai");
    // Text is the right type here, but only the names of known options are accepted.
    QTest::newRow("typeface not an option") << "settings_reading_typeface" << QByteArray(R"("comic")") << before;
    QTest::newRow("spacing as number") << "settings_reading_spacing" << QByteArray("2.2") << before;
}

void TestSyncService::eachSyncedKeyTakesOnlyItsOwnForm()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, literal);
    QFETCH(QVariant, stored);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kPush, TestServer::json("{}"));
    server.route(kPull, syncReply(R"([{"key":")" + key.toUtf8() + R"(","value":)" + literal + "}]"));
    useServer(platform, server);
    SyncService &service = loaded();
    platform.preferences().setString(key, "before");

    // The warning is expected only in rows where the value is dropped. The key is escaped because
    // its dots would otherwise match any character.
    if (stored == QVariant("before"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Dropping received " + QRegularExpression::escape(key) + " - "));
    QVERIFY(!QCoro::waitFor(service.sync()).failed());
    const QVariant value = platform.preferences().value(key);
    QVERIFY2(sameTyped(value, stored), qPrintable(value.toString() + " " + value.typeName()));
}

void TestSyncService::unansweredPushEndsTheSync()
{
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    TestServer::Reply dropped;
    // The connection closes without a status, which is not the same as a refusal: the client
    // cannot know whether its changes arrived.
    dropped.dropConnection = true;
    server.route(kPush, dropped);
    server.route(kPull, syncReply("[]"));
    useServer(platform, server);
    // Even an empty record is an entry to send, so there is a push to lose.
    platform.preferences().setString(PreferenceKeys::readMap.name, "{}");

    QVERIFY(QCoro::waitFor(loaded().sync()).failed());
    // Going on to pull could bring older values over changes that may never have arrived, so the
    // sync stops at the push.
    QVERIFY(server.requestsTo(kPull).isEmpty());
}

void TestSyncService::gateSyncsOnlyAfterAMergeThatDidNotFail_data()
{
    QTest::addColumn<TestServer::Reply>("merge");
    QTest::addColumn<bool>("synced");
    QTest::addColumn<QStringList>("logged"); // the warnings, in order

    TestServer::Reply dropped;
    dropped.dropConnection = true;
    QTest::newRow("merge answered") << syncReply("[]") << true << QStringList();
    // A refusal is logged but is no failure, so the sync that follows is still tried.
    QTest::newRow("merge refused: no result, sync still runs")
        << TestServer::json("{}", 401) << true << QStringList{"^Merge answered 401"};
    QTest::newRow("merge unanswered") << dropped << false << QStringList{"^Sync did not complete: merge: "};
    // Two warnings for one cause: the service says why it refused the reply, and the startup
    // sequence says that it stopped. The order here is the order in which they are logged.
    QTest::newRow("merge malformed")
        << TestServer::json(R"({"entries":"none"})") << false
        << QStringList{"^Sync reply refused, nothing of it stored: ", "^Sync did not complete: merge: "};
}

void TestSyncService::gateSyncsOnlyAfterAMergeThatDidNotFail()
{
    QFETCH(TestServer::Reply, merge);
    QFETCH(bool, synced);
    QFETCH(QStringList, logged);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kMerge, merge);
    server.route(kPull, syncReply("[]"));
    useServer(platform, server);

    // A failure is logged once and goes no further.
    for (const QString &line : logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(line));
    // Any warning beyond the expected ones fails the row. Each ignoreMessage() above covers a
    // single message, so the same failure logged twice is caught as well.
    QTest::failOnWarning(QRegularExpression(".*"));
    QCoro::waitFor(StartupTasks::syncSequence());
    // The pull stands for the whole sync: nothing is stored that would need a push, so a sync that
    // runs makes exactly this request.
    QCOMPARE(server.requestsTo(kPull).size(), synced ? 1 : 0);
}

void TestSyncService::twoDevicesEndWithBothMarks()
{
    MergingServer server;
    TestPlatform phone;
    TestPlatform laptop;
    for (TestPlatform *device : {&phone, &laptop})
        device->setServerAddress(server.http.origin());
    // An hour of difference makes the two marks carry different times, so the comparison at the
    // end can tell which device each one came from.
    laptop.clock().advance(3600'000);

    // One start of the program: the gate's sync sequence, then the main screen's login.
    auto start = [](TestPlatform &device) {
        // The services work on whichever platform is installed, so each switch of device has to
        // come before any call to them.
        Platform::install(&device.platform());
        QCoro::waitFor(StartupTasks::syncSequence());
        QCoro::waitFor(StartupTasks::refreshLogin());
    };

    // The phone marks and syncs, then the laptop marks and syncs and receives the phone's mark in
    // the reply. The phone cannot know of the laptop's mark yet, which is why it is started a
    // second time.
    Platform::install(&phone.platform());
    QVERIFY(QCoro::waitFor(AccessService::markRead("stage_01", "1.1")));
    start(phone);
    Platform::install(&laptop.platform());
    QVERIFY(QCoro::waitFor(AccessService::markRead("stage_02", "2.3")));
    start(laptop);
    start(phone);

    // The times are part of the comparison: a mark that has travelled keeps the moment at which it
    // was made and is not stamped again on arrival. Neither clock has moved since the marking, so
    // now() still gives that moment.
    const ReadingRecord both{{"stage_01.1.1", phone.clock().now().toMSecsSinceEpoch()},
                             {"stage_02.2.3", laptop.clock().now().toMSecsSinceEpoch()}};
    for (TestPlatform *device : {&phone, &laptop}) {
        Platform::install(&device->platform());
        QCOMPARE(QCoro::waitFor(AccessService::localSnapshot()), both);
    }
    // Each device kept its own sync device id and its own login.
    QVERIFY(phone.preferences().string(PreferenceKeys::firstSyncStamp.name) != laptop.preferences().string(PreferenceKeys::firstSyncStamp.name));
    // Both tokens come from the same server, which builds them from the device id in the login, so
    // equal tokens would mean a shared identity.
    QVERIFY(phone.secrets().values.value(SecretKeys::authToken.name) != laptop.secrets().values.value(SecretKeys::authToken.name));
}

void TestSyncService::textSizeReachesTheOtherDevice()
{
    MergingServer server;
    TestPlatform phone;
    TestPlatform laptop;
    for (TestPlatform *device : {&phone, &laptop})
        device->setServerAddress(server.http.origin());
    // One start of the program: it logs in when it has no token, then syncs.
    const auto start = [](TestPlatform &device) {
        Platform::install(&device.platform());
        QCoro::waitFor(StartupTasks::syncSequence());
        QCoro::waitFor(StartupTasks::refreshLogin());
    };
    phone.preferences().setReal(PreferenceKeys::textScale.name, 1.35);
    // The phone has both its starts before the laptop's first, so the size is on the server by the
    // time the laptop asks for it.
    for (TestPlatform *device : {&phone, &phone, &laptop, &laptop})
        start(*device);
    // The value must arrive as the real 1.35, the type the setting is read with.
    QCOMPARE(laptop.preferences().value(PreferenceKeys::textScale.name), QVariant(1.35));
}

void TestSyncService::theLaterChangeWinsWhicheverDeviceSyncsLast()
{
    MergingServer server;
    TestPlatform phone;
    TestPlatform laptop;
    for (TestPlatform *device : {&phone, &laptop}) {
        device->setServerAddress(server.http.origin());
        // Tokens are stored in advance, so no login is needed. The platform's directory makes each
        // one different, and "tok-" is the prefix MergingServer accepts.
        device->secrets().values.insert(SecretKeys::authToken.name, "tok-" + device->dir());
    }
    auto syncNow = [](TestPlatform &device) {
        Platform::install(&device.platform());
        QCoro::waitFor(StartupTasks::syncSequence());
    };

    // The phone changes first, the laptop an hour later; the laptop syncs first.
    phone.preferences().setString("settings_font", "older");
    // With T for the start, the phone's change is made at T and the laptop's at T + 1 h, and the
    // phone syncs at T + 2 h. If the time of the sync counted, the phone's older value would win.
    laptop.clock().advance(3600'000);
    laptop.preferences().setString("settings_font", "newer");
    phone.clock().advance(2 * 3600'000);
    // The server first holds "newer" from T + 1 h. The phone then offers "older" from T, which
    // loses, and gets "newer" in the reply. The laptop's last sync shows that the phone has not
    // put the old value back.
    syncNow(laptop);
    syncNow(phone);
    syncNow(laptop);

    for (TestPlatform *device : {&phone, &laptop})
        QCOMPARE(device->preferences().string("settings_font"), std::optional<QString>("newer"));
    // Taken from the server, the value is not a change of the phone's: it never wins later.
    QCOMPARE(phone.preferences().changedAt("settings_font"), qint64(0));
    // The phone sent its change with the time it was made, not the time it synced.
    const QJsonArray sent = bodyOf(server.http.requestsTo(kMerge).at(1)).value("entries").toArray();
    // Index 1 is the second merge on the server, which is the phone's, since the laptop synced
    // first. Two hours back from the phone's present clock is the moment at which it made the
    // change.
    QCOMPARE(sent.first()["updated_at"].toString(),
             phone.clock().now().addMSecs(-2 * 3600'000).toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Shanghai writes the day's reflection first, New York an hour later: New York's text
// wins on both, although its wall clock is thirteen hours behind.
void TestSyncService::theLaterChangeWinsAcrossTimeZones()
{
    MergingServer server;
    TestPlatform shanghai;
    TestPlatform newYork;
    const QDateTime first(QDate(2026, 3, 4), QTime(2, 0), Qt::UTC); // 10:00 in Shanghai, 21:00 the day before in New York
    shanghai.clock().set(first);
    // New York writes at 03:00 UTC, which is 22:00 on 3 March there, while Shanghai's clock showed
    // 10:00 on 4 March. Stamps in local time would put "2026-03-03T22:00" before
    // "2026-03-04T10:00" and let the earlier text win.
    newYork.clock().set(first.addSecs(3600));
    for (TestPlatform *device : {&shanghai, &newYork}) {
        device->preferences().setString("api_base_url", server.http.origin());
        device->secrets().values.insert("auth_token", "tok-" + device->dir());
    }
    const QDate day(2026, 3, 4);
    // The reflection is saved while its zone is in force, so local time creeping into the stored
    // stamp would show. Both devices write for the same day and thus under the same key, which is
    // what makes the two texts compete.
    const auto write = [&](TestPlatform &device, const QByteArray &zone, const QString &text) {
        const ScopedTimeZone local(zone);
        QVERIFY(Reflections::save(device.preferences(), {day, "诗篇 23:1", text, device.clock().now().toMSecsSinceEpoch()}));
    };
    const auto syncIn = [](TestPlatform &device, const QByteArray &zone) {
        const ScopedTimeZone local(zone);
        // One second passes between writing and syncing, so a stamp taken at the sync would end in
        // 02:00:01 and fail the last comparison.
        device.clock().advance(1000);
        Platform::install(&device.platform());
        QCoro::waitFor(StartupTasks::syncSequence());
    };
    write(shanghai, "Asia/Shanghai", "east");
    syncIn(shanghai, "Asia/Shanghai");
    write(newYork, "America/New_York", "west");
    syncIn(newYork, "America/New_York");
    // Shanghai syncs again because New York's text reached the server only after its first sync.
    syncIn(shanghai, "Asia/Shanghai");

    for (TestPlatform *device : {&shanghai, &newYork})
        QCOMPARE(Reflections::forDay(device->preferences(), day)->text, QString("west"));
    // On the wire: the instant in UTC, in the form without a zone designator.
    const QJsonArray sent = bodyOf(server.http.requestsTo(kMerge).first()).value("entries").toArray();
    QCOMPARE(sent.first()["updated_at"].toString(), QString("2026-03-04T02:00:00.000"));
}

void TestSyncService::pulledRecordIsMergedMarkByMark()
{
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    // The clock stands still, so the mark made further down gets exactly this time.
    const qint64 mine = platform.clock().now().toMSecsSinceEpoch();
    const qint64 older = mine - 1000;
    const qint64 later = mine + 1000;
    // Theirs: an older mark of the same section, a new section, and times no device can have made.
    server.route(kPull, syncReply(R"([{"key":"read_map","value":"{\"stage_01.1.1\":)" + QByteArray::number(older)
                                  + R"(,\"stage_01.1.2\":)" + QByteArray::number(later)
                                  + R"(,\"stage_01.1.3\":1e300,\"stage_01.1.4\":5,\"stage_01.1.5\":\"x\"}"}])"));
    useServer(platform, server);
    SyncService &service = loaded();
    // Made before the sync, so the pulled record meets a local one and cannot simply replace it.
    QVERIFY(QCoro::waitFor(AccessService::markRead("stage_01", "1.1")));

    QVERIFY(!QCoro::waitFor(service.sync()).failed());
    // For 1.1 the pulled mark is 1000 ms older, so the local one stays; 1.2 is new and is taken,
    // even though it lies a second ahead of this device's clock. The marks of 1e300, 5 and "x" are
    // left out one by one, without costing the others their place.
    QCOMPARE(QCoro::waitFor(AccessService::localSnapshot()),
             (ReadingRecord{{"stage_01.1.1", mine}, {"stage_01.1.2", later}}));
}

void TestSyncService::aChangeMadeDuringThePullIsKept()
{
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    // Five seconds before the reader's own mark and for another section, so the merged record must
    // end up with both.
    const qint64 pulledMark = platform.clock().now().toMSecsSinceEpoch() - 5000;
    // This handler runs while the sync is waiting for its reply, after the local changes to be
    // pushed were gathered. What it stores has therefore not been sent when the pulled entries are
    // applied.
    server.route(kPull, [&](const TestServer::Request &) {
        // The reader marks a section and changes a setting while the reply is on its way.
        platform.clock().advance(1000);
        QCoro::waitFor(AccessService::markRead("stage_03", "3.1"));
        platform.preferences().setString("settings_theme", "mine");
        return syncReply(R"([{"key":"read_map","value":"{\"stage_01.1.1\":)" + QByteArray::number(pulledMark)
                         + R"(}"},{"key":"settings_theme","value":"theirs"}])");
    });
    useServer(platform, server);

    QVERIFY(!QCoro::waitFor(loaded().sync()).failed());
    // The record is joined with what is stored when the reply arrives, not with a copy taken
    // before the request, or the mark for 3.1 would be lost.
    QCOMPARE(QCoro::waitFor(AccessService::localSnapshot()).keys(), (QStringList{"stage_01.1.1", "stage_03.3.1"}));
    // A setting cannot be merged, so the unsent local value wins over the pulled one. In
    // receivedValuesKeepTheirType() the pulled value wins, because there the local change was made
    // before the sync began.
    QCOMPARE(platform.preferences().string("settings_theme"), std::optional<QString>("mine"));
}

void TestSyncService::largeRecordsArePushedInServerSizedBatches_data()
{
    QTest::addColumn<bool>("merge");
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("valueBytes");    // 0: small integer values
    QTest::addColumn<QList<int>>("pushed"); // entries per push, in order
    QTest::addColumn<int>("merged");        // entries in the merge request
    // Exactly 1000 entries must give one request, with no empty second one after it.
    QTest::newRow("sync, exactly one batch") << false << 1000 << 0 << QList<int>{1000} << 0;
    QTest::newRow("sync, three batches") << false << 2501 << 0 << QList<int>{1000, 1000, 501} << 0;
    QTest::newRow("merge, small") << true << 3 << 0 << QList<int>{} << 3;
    // The merge request carries only the last batch: of 2001 entries, 1000 and 1000 are pushed and
    // 1 goes with the merge. With a single batch, as in the row above, there is no push at all.
    QTest::newRow("merge, pushes first") << true << 2001 << 0 << QList<int>{1000, 1000} << 1;
    // 2 MB in 20 values: split by size, seven to a request.
    QTest::newRow("sync, by bytes") << false << 20 << 100000 << QList<int>{7, 7, 6} << 0;
    // The same split as in the row above, but the last six values travel in the merge request.
    QTest::newRow("merge, by bytes") << true << 20 << 100000 << QList<int>{7, 7} << 6;
}

void TestSyncService::largeRecordsArePushedInServerSizedBatches()
{
    QFETCH(bool, merge);
    QFETCH(int, keys);
    QFETCH(int, valueBytes);
    QFETCH(QList<int>, pushed);
    QFETCH(int, merged);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    // As the server does: at most 1,000 entries and a body of 1 MiB.
    const auto limited = [](const TestServer::Request &request) {
        const bool fits = bodyOf(request).value("entries").toArray().size() <= SyncService::kMaxEntriesPerRequest
                          && request.body.size() <= 1024 * 1024;
        return fits ? syncReply("[]") : TestServer::json("{}", 413);
    };
    server.route(kPush, limited);
    server.route(kMerge, limited);
    server.route(kPull, syncReply("[]"));
    useServer(platform, server);
    QHash<QString, QVariant> bookmarks;
    for (int i = 0; i < keys; ++i) {
        // The padding to five digits makes the order of names the order of numbers. These names
        // have no fixed form, so plain integers and long texts are both allowed as values.
        bookmarks.insert(QStringLiteral("bookmark_%1").arg(i, 5, 10, QChar('0')),
                         valueBytes ? QVariant(QString(valueBytes, u'x')) : QVariant(qint64(i)));
    }
    platform.preferences().setValues(bookmarks, 0);

    SyncService &service = loaded();
    const SyncOutcome outcome = QCoro::waitFor(merge ? service.fullMerge() : service.sync());
    QVERIFY(outcome.complete());
    QList<int> sizes;
    QSet<QString> sent;
    for (const TestServer::Request &request : server.requests()) {
        // The client's own limit is tighter than the server's: eight values of 100,000 bytes would
        // still fit into 1 MiB, yet the table expects seven.
        QVERIFY(request.body.size() <= SyncService::kMaxRequestBytes);
        const QJsonArray entries = bodyOf(request).value("entries").toArray();
        if (request.path == kPush)
            sizes << int(entries.size());
        if (request.path == kMerge)
            QCOMPARE(int(entries.size()), merged);
        for (const QJsonValue &entry : entries)
            sent.insert(entry["key"].toString());
    }
    QCOMPARE(sizes, pushed);
    // Collected as a set over pushes and merge, so a key lost between two batches would be missed
    // here. Together with the batch sizes, which add up to the number of keys, it also rules out a
    // key sent twice.
    QCOMPARE(sent.size(), keys);
}

void TestSyncService::successIsRecordedOnlyWhenEverythingArrived_data()
{
    QTest::addColumn<int>("pushStatus");
    QTest::addColumn<int>("largestValue"); // characters of the one large value
    QTest::addColumn<int>("refusedStatus");
    QTest::addColumn<QStringList>("heldBack");
    QTest::addColumn<int>("unsynced"); // changes still to be sent afterwards

    // The value alone fills the whole limit, so with its key and the JSON around it no request can
    // hold it.
    const int tooLarge = int(SyncService::kMaxRequestBytes);
    QTest::newRow("everything sent") << 200 << 1000 << 0 << QStringList() << 0;
    // 700 * 1024 is 716,800 characters: large, but within one request, so size alone is no reason
    // to hold a value back.
    QTest::newRow("a value the server takes whole") << 200 << 700 * 1024 << 0 << QStringList() << 0;
    // Both changes stay unsynced, because a refused push says nothing about which of its entries
    // were at fault.
    QTest::newRow("push refused") << 413 << 1000 << 413 << QStringList() << 2;
    // Only the journal entry stays behind. It is named in heldBack, and no status is refused,
    // because it was never sent.
    QTest::newRow("a value that fits no request")
        << 200 << tooLarge << 0 << QStringList{"journal.2026-03-04"} << 1;
}

void TestSyncService::successIsRecordedOnlyWhenEverythingArrived()
{
    QFETCH(int, pushStatus);
    QFETCH(int, largestValue);
    QFETCH(int, refusedStatus);
    QFETCH(QStringList, heldBack);
    QFETCH(int, unsynced);
    // Success is defined by the table's count: a sync is successful exactly when no change is left
    // to send.
    const bool succeeded = unsynced == 0;
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kPush, [&](const TestServer::Request &request) {
        // A body over 1 MiB gets 413 whatever the row says, so a client that sent the oversized
        // value anyway would show up in refusedStatus.
        return TestServer::json("{}", request.body.size() > 1024 * 1024 ? 413 : pushStatus);
    });
    server.route(kPull, syncReply("[]"));
    useServer(platform, server);
    platform.preferences().setString("journal.2026-03-04", QString(largestValue, u'x'));
    platform.preferences().setString("bookmark_small", "mark");
    platform.clock().advance(1000);

    SyncService &service = loaded();
    if (!succeeded)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^(Push answered 413|Not sending journal.2026-03-04)"));
    const SyncOutcome outcome = QCoro::waitFor(service.sync());
    // Not failed and not complete are different things: the exchange went through, but some of the
    // reader's changes are still only on this device.
    QVERIFY(!outcome.failed());
    QCOMPARE(outcome.complete(), succeeded);
    QCOMPARE(outcome.refusedStatus, refusedStatus);
    QCOMPARE(outcome.heldBack, heldBack);
    // The time of the last success is written only for a complete sync, so the reader is not told
    // that all is saved while changes wait.
    QCOMPARE(platform.preferences().contains("sync_last_success"), succeeded);
    // The pull still ran, and a value that fits nowhere never held back the others.
    QCOMPARE(server.requestsTo(kPull).size(), 1);
    QSet<QString> sent;
    for (const TestServer::Request &push : server.requestsTo(kPush)) {
        QVERIFY(push.body.size() <= SyncService::kMaxRequestBytes);
        for (const QJsonValue &entry : bodyOf(push).value("entries").toArray())
            sent.insert(entry["key"].toString());
    }
    QVERIFY(sent.contains("bookmark_small"));
    // What did not arrive is still counted as not synced, and goes again next time.
    QCOMPARE(SyncService::unsyncedCount(), unsynced);
}

void TestSyncService::onlyLocalChangesArePushed_data()
{
    // The count of these is also the expected number of unsynced changes and of entries in the
    // push.
    QTest::addColumn<QStringList>("changedHere"); // bookmarks added after the pull
    QTest::addColumn<bool>("restart");            // a new start of the program before the sync
    QTest::newRow("nothing changed here") << QStringList{} << false;
    QTest::newRow("nothing changed, after a restart") << QStringList{} << true;
    QTest::newRow("one bookmark added") << QStringList{"3.1"} << false;
    QTest::newRow("two bookmarks, after a restart") << QStringList{"3.1", "3.2"} << true;
}

// The figure: a 20,000-key pull used to be pushed back whole at the next sync (20 requests).
void TestSyncService::onlyLocalChangesArePushed()
{
    QFETCH(QStringList, changedHere);
    QFETCH(bool, restart);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    QByteArray entries = "[";
    for (int i = 0; i < 20000; ++i) {
        // The section number goes into both the value and its key, because a bookmark whose
        // content does not match its key is dropped on arrival.
        const QString value = Bookmarks::encode({"stage_01", QString::number(i), "t", 1});
        entries += (i ? "," : "")
                   + QJsonDocument(QJsonObject{{"key", Bookmarks::keyOf("stage_01", QString::number(i))}, {"value", value}})
                         .toJson(QJsonDocument::Compact);
    }
    server.route(kMerge, syncReply(entries + "]"));
    server.route(kPush, TestServer::json("{}"));
    server.route(kPull, syncReply("[]"));
    useServer(platform, server);

    QVERIFY(QCoro::waitFor(loaded().fullMerge()).complete());
    // All of them have to be stored first; otherwise the missing push further down would prove
    // nothing.
    QCOMPARE(platform.preferences().keys().filter("bookmark.").size(), 20000);
    platform.clock().advance(1000);
    for (const QString &section : changedHere)
        QVERIFY(Bookmarks::add(platform.preferences(), {"stage_03", section, "新", 2}));
    platform.clock().advance(1000);
    // What tells a pulled value from a local change has to be on disk, or a new start would take
    // all 20,000 for changes made here.
    if (restart)
        platform.restart();
    // Received bookmarks do not count as unsynced, only those added after the merge.
    QCOMPARE(SyncService::unsyncedCount(), changedHere.size());

    QVERIFY(QCoro::waitFor(loaded().sync()).complete());
    const QList<TestServer::Request> pushes = server.requestsTo(kPush);
    // With no local change there is no push at all, not one with an empty list.
    QCOMPARE(pushes.size(), changedHere.isEmpty() ? 0 : 1);
    QStringList sent;
    for (const TestServer::Request &push : pushes) {
        for (const QJsonValue &entry : bodyOf(push).value("entries").toArray())
            sent << entry["key"].toString();
    }
    QStringList expected;
    for (const QString &section : changedHere)
        expected << Bookmarks::keyOf("stage_03", section);
    sent.sort();
    // Only the sent keys need sorting; the table already lists its sections in order.
    QCOMPARE(sent, expected);
    // After a complete sync the added bookmarks count as sent too, so the next sync would not
    // repeat them.
    QCOMPARE(SyncService::unsyncedCount(), 0);
}

void TestSyncService::theFirstStartAfterLogOutSyncs()
{
    MergingServer server;
    TestPlatform platform;
    platform.preferences().setString("api_base_url", server.http.origin());
    // The server would still accept this token. That makes the single login counted below a proof
    // that logging out removed it.
    platform.secrets().values.insert("auth_token", "tok-old");
    QVERIFY(QCoro::waitFor(LocalAccount::clear()));
    // The reader enters the address again, and starts the program.
    platform.preferences().setString("api_base_url", server.http.origin());
    // A change made before there is any token again; it has to wait and go out with the first
    // merge.
    QVERIFY(Bookmarks::add(platform.preferences(), {"stage_01", "1.1", "启程", 1}));
    platform.clock().advance(1000);

    // Finding no token, the sequence logs in by itself, then merges, then pulls, each exactly
    // once. refreshLogin() is not called here, so the login cannot come from there.
    QCoro::waitFor(StartupTasks::syncSequence());
    QCOMPARE(server.http.requestsTo("/api/v1/auth/device-login").size(), 1);
    QCOMPARE(server.http.requestsTo(kMerge).size(), 1);
    QCOMPARE(server.http.requestsTo(kPull).size(), 1);
    QVERIFY(SyncService::lastSuccess());
    QCOMPARE(SyncService::unsyncedCount(), 0);
}

void TestSyncService::aPullIsStoredInOneWrite()
{
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    QByteArray entries = "[";
    // arg() replaces both places marked %1, so entry 7 is bookmark_7 with the value 7.
    for (int i = 0; i < 5000; ++i)
        entries += (i ? "," : "") + QStringLiteral(R"({"key":"bookmark_%1","value":%1})").arg(i).toUtf8();
    server.route(kPull, syncReply(entries + "]"));
    useServer(platform, server);
    SyncService &service = loaded();
    // Writes out what init() left pending, so that it is not counted with the pull.
    QVERIFY(platform.preferences().flush());
    const int writesBefore = platform.preferences().writeCount();

    QVERIFY(!QCoro::waitFor(service.sync()).failed());
    // One write for 5000 entries: saving each by itself would be slow and could leave half a reply
    // on disk if the program ended in between.
    QCOMPARE(platform.preferences().writeCount(), writesBefore + 1);
    QCOMPARE(platform.preferences().integer("bookmark_4999"), std::optional<qint64>(4999));
    QVERIFY(platform.preferences().integer(PreferenceKeys::syncLastSuccess.name));
}

void TestSyncService::whatAReplyMayBringIsBounded()
{
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    // One byte over the limit for a single value. The count in the expected warning, 1048577, puts
    // that limit at 1,048,576.
    const QByteArray huge(SyncService::kMaxValueBytes + 1, 'x');
    server.route(kPull, syncReply(R"([{"key":"bookmark_huge","value":")" + huge
                                  + R"("},{"key":"bookmark_small","value":"kept"}])"));
    useServer(platform, server);
    SyncService &service = loaded();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Dropping received bookmark_huge - 1048577 characters"));
    QVERIFY(!QCoro::waitFor(service.sync()).failed());
    // Only the oversized entry is dropped. Its neighbour in the same reply is stored, as the next
    // check shows, and the sync does not fail.
    QVERIFY(!platform.preferences().contains("bookmark_huge"));
    QCOMPARE(platform.preferences().string("bookmark_small"), std::optional<QString>("kept"));

    // A reply beyond the sync's own limit is not even read.
    server.route(kPull, syncReply(R"([{"key":"bookmark_big","value":")"
                                  + QByteArray(SyncService::kMaxReplyBytes, 'y') + R"("}])"));
    // The value alone has the size of the whole limit, so the JSON around it takes the reply over.
    // Here the entire reply is given up, in contrast to the single large value above.
    const SyncOutcome outcome = QCoro::waitFor(service.sync());
    QVERIFY(outcome.error.contains("over the limit"));
    QVERIFY(!platform.preferences().contains("bookmark_big"));
}

void TestSyncService::anExpiredTokenIsRenewedOnce_data()
{
    QTest::addColumn<QByteArray>("loginToken");
    QTest::addColumn<bool>("healed");
    QTest::newRow("a fresh token") << QByteArray("fresh") << true;
    // The login itself succeeds but yields another token the server refuses, the case in which a
    // client could go on renewing for ever.
    QTest::newRow("still refused") << QByteArray("also-expired") << false;
}

void TestSyncService::anExpiredTokenIsRenewedOnce()
{
    QFETCH(QByteArray, loginToken);
    QFETCH(bool, healed);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route("/api/v1/auth/device-login", TestServer::json(R"({"token":")" + loginToken + R"("})"));
    // Builds a handler that answers with the given body for the fresh token and with 401 for any
    // other. The body is captured by copy, because the handler is called long after this function
    // has returned.
    const auto onlyFresh = [](const QByteArray &body) {
        return [body](const TestServer::Request &request) {
            return request.headers.value("authorization") == "Bearer fresh" ? syncReply(body)
                                                                             : TestServer::json("{}", 401);
        };
    };
    server.route(kPush, onlyFresh("[]"));
    server.route(kPull, onlyFresh(R"([{"key":"bookmark_a","value":"pulled"}])"));
    useServer(platform, server, "expired");
    // Gives the sync something to push, so the old token is refused at the push already, before
    // the pull.
    platform.preferences().setString(PreferenceKeys::readMap.name, "{}");

    const SyncOutcome outcome = QCoro::waitFor(loaded().sync());
    QVERIFY(!outcome.failed());
    // One login per sync, even where push and pull are both refused: the second row must not log
    // in again for the pull.
    QCOMPARE(server.requestsTo("/api/v1/auth/device-login").size(), 1);
    // After a renewal that works, the request is repeated and the first 401 leaves no trace in the
    // outcome. If the new token is refused too, the 401 is reported, but still not as a failure.
    QCOMPARE(outcome.refusedStatus, healed ? 0 : 401);
    QCOMPARE(platform.preferences().string("bookmark_a"),
             healed ? std::optional<QString>("pulled") : std::nullopt);
    // The new token replaces the old one in both rows; whether the server then accepts it makes no
    // difference to what is stored.
    QCOMPARE(platform.secrets().values.value(SecretKeys::authToken.name), QString::fromUtf8(loginToken));
}

// No window system is needed, but the network and the coroutines need the event loop of the
// QCoreApplication that this creates.
QTEST_GUILESS_MAIN(TestSyncService)
#include "tst_sync_service.moc"
