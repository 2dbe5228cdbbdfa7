/*
 * Drives AccessService against a test platform, which stands for preferences, secret store and
 * clock, and a local HTTP server that records what it is sent. The service's functions are not
 * handed the platform, so each test creates one before its first call. Tests seed the stores
 * directly, wait for the coroutine to finish, then compare its result with the stores and the
 * recorded requests. They cover the device identity, the login that turns it into a token, and the
 * reading record, which is stored locally first and then reported.
 */
#include "memory_probe.h"
#include "services/access_service.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "test_server.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

// Lets a Reply be carried in a QVariant, which the data columns and QFETCH rely on.
Q_DECLARE_METATYPE(TestServer::Reply)

class TestAccessService : public QObject
{
    Q_OBJECT

private slots:
    void identityIsCreatedOnceAndOutlivesThePreferences();
    void overrideReplacesTheIdentityWithoutTouchingIt_data();
    void overrideReplacesTheIdentityWithoutTouchingIt();
    void unreadableOrUnstorableIdentityMeansNoLogin_data();
    void unreadableOrUnstorableIdentityMeansNoLogin();
    void apiBase_data();
    void apiBase();

    void deviceLoginSendsTheIdentityAndStoresTheToken();
    void loginOutcomes_data();
    void loginOutcomes();
    void hostileLoginRepliesKeepTheToken_data();
    void hostileLoginRepliesKeepTheToken();
    void silentServerCostsBothTimeLimitsAndKeepsTheToken();
    void cachedTokenMeansNoRequest();
    void refreshLoginReplacesTheCachedToken();

    void readingRule_data();
    void readingRule();
    void markingAgainKeepsOneEntryWithTheLaterTime();
    void recordOfAnotherTypeDoesNotBlockMarking();
    void offlineMarkSendsNothing();
    void readingReport_data();
    void readingReport();
    void unreachableServerLeavesTheMarkStored();
};

namespace {

// Login tries the device path first and the dev path when the first fails, be it by an error
// status, a lost connection, a redirect, an oversized answer or silence. A 200 ends the attempt
// even when it holds no usable token.
const QString kDeviceLogin = QStringLiteral("/api/v1/auth/device-login");
const QString kDevLogin = QStringLiteral("/api/v1/auth/dev-login");
const QString kReadReport = QStringLiteral("/api/v1/content/read");

// The token is pasted into the JSON text without escaping, so it must not contain quotes,
// backslashes or control characters.
TestServer::Reply tokenReply(const QByteArray &token)
{
    return TestServer::json(R"({"token":")" + token + R"(","expires_in":3600})");
}

} // namespace

void TestAccessService::identityIsCreatedOnceAndOutlivesThePreferences()
{
    TestPlatform platform;
    const QString first = QCoro::waitFor(AccessService::getDeviceId());
    // The pattern is a version 4 UUID in lower case without braces: the third group starts with
    // the version digit 4, the fourth with the variant digit 8, 9, a or b.
    QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                .match(first)
                .hasMatch());
    QCOMPARE(platform.secrets().values.value(SecretKeys::deviceId.name), first);
    QCOMPARE(QCoro::waitFor(AccessService::getDeviceId()), first);

    // The identity is asked for again after the restart and once more after the preferences are
    // emptied. Both answers must equal the first, because the copy that counts lies in the secret
    // store.
    platform.restart();
    QCOMPARE(QCoro::waitFor(AccessService::getDeviceId()), first);
    QVERIFY(platform.preferences().clear());
    QCOMPARE(QCoro::waitFor(AccessService::getDeviceId()), first);
    QCOMPARE(platform.secrets().writeCount, 0); // nothing new was made after the restart
}

void TestAccessService::overrideReplacesTheIdentityWithoutTouchingIt_data()
{
    QTest::addColumn<QString>("override");
    QTest::addColumn<bool>("used");
    QTest::newRow("set") << QString("salon-tablet-7") << true;
    // An override that is present but empty counts as not set, so the stored identity is used.
    QTest::newRow("empty") << QString() << false;
}

void TestAccessService::overrideReplacesTheIdentityWithoutTouchingIt()
{
    // The variable may bear this name because override is a keyword only in certain places of a
    // member function declaration.
    QFETCH(QString, override);
    QFETCH(bool, used);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kDeviceLogin, tokenReply("t"));
    // This value is no UUID, yet it is used as it stands: the shape of a stored identity does not
    // matter, only that there is one.
    platform.secrets().values.insert(SecretKeys::deviceId.name, "stored-identity");
    platform.preferences().setString(PreferenceKeys::deviceIdOverride.name, override);

    const QString expected = used ? override : QString("stored-identity");
    QCOMPARE(QCoro::waitFor(AccessService::getDeviceId()), expected);
    QVERIFY(QCoro::waitFor(AccessService::ensureToken(server.origin())));
    QCOMPARE(bodyOf(server.requestsTo(kDeviceLogin).value(0)).value("userId").toString(), expected);
    // The override is not written over the stored identity, which is there again once the override
    // is emptied.
    QCOMPARE(platform.secrets().values.value(SecretKeys::deviceId.name), QString("stored-identity"));
}

void TestAccessService::unreadableOrUnstorableIdentityMeansNoLogin_data()
{
    QTest::addColumn<bool>("failReads");  // failed, locked or out of time
    QTest::addColumn<bool>("failWrites");
    QTest::newRow("a new identity cannot be stored") << false << true;
    QTest::newRow("the store does not answer") << true << false;
}

void TestAccessService::unreadableOrUnstorableIdentityMeansNoLogin()
{
    QFETCH(bool, failReads);
    QFETCH(bool, failWrites);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kDeviceLogin, tokenReply("t"));
    // The row with failing writes starts with an empty store, so the service has to make an
    // identity and then cannot keep it. The row with failing reads starts with an identity that is
    // present but out of reach.
    const bool hasIdentity = !failWrites;  // a store that cannot be read may still hold one
    if (hasIdentity)
        platform.secrets().values.insert(SecretKeys::deviceId.name, "the-real-identity");
    platform.secrets().failReads = failReads;
    platform.secrets().failWrites = failWrites;

    // An identity that was not stored would be a different one after the next start, so the caller
    // gets an empty string instead of a passing value.
    QCOMPARE(QCoro::waitFor(AccessService::getDeviceId()), QString());
    QCOMPARE(QCoro::waitFor(AccessService::ensureToken(server.origin())), std::nullopt);
    // Without an identity the login stops before the network: neither path is tried, although the
    // server would have answered with a token.
    QVERIFY(server.requests().isEmpty());
    if (hasIdentity) {
        // Never replaced by a fresh one while the store is not answering.
        QCOMPARE(platform.secrets().writeCount, 0);
        QCOMPARE(platform.secrets().values.value(SecretKeys::deviceId.name), QString("the-real-identity"));
    }
}

void TestAccessService::apiBase_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("base");
    QTest::newRow("never stored") << QVariant() << QString(SOLVANE_DEFAULT_API_BASE);
    // An empty address is a choice and differs from a missing one: the missing key falls back to
    // the built-in default, the empty text switches the network off.
    QTest::newRow("stored empty: offline") << QVariant(QString("")) << QString();
    QTest::newRow("stored as is") << QVariant(QString("https://salon.example.org/")) << QString("https://salon.example.org/");
    // A value of the wrong type does not fall back to the default either. It gives an empty
    // address, so nothing is sent.
    QTest::newRow("not text: offline") << QVariant(qint64(443)) << QString();
}

void TestAccessService::apiBase()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, base);
    TestPlatform platform;
    // An invalid QVariant stands for a key that was never written, so the store is left untouched
    // in that row.
    if (stored.isValid())
        QVERIFY(platform.preferences().setValue(PreferenceKeys::apiBaseUrl.name, stored));
    QCOMPARE(QCoro::waitFor(AccessService::getApiBase()), base);
    // An unconfigured build must not send anything to a host someone else owns.
    QVERIFY(QString(SOLVANE_DEFAULT_API_BASE).startsWith("https://"));
}

void TestAccessService::deviceLoginSendsTheIdentityAndStoresTheToken()
{
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kDeviceLogin, tokenReply("tok-1"));
    // The second path would answer too, so a needless call to it would show in the request count
    // below rather than pass as a failed login.
    server.route(kDevLogin, tokenReply("unused"));

    QCOMPARE(QCoro::waitFor(AccessService::ensureToken(server.origin())), QString("tok-1"));
    QCOMPARE(platform.secrets().values.value(SecretKeys::authToken.name), QString("tok-1"));

    QCOMPARE(server.requests().size(), 1);
    const TestServer::Request request = server.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, kDeviceLogin);
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
    QVERIFY(!request.headers.contains("authorization"));
    // No identity was seeded, so the login itself had to create and store one before it could send
    // the request.
    const QString id = platform.secrets().values.value(SecretKeys::deviceId.name);
    // Comparing the whole object also catches any extra field sent along with the identity.
    QCOMPARE(bodyOf(request), (QJsonObject{{"userId", id}, {"deviceId", id}}));
}

void TestAccessService::loginOutcomes_data()
{
    QTest::addColumn<TestServer::Reply>("first");
    QTest::addColumn<TestServer::Reply>("second");
    QTest::addColumn<QString>("cached");
    QTest::addColumn<std::optional<QString>>("result");
    QTest::addColumn<bool>("secondTried");

    // Written out with its full type, as are the values in the rows, because the type streamed
    // into a column must match the declared one exactly.
    const auto none = std::optional<QString>();
    const TestServer::Reply notFound = TestServer::json("{}", 404);
    const TestServer::Reply failed = TestServer::json(R"({"error":"down"})", 500);
    TestServer::Reply dropped;
    dropped.dropConnection = true;

    QTest::newRow("404, then 200 on the second path")
        << notFound << tokenReply("second") << QString() << std::optional<QString>("second") << true;
    // The first path answered with success, so the second is left alone even though it would have
    // given a token.
    QTest::newRow("200 without token, nothing cached")
        << TestServer::json(R"({"user":"x"})") << tokenReply("unused") << QString() << none << false;
    QTest::newRow("200 without token keeps the cached one")
        << TestServer::json(R"({"user":"x"})") << tokenReply("unused") << QString("old")
        << std::optional<QString>("old") << false;
    QTest::newRow("reply not JSON")
        << TestServer::json("<html>ok</html>") << tokenReply("unused") << QString("old")
        << std::optional<QString>("old") << false;
    // The number is not turned into the text "42"; it counts as no token.
    QTest::newRow("token not a string")
        << TestServer::json(R"({"token":42})") << tokenReply("unused") << QString() << none << false;
    QTest::newRow("empty token keeps the cached one")
        << TestServer::json(R"({"token":""})") << tokenReply("unused") << QString("old")
        << std::optional<QString>("old") << false;
    // The raw literal keeps the backslashes, so the JSON parser turns them into a real CR and LF.
    // Put into an Authorization header, such a token would start a header line of its own, so it
    // is refused and the cached one stays.
    QTest::newRow("token that would break the header")
        << TestServer::json(R"({"token":"a\r\nX-Evil: 1"})") << tokenReply("unused") << QString("old")
        << std::optional<QString>("old") << false;
    QTest::newRow("both paths refuse") << failed << failed << QString("old") << std::optional<QString>("old") << true;
    QTest::newRow("both connections dropped") << dropped << dropped << QString() << none << true;
}

void TestAccessService::loginOutcomes()
{
    QFETCH(TestServer::Reply, first);
    QFETCH(TestServer::Reply, second);
    QFETCH(QString, cached);
    QFETCH(std::optional<QString>, result);
    QFETCH(bool, secondTried);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kDeviceLogin, first);
    server.route(kDevLogin, second);
    if (!cached.isEmpty())
        platform.secrets().values.insert(SecretKeys::authToken.name, cached);

    // The second argument asks for a login even when a token is cached. Without it the rows that
    // seed "old" would return at once and test nothing.
    QCOMPARE(QCoro::waitFor(AccessService::ensureToken(server.origin(), true)), result);
    // Qt itself resends once a request whose connection closed unanswered.
    QVERIFY(!server.requestsTo(kDeviceLogin).isEmpty());
    // Tests whether the path was asked at all, not how often, because the resend mentioned above
    // would spoil an exact count in the row with dropped connections.
    QCOMPARE(server.requestsTo(kDevLogin).isEmpty(), !secondTried);
    // A failed login never deletes the token.
    QCOMPARE(platform.secrets().values.value(SecretKeys::authToken.name), result.value_or(QString()));
}

void TestAccessService::hostileLoginRepliesKeepTheToken_data()
{
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::newRow("endless answer") << TestServer::endless(tokenReply("t"));
    // 1536 MiB is 1.5 GiB, about fifteen times the growth in memory that the test allows, so
    // reading the answer to its end would fail the check.
    QTest::newRow("1.5 GB answer") << TestServer::endless(tokenReply("t"), 1536 * MemoryWatch::kMiB);
    // The address of the second server is known only once it runs, so the row holds a placeholder
    // that the test replaces.
    QTest::newRow("307 to another host") << TestServer::redirect("<elsewhere>", 307);
}

void TestAccessService::hostileLoginRepliesKeepTheToken()
{
    QFETCH(TestServer::Reply, reply);
    TestPlatform platform;
    TestServer server, elsewhere;
    QVERIFY(server.start() && elsewhere.start());
    elsewhere.route("/steal", tokenReply("stolen"));
    // A 307 keeps method and body, so following it would post the device identity to the other
    // server and bring back the token "stolen". In a row without the placeholder the replacement
    // changes nothing.
    reply.redirectTo.replace("<elsewhere>", elsewhere.origin() + "/steal");
    server.route(kDeviceLogin, reply);
    server.route(kDevLogin, reply);
    platform.secrets().values.insert(SecretKeys::authToken.name, "old");
    // Created after the servers are set up and right before the login, so that the growth it
    // reports belongs to the login.
    const MemoryWatch memory;

    QCOMPARE(QCoro::waitFor(AccessService::ensureToken(server.origin(), true)), QString("old"));
    // The refused answer on the first path leads on to the second, which gives the same reply and
    // is asked once.
    QCOMPARE(server.requestsTo(kDevLogin).size(), 1);
    // The device id logs in on its own: it never reaches another host.
    QVERIFY(elsewhere.requests().isEmpty());
    QCOMPARE(platform.secrets().values.value(SecretKeys::authToken.name), QString("old"));
    QVERIFY2(memory.peakGrowthBytes() < 100 * MemoryWatch::kMiB, qPrintable(memory.describe()));
}

void TestAccessService::silentServerCostsBothTimeLimitsAndKeepsTheToken()
{
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    TestServer::Reply silent;
    // The connection is accepted and then left without an answer, so each path ends only when the
    // client gives up. The test therefore lasts as long as both waits together.
    silent.neverAnswer = true;
    server.route(kDeviceLogin, silent);
    server.route(kDevLogin, silent);
    platform.secrets().values.insert(SecretKeys::authToken.name, "old");

    QCOMPARE(QCoro::waitFor(AccessService::ensureToken(server.origin(), true)), QString("old"));
    // One request on each path: running out of time moves the login on and does not repeat the
    // same path.
    QCOMPARE(server.requestsTo(kDeviceLogin).size(), 1);
    QCOMPARE(server.requestsTo(kDevLogin).size(), 1);
    QCOMPARE(platform.secrets().values.value(SecretKeys::authToken.name), QString("old"));
}

void TestAccessService::cachedTokenMeansNoRequest()
{
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kDeviceLogin, tokenReply("new"));
    // The route would hand out "new", so a needless login would show both in the returned token
    // and in the list of requests.
    platform.secrets().values.insert(SecretKeys::authToken.name, "cached");
    QCOMPARE(QCoro::waitFor(AccessService::ensureToken(server.origin())), QString("cached"));
    QVERIFY(server.requests().isEmpty());
}

void TestAccessService::refreshLoginReplacesTheCachedToken()
{
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    server.route(kDeviceLogin, tokenReply("new"));
    platform.secrets().values.insert(SecretKeys::authToken.name, "cached");
    // refreshLogin takes no address and reads it from the platform, unlike ensureToken, which is
    // given the origin.
    platform.setServerAddress(server.origin());

    QCoro::waitFor(AccessService::refreshLogin());
    QCOMPARE(platform.secrets().values.value(SecretKeys::authToken.name), QString("new"));

    // Offline: no login at all, not even an identity is made.
    TestPlatform offline;
    // From here on the service works with the newer platform, which has no server address and an
    // empty secret store.
    offline.clearServerAddress();
    QCoro::waitFor(AccessService::refreshLogin());
    QCOMPARE(offline.secrets().writeCount, 0);
    // The one request is the refresh above. A second would mean that the offline call had logged
    // in after all.
    QCOMPARE(server.requests().size(), 1);
}

void TestAccessService::readingRule_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<ReadingRecord>("record");

    QTest::newRow("missing") << QVariant() << ReadingRecord();
    QTest::newRow("two marks")
        << QVariant(R"({"stage_01.1.1":1772589600000,"stage_01.1.2":1772589700123})")
        << ReadingRecord{{"stage_01.1.1", 1772589600000}, {"stage_01.1.2", 1772589700123}};
    // Fractions are cut off towards zero: 1772589600000.9 becomes 1772589600000, and -3.7 becomes
    // -3, not -4.
    QTest::newRow("real numbers truncated")
        << QVariant(R"({"stage_02.2.1":1772589600000.9,"stage_02.2.2":-3.7})")
        << ReadingRecord{{"stage_02.2.1", 1772589600000}, {"stage_02.2.2", -3}};
    QTest::newRow("array") << QVariant(R"([{"stage_01.1.1":1}])") << ReadingRecord();
    QTest::newRow("not JSON") << QVariant("stage_01.1.1=1") << ReadingRecord();
    // One unfit member voids the whole record: the valid time of "stage_01.1.1" is dropped with
    // it.
    QTest::newRow("a member is text") << QVariant(R"({"stage_01.1.1":1,"stage_01.1.2":"2"})") << ReadingRecord();
    QTest::newRow("a member is null") << QVariant(R"({"stage_01.1.1":null})") << ReadingRecord();
    // A signed 64-bit integer ends near 9.2e18, so 1e300 has no valid conversion and is treated
    // like a member of the wrong type.
    QTest::newRow("a time beyond 64 bits") << QVariant(R"({"stage_01.1.1":1e300})") << ReadingRecord();
    QTest::newRow("stored as an integer") << QVariant(qint64(5)) << ReadingRecord();
    QTest::newRow("stored as a boolean") << QVariant(true) << ReadingRecord();
}

void TestAccessService::readingRule()
{
    QFETCH(QVariant, stored);
    QFETCH(ReadingRecord, record);
    TestPlatform platform;
    if (stored.isValid())
        QVERIFY(platform.preferences().setValue(PreferenceKeys::readMap.name, stored));
    QCOMPARE(QCoro::waitFor(AccessService::localSnapshot()), record);
}

void TestAccessService::markingAgainKeepsOneEntryWithTheLaterTime()
{
    TestPlatform platform;
    platform.clearServerAddress();
    // An older entry is there from the start, to show that marking adds to the record and does not
    // replace it.
    platform.preferences().setString(PreferenceKeys::readMap.name, R"({"stage_01.1.1":1000})");

    QVERIFY(QCoro::waitFor(AccessService::markRead("stage_03", "3.1")));
    // Moves the clock between the two marks of the same section. Otherwise both would carry the
    // same time and the test could not tell which one was kept.
    platform.clock().advance(90'000);
    QVERIFY(QCoro::waitFor(AccessService::markRead("stage_03", "3.1")));
    QVERIFY(QCoro::waitFor(AccessService::markRead("stage_03", "驻足")));

    const qint64 now = platform.clock().now().toMSecsSinceEpoch();
    // The key joins stage and section with a dot: "stage_03" and "3.1" give "stage_03.3.1". The
    // section may be any text, as "驻足" shows.
    const ReadingRecord expected{{"stage_01.1.1", 1000}, {"stage_03.3.1", now}, {"stage_03.驻足", now}};
    QCOMPARE(QCoro::waitFor(AccessService::localSnapshot()), expected);
    // Stored as one JSON object text with integer times.
    const QJsonObject stored =
        QJsonDocument::fromJson(platform.preferences().string(PreferenceKeys::readMap.name).value_or("").toUtf8()).object();
    // Qt gives LongLong for a JSON number held as an integer and Double for one held as a real, so
    // this tells the two apart where comparing the values would not.
    QCOMPARE(stored.value("stage_03.3.1").toVariant().typeId(), QMetaType::LongLong);
    // Three entries: the seeded one, "3.1" once although it was marked twice, and "驻足".
    QCOMPARE(stored.size(), 3);
}

void TestAccessService::recordOfAnotherTypeDoesNotBlockMarking()
{
    TestPlatform platform;
    platform.clearServerAddress();
    // An integer under this key reads as an empty record, so the mark starts a new one and the 7
    // is overwritten.
    platform.preferences().setInteger(PreferenceKeys::readMap.name, 7);
    QVERIFY(QCoro::waitFor(AccessService::markRead("stage_02", "2.4")));
    QCOMPARE(QCoro::waitFor(AccessService::localSnapshot()),
             (ReadingRecord{{"stage_02.2.4", platform.clock().now().toMSecsSinceEpoch()}}));
}

void TestAccessService::offlineMarkSendsNothing()
{
    TestPlatform platform;
    platform.clearServerAddress();
    QVERIFY(QCoro::waitFor(AccessService::markRead("stage_01", "1.1")));
    QVERIFY(QCoro::waitFor(AccessService::localSnapshot()).contains("stage_01.1.1"));
    // Neither a login nor an identity: nothing that would precede a request happened.
    QCOMPARE(platform.secrets().writeCount, 0);
    QVERIFY(platform.secrets().values.isEmpty());
}

void TestAccessService::readingReport_data()
{
    QTest::addColumn<QString>("token");
    QTest::newRow("with a token") << QString("tok-9");
    QTest::newRow("without a token") << QString();
}

void TestAccessService::readingReport()
{
    QFETCH(QString, token);
    TestPlatform platform;
    TestServer server;
    QVERIFY(server.start());
    platform.setServerAddress(server.origin());
    if (!token.isEmpty())
        platform.secrets().values.insert(SecretKeys::authToken.name, token);
    // Starts as false, so the check below also fails if the report does not arrive.
    bool markedBeforeReport = false;
    server.route(kReadReport, [&](const TestServer::Request &) {
        // Runs while the report is being answered and looks into the preferences at that moment,
        // which proves the order: the mark is stored first, then reported.
        markedBeforeReport = platform.preferences().string(PreferenceKeys::readMap.name).value_or("").contains("stage_05.5.2");
        return TestServer::json("{}", 500); // the answer does not matter
    });

    // The result tells whether the mark was stored; the status 500 of the report does not turn it
    // into a failure.
    QVERIFY(QCoro::waitFor(AccessService::markRead("stage_05", "5.2")));
    QVERIFY(markedBeforeReport);
    const QList<TestServer::Request> reports = server.requestsTo(kReadReport);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().method, QByteArray("POST"));
    QCOMPARE(reports.first().headers.value("content-type"), QByteArray("application/json"));
    // Stage and section travel as separate fields, not as the joined key of the local record, and
    // the time is not sent.
    QCOMPARE(bodyOf(reports.first()), (QJsonObject{{"stage", "stage_05"}, {"section", "5.2"}}));
    if (token.isEmpty()) {
        QVERIFY(!reports.first().headers.contains("authorization"));
        // Neither login path has a route in this test, so no token is gained, and the report still
        // goes out, just without the header.
        QCOMPARE(server.requestsTo(kDevLogin).size(), 1); // the login was tried first
    } else {
        QCOMPARE(reports.first().headers.value("authorization"), "Bearer " + token.toUtf8());
        // A stored token is used as it is: the report is the sole request, with no login before
        // it.
        QCOMPARE(server.requests().size(), 1);
    }
}

void TestAccessService::unreachableServerLeavesTheMarkStored()
{
    TestPlatform platform;
    QString closedOrigin;
    {
        // The server lives just long enough to give out an address. Its origin is copied before
        // the block ends, and after that nothing answers there.
        TestServer gone;
        QVERIFY(gone.start());
        closedOrigin = gone.origin();
    }
    platform.setServerAddress(closedOrigin);
    platform.secrets().values.insert(SecretKeys::authToken.name, "old");

    // The mark succeeds although the report cannot be delivered, so reading offline or with the
    // server down loses nothing locally.
    QVERIFY(QCoro::waitFor(AccessService::markRead("stage_04", "4.3")));
    QVERIFY(QCoro::waitFor(AccessService::localSnapshot()).contains("stage_04.4.3"));
    // A refresh that reaches no server must leave the token alone, since a later request may still
    // need it.
    QCoro::waitFor(AccessService::refreshLogin());
    QCOMPARE(platform.secrets().values.value(SecretKeys::authToken.name), QString("old"));
}

// Creates a QCoreApplication without a GUI; the network and the waiting for coroutines need its
// event loop.
QTEST_GUILESS_MAIN(TestAccessService)
#include "tst_access_service.moc"
