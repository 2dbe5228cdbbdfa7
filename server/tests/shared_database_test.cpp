#include "test_backend.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/prctl.h>
#include <atomic>
#include <csignal>
#include <thread>

#include <httplib.h>

// Several solvane-server instances behind one proxy on one PostgreSQL database, each
// on its default settings: together they stay within the connections the database
// admits, and every change reaches it.
class SharedDatabaseTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;

    // The URL of the test's own database, for the servers' command line.
    QString databaseUrl() const
    {
        QUrl url(qEnvironmentVariable("SOLVANE_TEST_PG_URL"));
        url.setPath(QLatin1Char('/') + m_db->config().name);
        return url.toString();
    }

    // Starts an instance and gives its port.
    int start(QProcess &server, const QString &logName)
    {
        server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // To a file: nobody reads a pipe while the clients run, and a full one would stop the server.
        server.setStandardErrorFile(m_dir.filePath(logName));
        // Every test client comes from 127.0.0.1, as behind a proxy.
        server.start(SOLVANE_SERVER_BINARY, {"--port", "0", "--data-dir", m_dir.path(), "--database", databaseUrl(),
                                             "--max-connections-per-address", "0"});
        if (!server.waitForReadyRead(30000))
            return 0;
        return QString::fromUtf8(server.readLine()).trimmed().section(':', -1).toInt();
    }

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_BACKEND();
        m_db = TestBackend::freshDatabase(m_dir.path());
    }

    void twoInstancesUnderLoadLoseNothing()
    {
        QProcess first;
        QProcess second;
        // One after the other: the first creates the device key both use.
        const int ports[] = {start(first, "first.log"), start(second, "second.log")};
        QVERIFY(ports[0] > 0 && ports[1] > 0);

        // More clients at once than the database admits connections.
        constexpr int clientsPerInstance = 80;
        constexpr int pushesPerClient = 8;
        std::atomic<int> failures = 0;
        std::atomic<int> firstStatus = 0;
        std::vector<std::thread> clients;
        for (int c = 0; c < 2 * clientsPerInstance; ++c) {
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", ports[c % 2]);
                client.set_read_timeout(60);
                const std::string device = "device-" + std::to_string(c);
                const auto login = client.Post("/api/v1/auth/device-login",
                                               "{\"userId\":\"" + device + "\",\"deviceId\":\"" + device + "\"}",
                                               "application/json");
                const QString token = login && login->status == 200
                    ? QJsonDocument::fromJson(QByteArray::fromStdString(login->body))["token"].toString()
                    : QString();
                for (int p = 0; p < pushesPerClient; ++p) {
                    const QJsonObject entry{{"key", QStringLiteral("bookmark.%1").arg(p)}, {"value", "s"},
                                            {"updated_at", "2026-05-01T09:30:00.000"}};
                    const QByteArray body = QJsonDocument(QJsonObject{{"device_id", "1"}, {"entries", QJsonArray{entry}}})
                                                .toJson(QJsonDocument::Compact);
                    const auto pushed = client.Post("/api/v1/sync/push",
                                                    {{"Authorization", "Bearer " + token.toStdString()}},
                                                    body.toStdString(), "application/json");
                    if (!pushed || pushed->status != 200) {
                        ++failures;
                        int none = 0;
                        firstStatus.compare_exchange_strong(none, pushed ? pushed->status : -1);
                    }
                }
            });
        }
        for (std::thread &client : clients)
            client.join();

        QVERIFY2(failures == 0, qPrintable(QStringLiteral("%1 pushes failed, the first with status %2")
                                               .arg(failures.load()).arg(firstStatus.load())));
        QSqlQuery stored = m_db->exec(QStringLiteral("SELECT count(*) FROM entries"));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toInt(), 2 * clientsPerInstance * pushesPerClient);

        for (QProcess *server : {&first, &second}) {
            server->terminate();
            QVERIFY(server->waitForFinished(15000));
            QCOMPARE(server->exitCode(), 0);
        }
        QFile log(m_dir.filePath("first.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("request workers"));
    }
};

QTEST_GUILESS_MAIN(SharedDatabaseTest)
#include "shared_database_test.moc"
