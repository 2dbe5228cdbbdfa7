/*
 * Exercises the update check against a local HTTP server and a substitute platform, looking at
 * what it returns, what it sends and what it leaves in the preferences. init() builds a new
 * platform and server before each data row, so rows share no state. A network test routes a canned
 * reply under kCheckPath, runs check(), then compares the resulting UpdateInfo, the recorded
 * requests or the stored values. URL resolution, the due rule and the preference accessors are
 * called directly, without a request. Reply, address and clock must be set up before the call,
 * because the check reads them while it runs.
 */
#include "memory_probe.h"
#include "platform/http.h"
#include "services/storage_keys.h"
#include "services/update_reply.h"
#include "services/update_service.h"
#include "test_platform.h"
#include "test_server.h"

#include <QCoro/QCoroTask>
#include <QStringEncoder>
#include <QTest>

// QTest carries column values in QVariant, so the types used in addColumn() and QFETCH() are
// registered as metatypes here.
Q_DECLARE_METATYPE(TestServer::Reply)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // QTest pairs a slot with the one of the same name plus "_data" and runs it once per row, so
    // the two must be renamed together.
    void offlineAndNotDueAskNothing_data();
    void offlineAndNotDueAskNothing();
    void requestIsPlainConcatenation();
    void failuresYieldNoUpdate_data();
    void failuresYieldNoUpdate();
    void timeOutYieldsNoUpdate();
    void hostileRepliesYieldNoUpdate_data();
    void hostileRepliesYieldNoUpdate();
    void numbersOutOfRangeAreDropped_data();
    void numbersOutOfRangeAreDropped();
    void offerIsReadWhole();
    void replyWithoutLatestOffersDefaults();
    void downloadUrlIsResolvedAgainstTheServer_data();
    void downloadUrlIsResolvedAgainstTheServer();
    void serverMove_data();
    void serverMove();
    void bodyIsDecodedByItsCharset_data();
    void bodyIsDecodedByItsCharset();

    void absoluteUrl_data();
    void absoluteUrl();
    void dueByFrequency_data();
    void dueByFrequency();
    void preferencesHaveDefaults();

private:
    UpdateInfo check(bool force = false);
    // Reads the platform's clock, not the system's. Tests compare lastCheck() with nowMs() to the
    // millisecond, which holds only while this clock stands still between the check and the
    // comparison.
    qint64 nowMs() { return m_platform->clock().now().toMSecsSinceEpoch(); }
    std::optional<qint64> lastCheck() { return m_platform->preferences().integer(PreferenceKeys::updateLastCheck.name); }

    // Declared before m_server so that implicit destruction, like cleanup(), takes the server down
    // first.
    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<TestServer> m_server;
};

namespace {

const QString kCheckPath = QStringLiteral("/api/v1/update/check");

// Splices latest in as raw JSON, so callers pass a complete JSON value: offer("[]") gives a list,
// and a text needs its own quotes, as in offer(R"("1.9.0")").
TestServer::Reply offer(const QByteArray &latest)
{
    return TestServer::json(R"({"update_available":true,"force":false,"latest":)" + latest + "}");
}

} // namespace

// Leaves a state in which an unforced check() does send a request: an address is set and the
// frequency is "immediate", which is due whatever the stored last check says. Tests that need
// another state override it afterwards.
void TestUpdateCheck::init()
{
    m_platform = std::make_unique<TestPlatform>();
    m_server = std::make_unique<TestServer>();
    // The server has to be running before origin() is read for the platform's address.
    QVERIFY(m_server->start());
    m_platform->setServerAddress(m_server->origin());
    m_platform->secrets().values.insert(SecretKeys::deviceId.name, "dev-1");
    m_platform->preferences().setString(PreferenceKeys::updateFrequency.name, "immediate");
}

void TestUpdateCheck::cleanup()
{
    m_server.reset();
    m_platform.reset();
}

// Blocks until the coroutine has finished, running an event loop meanwhile so that the network
// replies and timers of this thread are still handled.
UpdateInfo TestUpdateCheck::check(bool force)
{
    return QCoro::waitFor(UpdateService::checkForUpdate(force));
}

void TestUpdateCheck::offlineAndNotDueAskNothing_data()
{
    QTest::addColumn<QString>("base");       // "<server>" for the test server
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<qint64>("ageMs");       // of the stored last check
    QTest::addColumn<bool>("force");
    QTest::newRow("offline") << "" << "immediate" << UpdateService::kDayMs * 30 << false;
    // Forcing overrides the frequency but not a missing server address, so the result is the same
    // as in the row before.
    QTest::newRow("offline, forced") << "" << "immediate" << UpdateService::kDayMs * 30 << true;
    // The cast is needed because QTest insists on the exact column type; a bare 3'600'000 would be
    // streamed as int into a qint64 column.
    QTest::newRow("daily, checked an hour ago") << "<server>" << "daily" << qint64(3'600'000) << false;
    QTest::newRow("manual") << "<server>" << "manual" << UpdateService::kDayMs * 30 << false;
}

void TestUpdateCheck::offlineAndNotDueAskNothing()
{
    QFETCH(QString, base);
    QFETCH(QString, frequency);
    QFETCH(qint64, ageMs);
    QFETCH(bool, force);
    // The server would offer an update if asked, so none() below can't come from an unsuitable
    // reply.
    m_server->route(kCheckPath, offer("{}"));
    m_platform->setServerAddress(base == "<server>" ? m_server->origin() : base);
    m_platform->preferences().setString(PreferenceKeys::updateFrequency.name, frequency);
    const qint64 stored = nowMs() - ageMs;
    m_platform->preferences().setInteger(PreferenceKeys::updateLastCheck.name, stored);

    QCOMPARE(check(force), UpdateInfo::none());
    QVERIFY(m_server->requests().isEmpty());
    // A check that was skipped must not move the stamp; otherwise repeated skipped calls would
    // keep pushing the next due time back.
    QCOMPARE(lastCheck(), stored);
}

void TestUpdateCheck::requestIsPlainConcatenation()
{
    m_server->route(kCheckPath, TestServer::json(R"({"update_available":false})"));

    QCOMPARE(check(), UpdateInfo::none());
    QCOMPARE(m_server->requests().size(), 1);
    const TestServer::Request request = m_server->requests().constFirst();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, kCheckPath);
    // Compares the whole query string, so the order of the parameters counts as well as their
    // values. The device id is the one init() put among the secrets.
    QCOMPARE(request.query, QString("platform=linux&version_code=18&device_id=dev-1"));
    QVERIFY(!request.headers.contains("authorization"));
    QCOMPARE(lastCheck(), nowMs());
}

void TestUpdateCheck::failuresYieldNoUpdate_data()
{
    QTest::addColumn<TestServer::Reply>("reply");
    // The body alone would count as an offer, so this row shows that the status code decides.
    QTest::newRow("404") << TestServer::json(R"({"update_available":true})", 404);
    TestServer::Reply dropped;
    dropped.dropConnection = true;
    QTest::newRow("connection dropped") << dropped;
    QTest::newRow("not JSON") << TestServer::json("<html>update</html>");
    QTest::newRow("JSON list") << TestServer::json(R"([{"update_available":true}])");
    QTest::newRow("update_available as text") << TestServer::json(R"({"update_available":"true"})");
    QTest::newRow("update_available false")
        << TestServer::json(R"({"update_available":false,"latest":{"version_name":"1.9.0"}})");
    // A wrong type in this member voids the whole reply, whereas null counts as absent and leaves
    // the offer standing, see replyWithoutLatestOffersDefaults().
    QTest::newRow("server_api_base a number")
        << TestServer::json(R"({"update_available":true,"server_api_base":5})");
    QTest::newRow("latest a list") << offer("[]");
    QTest::newRow("latest a text") << offer(R"("1.9.0")");
    QTest::newRow("version_code as text") << offer(R"({"version_code":"19"})");
    // A real number is a type error and voids the offer. An integer outside the range costs only
    // its own field, see numbersOutOfRangeAreDropped().
    QTest::newRow("version_code a real") << offer(R"({"version_code":19.5})");
    QTest::newRow("size_bytes as text") << offer(R"({"size_bytes":"100"})");
    QTest::newRow("version_name a number") << offer(R"({"version_name":1.9})");
    QTest::newRow("download_url an object") << offer(R"({"download_url":{}})");
    QTest::newRow("release_notes a list") << offer(R"({"release_notes":["a"]})");
    QTest::newRow("sha256 a boolean") << offer(R"({"sha256":true})");
    QTest::newRow("signature a number") << offer(R"({"signature":7})");
}

void TestUpdateCheck::failuresYieldNoUpdate()
{
    QFETCH(TestServer::Reply, reply);
    m_server->route(kCheckPath, reply);
    // Starts from a stamp of 0 so that the comparison with nowMs() below proves that the failed
    // attempt rewrote it.
    m_platform->preferences().setInteger(PreferenceKeys::updateLastCheck.name, 0);

    QCOMPARE(check(), UpdateInfo::none());
    // Asks for at least one request rather than exactly one, so a repeated request after a dropped
    // connection would still pass.
    QVERIFY(!m_server->requestsTo(kCheckPath).isEmpty());
    // The attempt counts as the last check, whatever became of it.
    QCOMPARE(lastCheck(), nowMs());
    // A failed check leaves the stored server address as init() set it, including for the reply
    // whose server_api_base is a number.
    QCOMPARE(m_platform->preferences().string(PreferenceKeys::apiBaseUrl.name), m_server->origin());
}

void TestUpdateCheck::timeOutYieldsNoUpdate()
{
    TestServer::Reply silent;
    silent.neverAnswer = true;
    m_server->route(kCheckPath, silent);
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(check(), UpdateInfo::none());
    // elapsed() counts real milliseconds, so the limit must be in milliseconds too. The tenth
    // taken off leaves room for a timer that fires early: a limit of 10000 would require at least
    // 9000. There is no upper bound here.
    QVERIFY(elapsed.elapsed() >= UpdateService::kCheckLimit.count() * 9 / 10);
    QCOMPARE(lastCheck(), nowMs());
}

void TestUpdateCheck::hostileRepliesYieldNoUpdate_data()
{
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::newRow("endless answer") << TestServer::endless(offer("{}"));
    QTest::newRow("1.5 GB answer") << TestServer::endless(offer("{}"), 1536 * MemoryWatch::kMiB);
    // The second server gets its address only when the test body starts it, so the row holds a
    // placeholder that is replaced there.
    QTest::newRow("redirect to another host") << TestServer::redirect("<elsewhere>", 307);
}

void TestUpdateCheck::hostileRepliesYieldNoUpdate()
{
    QFETCH(TestServer::Reply, reply);
    TestServer elsewhere;
    QVERIFY(elsewhere.start());
    // This server answers with a valid offer, so following the redirect would show up twice: as an
    // available update and as a recorded request.
    elsewhere.route(kCheckPath, offer("{}"));
    // Changes the fetched copy of the row. Replies without the placeholder pass through unchanged.
    reply.redirectTo.replace("<elsewhere>", elsewhere.origin() + kCheckPath);
    m_server->route(kCheckPath, reply);
    // Created after both servers are set up and just before the call, so it is in place for the
    // whole check.
    const MemoryWatch memory;

    QCOMPARE(check(), UpdateInfo::none());
    // The device id in the query goes nowhere else.
    QVERIFY(elsewhere.requests().isEmpty());
    // The bound lies far below the 1.5 GB that one row offers, so reading a body completely before
    // rejecting it would fail here.
    QVERIFY2(memory.peakGrowthBytes() < 100 * MemoryWatch::kMiB, qPrintable(memory.describe()));
}

void TestUpdateCheck::numbersOutOfRangeAreDropped_data()
{
    QTest::addColumn<QByteArray>("latest");
    QTest::addColumn<std::optional<qint64>>("versionCode");
    QTest::addColumn<std::optional<qint64>>("sizeBytes");
    using Number = std::optional<qint64>;
    QTest::newRow("in range") << QByteArray(R"({"version_code":19,"size_bytes":1})") << Number(19) << Number(1);
    QTest::newRow("negative version") << QByteArray(R"({"version_code":-1,"size_bytes":100})")
                                      << Number() << Number(100);
    // 4294967296 is 2^32, one more than the largest unsigned 32-bit value. It would become 0 if it
    // were cut to 32 bits, so the field has to be dropped instead.
    QTest::newRow("version beyond 32 bits") << QByteArray(R"({"version_code":4294967296})") << Number() << Number();
    // Size 0 is dropped while size 1 in the first row is kept, so the smallest accepted size is 1.
    // The version code next to it survives.
    QTest::newRow("empty archive") << QByteArray(R"({"version_code":19,"size_bytes":0})") << Number(19) << Number();
    QTest::newRow("negative size") << QByteArray(R"({"size_bytes":-137})") << Number() << Number();
    // 9223372036854775807 is 2^63 - 1 and still fits a qint64, so the accepted sizes end somewhere
    // below the limit of the type.
    QTest::newRow("size near the 64-bit end") << QByteArray(R"({"size_bytes":9223372036854775807})")
                                              << Number() << Number();
}

void TestUpdateCheck::numbersOutOfRangeAreDropped()
{
    QFETCH(QByteArray, latest);
    QFETCH(std::optional<qint64>, versionCode);
    QFETCH(std::optional<qint64>, sizeBytes);
    m_server->route(kCheckPath, offer(latest));
    const UpdateInfo info = check();
    // The offer stays available although a number was dropped; only that field becomes empty.
    QVERIFY(info.available);
    QCOMPARE(info.versionCode, versionCode);
    QCOMPARE(info.sizeBytes, sizeBytes);
}

void TestUpdateCheck::offerIsReadWhole()
{
    // In this raw string "\n" reaches the JSON parser as an escape, while in the expected notes
    // below the C++ compiler turns it into a newline; both end up as the same text. The "channel"
    // member has no counterpart in the expected result and must not disturb the reading.
    m_server->route(kCheckPath, TestServer::json(R"({
        "update_available": true, "force": true, "server_api_base": "",
        "latest": {"version_name": "1.9.0", "version_code": 19,
                   "download_url": "/releases/solvane-1.9.0.zip",
                   "release_notes": "修正\n两处", "size_bytes": 123456,
                   "sha256": "ABCDEF", "signature": "c2lnbmVk", "channel": "stable"}})"));
    UpdateInfo expected;
    expected.available = true;
    expected.force = true;
    expected.versionName = "1.9.0";
    expected.versionCode = 19;
    expected.downloadUrl = m_server->origin() + "/releases/solvane-1.9.0.zip";
    expected.releaseNotes = "修正\n两处";
    expected.sizeBytes = 123456;
    expected.serverApiBase = "";
    expected.sha256 = "ABCDEF";
    expected.signature = "c2lnbmVk";
    // Compares the complete structure at once, so a field that is lost or altered fails the test,
    // such as a checksum changed to lower case.
    QCOMPARE(check(), expected);
}

void TestUpdateCheck::replyWithoutLatestOffersDefaults()
{
    // Only the boolean true forces; null members count as absent.
    m_server->route(kCheckPath, TestServer::json(
        R"({"update_available":true,"force":"true","server_api_base":null})"));
    UpdateInfo expected;
    expected.available = true;
    QCOMPARE(check(), expected);

    // The second check runs right after the first only because the frequency is "immediate"; with
    // "daily" the stamp left by the first would suppress it. The expected value is reused, as null
    // members must give the same result as no "latest" at all.
    m_server->route(kCheckPath, offer(R"({"version_name":null,"sha256":null})"));
    QCOMPARE(check(), expected);
}

void TestUpdateCheck::downloadUrlIsResolvedAgainstTheServer_data()
{
    // Holds only the members that follow "update_available"; the test body adds the opening part
    // and the closing brace.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("expected");   // "<server>" stands for the test server's origin
    QTest::newRow("relative") << QByteArray(R"("latest":{"download_url":"dl/a.zip"})")
                              << "<server>/dl/a.zip";
    // Surrounding blanks and the escaped newline are trimmed before the address is recognised as
    // absolute.
    QTest::newRow("absolute with spaces")
        << QByteArray(R"("latest":{"download_url":"  https://cdn.example/a.zip \n"})")
        << "https://cdn.example/a.zip";
    QTest::newRow("against the moved server")
        << QByteArray(R"("server_api_base":"https://new.example//","latest":{"download_url":"dl/a.zip"})")
        << "https://new.example/dl/a.zip";
}

void TestUpdateCheck::downloadUrlIsResolvedAgainstTheServer()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, expected);
    m_server->route(kCheckPath, TestServer::json(R"({"update_available":true,)" + reply + "}"));
    QCOMPARE(check().downloadUrl, expected.replace("<server>", m_server->origin()));
}

void TestUpdateCheck::serverMove_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("stored");     // "<server>": unchanged
    QTest::addColumn<bool>("available");
    // The move is stored even though there is no update to offer.
    QTest::newRow("moved, no update")
        << QByteArray(R"({"update_available":false,"server_api_base":"https://new.example"})")
        << "https://new.example" << false;
    QTest::newRow("moved with an update")
        << QByteArray(R"({"update_available":true,"server_api_base":"https://new.example"})")
        << "https://new.example" << true;
    // The list under "latest" voids the offer, but the new address is kept: a move doesn't depend
    // on the rest of the reply being usable.
    QTest::newRow("moved, then a broken offer")
        << QByteArray(R"({"update_available":true,"server_api_base":"https://new.example","latest":[]})")
        << "https://new.example" << false;
    QTest::newRow("empty") << QByteArray(R"({"update_available":false,"server_api_base":""})")
                           << "<server>" << false;
    // An address with another scheme than the web's is not stored, and the old server stays in
    // use.
    QTest::newRow("not a web address")
        << QByteArray(R"({"update_available":false,"server_api_base":"file:///etc"})") << "<server>" << false;
    // Here "update_available" is true, yet the result is no update, because the wrong type voids
    // the reply as a whole.
    QTest::newRow("not text") << QByteArray(R"({"update_available":true,"server_api_base":["x"]})")
                              << "<server>" << false;
}

void TestUpdateCheck::serverMove()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, stored);
    QFETCH(bool, available);
    m_server->route(kCheckPath, TestServer::json(reply));
    QCOMPARE(check().available, available);
    QCOMPARE(m_platform->preferences().string(PreferenceKeys::apiBaseUrl.name), stored.replace("<server>", m_server->origin()));
}

void TestUpdateCheck::bodyIsDecodedByItsCharset_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("notesBytes");
    QTest::addColumn<QString>("notes");
    const QString chinese = QStringLiteral("新版本");
    // GB18030 is not one of the encodings built into Qt's string converters; it needs a Qt with
    // ICU support, without which the encoder is invalid.
    QStringEncoder gbk("GB18030");
    QTest::newRow("JSON without charset") << QByteArray("application/json") << chinese.toUtf8() << chinese;
    // The charset is given in quotes, so they have to be removed before the name is looked up.
    QTest::newRow("declared GB18030") << QByteArray("application/json; charset=\"GB18030\"")
                                      << QByteArray(gbk.encode(chinese)) << chinese;
    // The byte 0xE9 is "é" in Latin-1 but an incomplete sequence in UTF-8, so the expected text
    // comes out only if the body is read as Latin-1.
    QTest::newRow("text without charset is Latin-1")
        << QByteArray("text/plain") << QByteArray("caf\xe9") << QStringLiteral("café");
}

void TestUpdateCheck::bodyIsDecodedByItsCharset()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, notesBytes);
    QFETCH(QString, notes);
    TestServer::Reply reply;
    reply.headers = {{"Content-Type", contentType}};
    // The raw string ends with the opening quote of the notes, and the last piece closes that
    // quote and both objects. The bytes go in unescaped, so a row must not contain quotes,
    // backslashes or control characters.
    reply.body = R"({"update_available":true,"latest":{"release_notes":")" + notesBytes + "\"}}";
    m_server->route(kCheckPath, reply);
    QCOMPARE(check().releaseNotes, notes);
}

void TestUpdateCheck::absoluteUrl_data()
{
    QTest::addColumn<std::optional<QString>>("url");
    QTest::addColumn<QString>("base");
    QTest::addColumn<std::optional<QString>>("expected");
    // Wraps the literal so that its type matches the optional column exactly.
    const auto text = [](const char *s) { return std::optional<QString>(QString::fromUtf8(s)); };
    QTest::newRow("absent") << std::optional<QString>() << "https://a.example" << std::optional<QString>();
    // Empty text stays empty rather than becoming the bare base address, and stays distinct from
    // an absent URL.
    QTest::newRow("empty") << text("") << "https://a.example" << text("");
    QTest::newRow("absolute, trimmed") << text(" \thttp://b.example/x.zip  ") << "https://a.example"
                                       << text("http://b.example/x.zip");
    QTest::newRow("leading slash") << text("/x.zip") << "https://a.example" << text("https://a.example/x.zip");
    QTest::newRow("no slash, base with several") << text("x.zip") << "https://a.example///"
                                                 << text("https://a.example/x.zip");
    QTest::newRow("slash on both sides") << text("/x.zip") << "https://a.example/"
                                         << text("https://a.example/x.zip");
    QTest::newRow("upper-case scheme is relative") << text("HTTPS://b.example/x.zip") << "https://a.example"
                                                   << text("https://a.example/HTTPS://b.example/x.zip");
}

void TestUpdateCheck::absoluteUrl()
{
    QFETCH(std::optional<QString>, url);
    QFETCH(QString, base);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(UpdateService::absoluteUrl(url, base), expected);
}

void TestUpdateCheck::dueByFrequency_data()
{
    QTest::addColumn<std::optional<QString>>("frequency");
    // The age is subtracted from the current time, so a negative one gives a stamp in the future:
    // -60'000 means one minute ahead.
    QTest::addColumn<std::optional<qint64>>("ageMs");   // none: never checked
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("due");
    using Age = std::optional<qint64>;
    const std::optional<QString> daily("daily"), weekly("weekly"), immediate("immediate"), manual("manual");
    const qint64 day = UpdateService::kDayMs, week = UpdateService::kWeekMs;
    QTest::newRow("never checked, default") << std::optional<QString>() << Age() << false << true;
    QTest::newRow("never checked, weekly") << weekly << Age() << false << true;
    // The interval must be exceeded, not just reached: an age of exactly one day is not due, one
    // millisecond more is.
    QTest::newRow("daily, exactly a day") << daily << Age(day) << false << false;
    QTest::newRow("daily, a day and 1 ms") << daily << Age(day + 1) << false << true;
    QTest::newRow("weekly, exactly 7 days") << weekly << Age(week) << false << false;
    QTest::newRow("weekly, 7 days and 1 ms") << weekly << Age(week + 1) << false << true;
    // The elapsed time is -60'000 ms, which is less than any interval, so a stamp ahead of the
    // clock delays the check until the clock has passed it by a full interval.
    QTest::newRow("daily, checked in the future") << daily << Age(-60'000) << false << false;
    QTest::newRow("weekly, checked in the future") << weekly << Age(-60'000) << false << false;
    QTest::newRow("immediate, checked in the future") << immediate << Age(-60'000) << false << true;
    QTest::newRow("forced, checked in the future") << daily << Age(-60'000) << true << true;
    // Manual is not due even when no check was ever made, unlike daily and weekly.
    QTest::newRow("manual") << manual << Age() << false << false;
    QTest::newRow("manual, forced") << manual << Age(0) << true << true;
    // An age of exactly one day tells the fallback apart from "immediate", which would be due
    // here.
    QTest::newRow("unknown word is daily, not due") << std::optional<QString>("hourly") << Age(day) << false << false;
    // The capital letter makes this an unknown word. Read as weekly, an age of a day and 1 ms
    // would not be due, so the result shows the daily interval at work.
    QTest::newRow("unknown word is daily, due") << std::optional<QString>("Weekly") << Age(day + 1) << false << true;
}

void TestUpdateCheck::dueByFrequency()
{
    QFETCH(std::optional<QString>, frequency);
    QFETCH(std::optional<qint64>, ageMs);
    QFETCH(bool, force);
    QFETCH(bool, due);
    PreferencesStore &preferences = m_platform->preferences();
    // Without a frequency in the row the key must be removed, because init() has stored
    // "immediate" and the default would otherwise go untested.
    if (frequency)
        preferences.setString(PreferenceKeys::updateFrequency.name, *frequency);
    else
        preferences.remove(PreferenceKeys::updateFrequency.name);
    // With no age nothing is written, and the new platform from init() has no stamp, which stands
    // for never checked. The rows at the exact limit need the same clock reading here and in
    // shouldCheck().
    if (ageMs)
        preferences.setInteger(PreferenceKeys::updateLastCheck.name, nowMs() - *ageMs);
    QCOMPARE(UpdateService::shouldCheck(force), due);
}

void TestUpdateCheck::preferencesHaveDefaults()
{
    // Removes the frequency stored by init(), which would hide the default.
    m_platform->preferences().clear();
    QCOMPARE(UpdateService::getFrequency(), QString("daily"));
    QCOMPARE(UpdateService::getOnlyWifi(), true);
    QCOMPARE(UpdateService::getAutoInstall(), false);

    // Stored as given, without validation.
    QVERIFY(UpdateService::setFrequency("sometimes"));
    QVERIFY(UpdateService::setOnlyWifi(false));
    QVERIFY(UpdateService::setAutoInstall(true));
    // The getter returns the unknown word as it stands; treating it as daily is left to the
    // decision in shouldCheck().
    QCOMPARE(UpdateService::getFrequency(), QString("sometimes"));
    QCOMPARE(UpdateService::getOnlyWifi(), false);
    QCOMPARE(UpdateService::getAutoInstall(), true);

    // A value of another type reads as the default.
    m_platform->preferences().setString(PreferenceKeys::updateOnlyWifi.name, "false");
    // The text replaces the boolean false stored above, so true can only be the default: the word
    // "false" is not parsed.
    QCOMPARE(UpdateService::getOnlyWifi(), true);
}

// Provides a main() with a QCoreApplication, whose event handling the network code needs, but
// without a GUI. The moc output is included below because the Q_OBJECT class is defined in a
// source file instead of a header.
QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"
