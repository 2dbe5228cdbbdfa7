#include "platform/http.h"
#include "test_server.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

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
    void credentialsNeverFollowARedirectToAnotherHost();
    void unreachableServerIsAnError();
    void downloadStreamsBody_data();
    void downloadStreamsBody();
    void downloadFailures_data();
    void downloadFailures();

private:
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

void TestHttp::cleanup()
{
    delete m_http;
    delete m_manager;
    delete m_server;
}

void TestHttp::getSendsHeadersAndReadsReply()
{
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
    QTest::newRow("six is too many") << 6 << 0;
}

void TestHttp::followsRedirects()
{
    QFETCH(int, hops);
    QFETCH(int, status);
    for (int i = 0; i < hops; ++i) {
        TestServer::Reply hop;
        hop.redirectTo = QStringLiteral("/hop%1").arg(i + 1);
        m_server->route(QStringLiteral("/hop%1").arg(i), hop);
    }
    m_server->route(QStringLiteral("/hop%1").arg(hops), TestServer::json("end"));
    const HttpResponse response = QCoro::waitFor(m_http->get(m_server->url("/hop0"), {}, 5s));
    QCOMPARE(response.status == 200 ? 200 : 0, status);
    if (status == 200)
        QCOMPARE(response.body, QByteArray("end"));
}

void TestHttp::credentialsNeverFollowARedirectToAnotherHost()
{
    TestServer elsewhere;
    QVERIFY(elsewhere.start());
    elsewhere.route("/steal", TestServer::json("{}"));
    TestServer::Reply away;
    away.redirectTo = elsewhere.origin() + "/steal";
    m_server->route("/away", away);

    const HttpResponse refused = QCoro::waitFor(
        m_http->get(m_server->url("/away"), {{"Authorization", "Bearer secret"}}, 5s));
    QCOMPARE(refused.status, 302);
    QVERIFY(!refused.isOk());
    QVERIFY(elsewhere.requests().isEmpty());

    // Without credentials, another host is fine.
    const HttpResponse open = QCoro::waitFor(m_http->get(m_server->url("/away"), {}, 5s));
    QVERIFY(open.isOk());
    QCOMPARE(elsewhere.requests().size(), 1);
}

void TestHttp::unreachableServerIsAnError()
{
    const QString origin = m_server->origin();
    delete m_server;
    m_server = nullptr;
    const HttpResponse response = QCoro::waitFor(m_http->get(QUrl(origin + "/x"), {}, 5s));
    QCOMPARE(response.status, 0);
    QVERIFY(!response.error.isEmpty());
    QVERIFY(!response.timedOut);
}

void TestHttp::downloadStreamsBody_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("expectProgress");
    QTest::newRow("with a length") << false << true;
    QTest::newRow("chunked, no length") << true << false;
}

void TestHttp::downloadStreamsBody()
{
    QFETCH(bool, chunked);
    QFETCH(bool, expectProgress);
    QByteArray payload;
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
        [&](qint64 received, qint64 total) { progress.append({received, total}); }, 5s));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.bytes, payload.size());
    QFile file(dir.filePath("out.zip"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), payload);
    QCOMPARE(!progress.isEmpty(), expectProgress);
    if (expectProgress)
        QCOMPARE(progress.constLast(), qMakePair(qint64(payload.size()), qint64(payload.size())));
    QCOMPARE(m_server->requests().constFirst().query, QString("token=a%20b"));
}

void TestHttp::downloadFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("dropMidBody");
    QTest::addColumn<bool>("neverAnswer");
    QTest::newRow("not found") << 404 << false << false;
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
    const DownloadResult result = QCoro::waitFor(
        m_http->download(m_server->url("/file.zip"), dir.filePath("out.zip"), {}, 500ms));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
}

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
