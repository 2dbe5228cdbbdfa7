/*
 * Runs Http against a TestServer and checks what comes back: plain replies, time limits,
 * redirects, size bounds and downloads to disk. init() and cleanup() run around each data row as
 * well as each plain test, so no route or recorded request carries over to the next. A test
 * registers its routes, blocks on the client's coroutine with QCoro::waitFor, then compares the
 * result with what the server recorded.
 */
#include "memory_probe.h"
#include "platform/http.h"
#include "test_server.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

// Lets these types travel through the data tables, whose addColumn and QFETCH need registered
// metatypes.
Q_DECLARE_METATYPE(TestServer::Reply)
Q_DECLARE_METATYPE(Redirects)

class TestHttp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void getSendsHeadersAndReadsReply();
    void postSendsBody();
    void nonSuccessStatusIsAnAnswerNotAnError();
    void totalTimeLimitAbortsASlowReply();
    void followsRedirects_data();
    void followsRedirects();
    void credentialsNeverFollowARedirectToAnotherHost_data();
    void credentialsNeverFollowARedirectToAnotherHost();
    void unreachableServerIsAnError();
    void repliesAreBounded_data();
    void repliesAreBounded();
    void downloadStreamsBody_data();
    void downloadStreamsBody();
    void downloadFailures_data();
    void downloadFailures();
    void downloadsAreBounded_data();
    void downloadsAreBounded();
    void downloadCanBeCancelled();
    void downloadNeverWritesThroughAPlantedLink();

private:
    // Created in init() and deleted in cleanup(). They are pointers so that a test can take one
    // down early, as unreachableServerIsAnError() does with the server.
    TestServer *m_server = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
    Http *m_http = nullptr;
};

void TestHttp::init()
{
    m_server = new TestServer(this);
    QVERIFY(m_server->start());
    m_manager = new QNetworkAccessManager(this);
    m_http = new Http(m_manager);
}

// The client goes before the manager it was built on. The server may already be null here, and
// deleting a null pointer does nothing.
void TestHttp::cleanup()
{
    delete m_http;
    delete m_manager;
    delete m_server;
}

void TestHttp::getSendsHeadersAndReadsReply()
{
    // The route is registered without a query; the request below adds one, which the server must
    // record apart from the path and without its question mark.
    m_server->route("/hello", TestServer::json(R"({"ok":true})"));
    const HttpResponse response = QCoro::waitFor(
        m_http->get(m_server->url("/hello?x=1"), {{"Authorization", "Bearer t"}}, 5s));
    QCOMPARE(response.status, 200);
    QVERIFY(response.isOk());
    QCOMPARE(response.body, QByteArray(R"({"ok":true})"));
    QCOMPARE(response.header("content-type"), QByteArray("application/json; charset=utf-8"));
    const auto request = m_server->requests().constFirst();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.query, QString("x=1"));
    // The header is sent as "Authorization" and looked up in lower case.
    QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer t"));
}

void TestHttp::postSendsBody()
{
    m_server->route("/post", TestServer::json("{}"));
    QCoro::waitFor(m_http->post(m_server->url("/post"), {{"Content-Type", "application/json"}},
                                R"({"a":1})", 5s));
    const auto request = m_server->requests().constFirst();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.body, QByteArray(R"({"a":1})"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
}

// A 404 is a completed exchange: status and body reach the caller and the error stays empty.
// Callers must therefore ask isOk(), since an empty error does not mean success.
void TestHttp::nonSuccessStatusIsAnAnswerNotAnError()
{
    m_server->route("/missing", TestServer::json(R"({"error":"no"})", 404));
    const HttpResponse response = QCoro::waitFor(m_http->get(m_server->url("/missing"), {}, 5s));
    QCOMPARE(response.status, 404);
    QVERIFY(!response.isOk());
    QVERIFY(response.error.isEmpty());
    QCOMPARE(response.body, QByteArray(R"({"error":"no"})"));
}

void TestHttp::totalTimeLimitAbortsASlowReply()
{
    TestServer::Reply slow = TestServer::json("{}");
    slow.neverAnswer = true;
    m_server->route("/slow", slow);
    // The server never answers, so only the 300 ms limit can end this wait. No status ever
    // arrives, which is why it stays 0 while both timedOut and the error are set.
    const HttpResponse response = QCoro::waitFor(m_http->get(m_server->url("/slow"), {}, 300ms));
    QVERIFY(response.timedOut);
    QCOMPARE(response.status, 0);
    QVERIFY(!response.error.isEmpty());
}

void TestHttp::followsRedirects_data()
{
    QTest::addColumn<int>("hops");
    QTest::addColumn<int>("status");
    QTest::newRow("one") << 1 << 200;
    QTest::newRow("five") << 5 << 200;
    // Five redirects in a row are followed and the sixth is not. The 0 stands for "anything but
    // 200", as the test folds the other statuses into it.
    QTest::newRow("six is too many") << 6 << 0;
}

void TestHttp::followsRedirects()
{
    QFETCH(int, hops);
    QFETCH(int, status);
    // Builds a chain: with 2 hops, /hop0 leads to /hop1 and /hop1 to /hop2, which the route after
    // the loop answers with "end".
    for (int i = 0; i < hops; ++i) {
        TestServer::Reply hop;
        hop.redirectTo = QStringLiteral("/hop%1").arg(i + 1);
        m_server->route(QStringLiteral("/hop%1").arg(i), hop);
    }
    m_server->route(QStringLiteral("/hop%1").arg(hops), TestServer::json("end"));
    const HttpResponse response = QCoro::waitFor(m_http->get(m_server->url("/hop0"), {}, 5s));
    // Does not pin down which status a broken-off chain reports, only that it is not 200.
    QCOMPARE(response.status == 200 ? 200 : 0, status);
    if (status == 200)
        QCOMPARE(response.body, QByteArray("end"));
}

// Covers the two places a credential can sit. One in an Authorization header must be held back
// even under Redirects::Follow; for one in the body the caller passes Redirects::Refuse. A 307
// asks the client to repeat the same method and body at the new address, so there the body itself
// would travel.
void TestHttp::credentialsNeverFollowARedirectToAnotherHost_data()
{
    QTest::addColumn<QByteArray>("header");      // empty: none
    QTest::addColumn<Redirects>("redirects");
    QTest::addColumn<int>("redirectStatus");
    QTest::newRow("token in a header") << QByteArray("Authorization") << Redirects::Follow << 302;
    QTest::newRow("credential in the body, 307 keeps it") << QByteArray() << Redirects::Refuse << 307;
    QTest::newRow("credential in the body, 302") << QByteArray() << Redirects::Refuse << 302;
}

void TestHttp::credentialsNeverFollowARedirectToAnotherHost()
{
    QFETCH(QByteArray, header);
    QFETCH(Redirects, redirects);
    QFETCH(int, redirectStatus);
    // A second server plays the other host; its own request log shows whether anything reached it.
    TestServer elsewhere;
    QVERIFY(elsewhere.start());
    elsewhere.route("/steal", TestServer::json("{}"));
    TestServer::Reply away;
    away.redirectTo = elsewhere.origin() + "/steal";
    away.redirectStatus = redirectStatus;
    m_server->route("/away", away);
    HttpHeaders headers{{"Content-Type", "application/json"}};
    if (!header.isEmpty())
        headers.append({header, "Bearer secret"});

    const HttpResponse refused = QCoro::waitFor(
        m_http->post(m_server->url("/away"), headers, R"({"deviceId":"d-1"})", 5s, redirects));
    // The refused redirect comes back as the answer itself, so the caller sees 302 or 307 and not
    // a status of 0.
    QCOMPARE(refused.status, redirectStatus);
    QVERIFY(!refused.isOk());
    QVERIFY(elsewhere.requests().isEmpty());

    // Without credentials, another host is fine.
    const HttpResponse open = QCoro::waitFor(m_http->get(m_server->url("/away"), {}, 5s));
    // The same route is followed once no credential is sent, so the empty log above came from the
    // refusal and not from a redirect that leads nowhere.
    QVERIFY(open.isOk());
    QCOMPARE(elsewhere.requests().size(), 1);
}

void TestHttp::unreachableServerIsAnError()
{
    // The origin is read while the server still exists; once it is deleted, nothing listens there
    // any more.
    const QString origin = m_server->origin();
    delete m_server;
    // Nulled so that cleanup() does not delete the server a second time.
    m_server = nullptr;
    const HttpResponse response = QCoro::waitFor(m_http->get(QUrl(origin + "/x"), {}, 5s));
    QCOMPARE(response.status, 0);
    QVERIFY(!response.error.isEmpty());
    // A failed connection must be told apart from a time limit that ran out, though both leave the
    // status at 0.
    QVERIFY(!response.timedOut);
}

namespace {

// The default of -1 serves the rows whose reply announces no length; a real value claims a size in
// advance.
TestServer::Reply endlessReply(bool chunked, qint64 announcedLength = -1)
{
    TestServer::Reply reply = TestServer::endless({}, announcedLength);
    reply.chunked = chunked;
    return reply;
}

// An endless reply in 16-byte pieces, one every `everyMs`, slow enough that a size limit is not
// what ends it. At 50 ms that is about 320 bytes a second.
TestServer::Reply trickleReply(int everyMs)
{
    TestServer::Reply reply;
    reply.endless = true;
    reply.chunked = true;
    reply.chunkSize = 16;
    reply.trickleMs = everyMs;
    return reply;
}

constexpr qint64 kMiB = 1024 * 1024;

} // namespace

void TestHttp::repliesAreBounded_data()
{
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<bool>("tooLarge");    // else: cut off by the time limit
    // 100,000 spaces and two braces make 100,002 bytes, over the limit of 65,536 that the test
    // sets.
    TestServer::Reply longBody = TestServer::json(QByteArray(100000, ' ') + "{}");
    QTest::newRow("a whole body over the limit") << longBody << true;
    QTest::newRow("endless, chunked") << endlessReply(true) << true;
    QTest::newRow("endless, no length") << endlessReply(false) << true;
    QTest::newRow("announces 1.5 GB") << endlessReply(false, 1536 * kMiB) << true;
    // In the 1.5 s allowed about 480 bytes arrive, far below 64 KiB, so here the time limit has to
    // end the request although data keeps coming.
    QTest::newRow("trickles for ever") << trickleReply(50) << false;
}

void TestHttp::repliesAreBounded()
{
    QFETCH(TestServer::Reply, reply);
    QFETCH(bool, tooLarge);
    m_server->route("/big", reply);
    // Starts before the request, so a client that gathered the whole reply before checking its
    // size would show in the peak.
    const MemoryWatch memory;
    const HttpResponse response =
        QCoro::waitFor(m_http->get(m_server->url("/big"), {}, RequestLimits(1500ms, 64 * 1024)));
    QVERIFY(!response.isOk());
    QVERIFY(!response.error.isEmpty());
    QVERIFY2(response.tooLarge == tooLarge, qPrintable(response.error + " " + QString::number(response.status) + " " + QString::number(response.body.size())));
    // Exactly one of the two causes is reported, so callers can tell an oversized reply from a
    // slow one.
    QCOMPARE(response.timedOut, !tooLarge);
    // Holds for a reply that was cut off too: whatever part of the body is handed back stays
    // within the limit.
    QVERIFY(response.body.size() <= 64 * 1024);
    QVERIFY2(memory.peakGrowthBytes() < 100 * MemoryWatch::kMiB, qPrintable(memory.describe()));
}

void TestHttp::downloadStreamsBody_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("expectProgress");
    QTest::newRow("with a length") << false << true;
    // Without a length there is no total to measure against, so no progress is expected for the
    // chunked reply.
    QTest::newRow("chunked, no length") << true << false;
}

void TestHttp::downloadStreamsBody()
{
    QFETCH(bool, chunked);
    QFETCH(bool, expectProgress);
    QByteArray payload;
    // The alphabet repeats every 26 letters and 8192 leaves a remainder of 2, so each chunk starts
    // two letters after the one before it. Swapped chunks would therefore show in the comparison,
    // not just missing ones.
    for (int i = 0; i < 200000; ++i)
        payload += char('a' + i % 26);
    TestServer::Reply reply;
    reply.body = payload;
    reply.chunked = chunked;
    reply.chunkSize = 8192;
    m_server->route("/file.zip", reply);

    QTemporaryDir dir;
    QList<QPair<qint64, qint64>> progress;
    const DownloadResult result = QCoro::waitFor(m_http->download(
        m_server->url("/file.zip?token=a%20b"), dir.filePath("out.zip"),
        [&](qint64 received, qint64 total) { progress.append({received, total}); }, {5s, 5s, kMiB}));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.bytes, payload.size());
    QFile file(dir.filePath("out.zip"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), payload);
    QCOMPARE(!progress.isEmpty(), expectProgress);
    // The last report must reach the end, with received and total both equal to the payload's
    // 200,000 bytes.
    if (expectProgress)
        QCOMPARE(progress.constLast(), qMakePair(qint64(payload.size()), qint64(payload.size())));
    // The escaped space must arrive as it was written; decoding or escaping it again on the way
    // would change the query.
    QCOMPARE(m_server->requests().constFirst().query, QString("token=a%20b"));
}

void TestHttp::downloadFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("dropMidBody");
    QTest::addColumn<bool>("neverAnswer");
    QTest::newRow("not found") << 404 << false << false;
    // A 200 is no proof of a whole file: the status arrives here and the body then breaks off,
    // which must still count as a failure.
    QTest::newRow("connection broken mid-body") << 200 << true << false;
    QTest::newRow("response never begins") << 200 << false << true;
}

void TestHttp::downloadFailures()
{
    QFETCH(int, status);
    QFETCH(bool, dropMidBody);
    QFETCH(bool, neverAnswer);
    TestServer::Reply reply;
    reply.status = status;
    reply.body = QByteArray(100000, 'x');
    reply.dropMidBody = dropMidBody;
    reply.neverAnswer = neverAnswer;
    m_server->route("/file.zip", reply);

    QTemporaryDir dir;
    // The first limit is kept short for the row whose response never begins; the others leave
    // ample room for the 100,000-byte body.
    const DownloadResult result = QCoro::waitFor(
        m_http->download(m_server->url("/file.zip"), dir.filePath("out.zip"), {}, {500ms, 5s, kMiB}));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
}

void TestHttp::downloadsAreBounded_data()
{
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::newRow("endless, chunked") << endlessReply(true);
    QTest::newRow("endless, no length") << endlessReply(false);
    QTest::newRow("announces more than allowed") << endlessReply(false, 1536 * kMiB);
    // One piece a second is slower than the 300 ms the test allows between pieces, so this row
    // ends by the stall and not by its size.
    QTest::newRow("stalls") << trickleReply(1000);
}

void TestHttp::downloadsAreBounded()
{
    QFETCH(TestServer::Reply, reply);
    m_server->route("/file.zip", reply);
    QTemporaryDir dir;
    const MemoryWatch memory;
    // Five seconds for the response to begin, 300 ms without new data, 8 MiB in total: the last
    // two are what these rows run into.
    const DownloadResult result = QCoro::waitFor(m_http->download(
        m_server->url("/file.zip"), dir.filePath("out.zip"), {}, {5s, 300ms, 8 * kMiB}));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    // Running into a limit is a failure of its own and must not look like a cancel by the user.
    QVERIFY(!result.cancelled);
    // QFileInfo gives a size of 0 for a file that does not exist, so this holds whether a partial
    // file is removed or left behind.
    QVERIFY(QFileInfo(dir.filePath("out.zip")).size() <= 8 * kMiB);
    QVERIFY2(memory.peakGrowthBytes() < 100 * MemoryWatch::kMiB, qPrintable(memory.describe()));
}

void TestHttp::downloadCanBeCancelled()
{
    // 16 bytes every 20 ms come to roughly 160 bytes by the time of the cancel, so neither the 1
    // MiB limit nor the 5 s ones can end the download first.
    m_server->route("/file.zip", trickleReply(20));
    QTemporaryDir dir;
    std::stop_source stop;
    // Fires while waitFor blocks below, since that runs an event loop.
    QTimer::singleShot(200, [&] { stop.request_stop(); });
    QElapsedTimer elapsed;
    elapsed.start();
    const DownloadResult result = QCoro::waitFor(m_http->download(
        m_server->url("/file.zip"), dir.filePath("out.zip"), {}, {5s, 5s, kMiB}, stop.get_token()));
    QVERIFY(!result.ok);
    QVERIFY(result.cancelled);
    // Some data had arrived, so the cancel met a transfer under way and not one still waiting to
    // begin.
    QVERIFY(result.bytes > 0);
    // Well under the 5 s limits, so it was the stop request that ended the download.
    QVERIFY(elapsed.elapsed() < 2000);
}

void TestHttp::downloadNeverWritesThroughAPlantedLink()
{
    m_server->route("/file.zip", TestServer::json("server bytes"));
    QTemporaryDir dir;
    QFile victim(dir.filePath("victim.txt"));
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write("precious");
    victim.close();
    // The download's target now is a link to the victim; opening it for writing in the usual way
    // would overwrite the file behind it.
    QVERIFY(QFile::link(dir.filePath("victim.txt"), dir.filePath("out.zip")));

    const DownloadResult result = QCoro::waitFor(
        m_http->download(m_server->url("/file.zip"), dir.filePath("out.zip"), {}, {5s, 5s, kMiB}));
    QVERIFY(!result.ok);
    // The target is checked before the network is used, so the server never sees a request.
    QVERIFY(m_server->requests().isEmpty());
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), QByteArray("precious"));
    // The link itself must also be left as it was, neither removed nor replaced by a file.
    QCOMPARE(QFileInfo(dir.filePath("out.zip")).symLinkTarget(), dir.filePath("victim.txt"));
}

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
