#include "protocol/read_map.h"
#include "test_backend.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A client socket from a chosen loopback address (all of 127/8 is loopback on Linux), so
// that tests can play several client addresses.
int connectFrom(const char *sourceAddress, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, sourceAddress, &source.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(uint16_t(port));
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&source), sizeof source) != 0
        || ::connect(fd, reinterpret_cast<sockaddr *>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The status line's code once the server answered or closed, within the wait; 0 for none.
int statusWithin(int fd, std::chrono::milliseconds wait)
{
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, int(wait.count())) <= 0)
        return 0;
    char reply[256] = {};
    const ssize_t count = ::recv(fd, reply, sizeof reply - 1, 0);
    return count > 12 ? std::atoi(reply + 9) : 0;
}

// Whether the server answers 503 on one of the connections within the wait.
bool oneIsRefused(const std::vector<int> &fds, std::chrono::milliseconds wait)
{
    std::vector<pollfd> entries;
    for (int fd : fds)
        entries.push_back({fd, POLLIN, 0});
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(entries.data(), entries.size(), int(left.count())) <= 0)
            return false;
        for (pollfd &entry : entries) {
            if (entry.fd < 0 || !(entry.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            if (statusWithin(entry.fd, std::chrono::milliseconds(0)) == 503)
                return true;
            entry.fd = -1; // answered or closed otherwise: poll skips it from now on
        }
    }
}

// Many clients that send a request a byte at a time and never finish it: some in the
// header, some in the body. A connection the server closes is opened again at once.
class SlowClients
{
public:
    SlowClients(int port, int count, int addresses) : m_port(port)
    {
        for (int i = 0; i < count; ++i)
            m_clients.push_back({QByteArray("127.0.1.") + QByteArray::number(1 + i % addresses), i % 4 == 0, -1, 0});
        m_thread = std::thread([this] { run(); });
    }

    ~SlowClients()
    {
        m_stop = true;
        m_thread.join();
        for (const Client &client : m_clients)
            ::close(client.fd);
    }

    int reopened() const { return m_reopened; }

private:
    struct Client
    {
        QByteArray address;
        bool slowBody;
        int fd;
        int sent;
    };

    void run()
    {
        while (!m_stop) {
            for (Client &client : m_clients)
                trickle(client);
            std::this_thread::sleep_for(500ms);
        }
    }

    void trickle(Client &client)
    {
        pollfd entry{client.fd, POLLIN, 0};
        const bool closedByServer = client.fd >= 0 && ::poll(&entry, 1, 0) > 0;
        if (client.fd < 0 || closedByServer) {
            if (client.fd >= 0) {
                ::close(client.fd);
                ++m_reopened;
            }
            client.fd = connectFrom(client.address.constData(), m_port);
            client.sent = 0;
            if (client.slowBody && client.fd >= 0) {
                const QByteArray header = "POST /api/v1/sync/merge HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n";
                ::send(client.fd, header.constData(), size_t(header.size()), MSG_NOSIGNAL);
            }
        }
        static const QByteArray header = "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Padding: " + QByteArray(4000, 'a');
        const char byte = client.slowBody ? '{' : header.at(client.sent % header.size());
        if (client.fd >= 0 && ::send(client.fd, &byte, 1, MSG_NOSIGNAL) == 1)
            ++client.sent;
    }

    int m_port;
    std::vector<Client> m_clients;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_reopened = 0;
    std::thread m_thread;
};

// Sends a request head, then as much of an endless body as the server takes, a piece at a
// time: the test never holds more than one piece. Answers the status and the bytes sent.
std::pair<int, qint64> sendEndless(int port, const QByteArray &head, const QByteArray &piece, qint64 atMost)
{
    const int fd = connectFrom("127.0.2.1", port);
    if (fd < 0)
        return {0, 0};
    qint64 sent = 0;
    int status = 0;
    ::send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
    while (sent < atMost && status == 0) {
        pollfd entry{fd, POLLOUT | POLLIN, 0};
        if (::poll(&entry, 1, 10000) <= 0)
            break;
        if (entry.revents & POLLIN) {
            status = statusWithin(fd, 0ms);
            break;
        }
        const ssize_t count = ::send(fd, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count <= 0)
            break;
        sent += count;
    }
    if (status == 0)
        status = statusWithin(fd, 5s);
    ::close(fd);
    return {status, sent};
}

// A reader's device logging in and merging, and a health probe, again and again: the time
// of each request and how many were not answered 200.
struct NormalUse
{
    std::vector<qint64> latencies;
    int unanswered = 0;
};

NormalUse useNormally(int port, std::chrono::milliseconds duration)
{
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    NormalUse use;
    const auto timed = [&](auto request) {
        QElapsedTimer timer;
        timer.start();
        const httplib::Result result = request();
        use.latencies.push_back(timer.elapsed());
        const bool answered = result && result->status == 200;
        use.unanswered += answered ? 0 : 1;
        return answered ? result->body : std::string();
    };
    const ReadMap marks{{"stage_01.1.1", 1772600000000}}; // a mark the reading record's rule takes
    const QJsonObject entry{{"key", "read_map"}, {"value", ReadMaps::encode(marks)}, {"updated_at", "2026-05-01T09:30:00.000"}};
    const std::string mergeBody = QJsonDocument(QJsonObject{{"device_id", "1"}, {"entries", QJsonArray{entry}}}).toJson().toStdString();
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < duration.count()) {
        const std::string login = timed([&] {
            return client.Post("/api/v1/auth/device-login", R"({"userId":"reader","deviceId":"reader-device"})", "application/json");
        });
        const std::string token = QJsonDocument::fromJson(QByteArray::fromStdString(login))["token"].toString().toStdString();
        timed([&] { return client.Post("/api/v1/sync/merge", {{"Authorization", "Bearer " + token}}, mergeBody, "application/json"); });
        timed([&] { return client.Get("/healthz"); });
        std::this_thread::sleep_for(50ms);
    }
    return use;
}

qint64 residentBytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

qint64 percentile(std::vector<qint64> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples.at(std::min(samples.size() - 1, size_t(fraction * double(samples.size()))));
}

} // namespace

// The server under clients that are slow on purpose or send without end.
class HostileClientsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_BACKEND(); }

    void normalClientsAreServedWhileSlowOnesWait()
    {
        TestServer server;
        const NormalUse alone = useNormally(server.port(), 4s);
        SlowClients slow(server.port(), 200, 10);
        std::this_thread::sleep_for(2s); // every slow client connected and trickling
        // Past the header time limit, so that slow clients are also cut off and come back.
        const NormalUse beside = useNormally(server.port(), 13s);

        const qint64 p99 = percentile(beside.latencies, 0.99);
        const qint64 p99Alone = percentile(alone.latencies, 0.99);
        qInfo("%zu requests under 200 slow connections: p50 %lld ms, p99 %lld ms, max %lld ms (alone: p99 %lld ms);"
              " %d slow connections cut off",
              beside.latencies.size(), percentile(beside.latencies, 0.5), p99, percentile(beside.latencies, 1.0), p99Alone,
              slow.reopened());
        QCOMPARE(alone.unanswered + beside.unanswered, 0);
        // 100 ms, unless the machine is so busy that the server alone is slower than that.
        const qint64 bar = std::max<qint64>(100, 2 * p99Alone);
        QVERIFY2(p99 < bar, qPrintable(QString("p99 %1 ms, bar %2 ms").arg(p99).arg(bar)));
        QVERIFY(slow.reopened() >= 200); // none could hold its connection past the limits
    }

    void connectionsPerAddressAreCapped()
    {
        ServerSettings settings;
        settings.maxConnectionsPerAddress = 4;
        TestServer server(settings);
        std::vector<int> held;
        for (int i = 0; i < 4; ++i)
            held.push_back(connectFrom("127.0.3.1", server.port()));
        // Which of the five is refused depends on the order the server's workers take them up.
        held.push_back(connectFrom("127.0.3.1", server.port()));
        QVERIFY(oneIsRefused(held, 5s));
        QCOMPARE(server.get("/healthz").status, 200); // another address is still served
        for (int fd : held)
            ::close(fd);
    }

    void oversizedRequestsAreRefusedAtTheLimit_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<int>("status");
        const QByteArray chunk = QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, '[') + "\r\n";
        QTest::newRow("300 MB chunked body")
            << QByteArray("POST /api/v1/sync/merge HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n") << chunk << 413;
        QTest::newRow("300 MB of headers")
            << QByteArray("GET /healthz HTTP/1.1\r\nHost: x\r\n") << QByteArray("X-Flood: " + QByteArray(4000, 'a') + "\r\n") << 431;
        QTest::newRow("300 MB announced")
            << QByteArray("POST /api/v1/sync/merge HTTP/1.1\r\nHost: x\r\nContent-Length: 314572800\r\n\r\n") << QByteArray(64 * 1024, '[') << 413;
    }

    void oversizedRequestsAreRefusedAtTheLimit()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        QFETCH(int, status);
        TestServer server;
        const qint64 before = residentBytes();
        const auto [answered, sent] = sendEndless(server.port(), head, piece, 300LL << 20);
        const qint64 growth = residentBytes() - before;
        qInfo("answered %d after %lld MB sent; resident memory grew by %lld MB", answered, sent >> 20, growth >> 20);
        QCOMPARE(answered, status);
        QVERIFY2(sent < 32LL << 20, "the server read far past its limit");
        QVERIFY2(growth < 32LL << 20, "memory grew with the request");
        QCOMPARE(server.get("/healthz").status, 200);
    }

    void textThatIsNotCleanIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("lone surrogate in a device id") << "/api/v1/auth/device-login" << QByteArray(R"({"deviceId":"ab\ud800cd"})");
        QTest::newRow("invalid UTF-8 in a device id") << "/api/v1/auth/device-login" << QByteArray("{\"deviceId\":\"ab\xff\xfe\"}");
        QTest::newRow("overlong UTF-8 in a device id") << "/api/v1/auth/device-login" << QByteArray("{\"deviceId\":\"\xc0\xaf\"}");
        QTest::newRow("escaped control character") << "/api/v1/auth/device-login" << QByteArray(R"({"deviceId":"a\u0007b"})");
        QTest::newRow("lone surrogate in a sync key") << "/api/v1/sync/merge"
                                                      << QByteArray(R"({"device_id":"1","entries":[{"key":"settings_\udc00","value":1,"updated_at":"2026-01-01T00:00:00"}]})");
    }

    void textThatIsNotCleanIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        TestServer server;
        const QString token = server.login("device-a");
        QCOMPARE(server.post(path, body, token).status, 400);
        QCOMPARE(server.count("devices"), 1);
        QCOMPARE(server.count("entries"), 0);
    }
};

QTEST_GUILESS_MAIN(HostileClientsTest)
#include "hostile_clients_test.moc"
