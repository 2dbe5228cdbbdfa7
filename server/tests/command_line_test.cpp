/*
 * Runs the built server program as separate processes and judges it from outside, by its HTTP
 * answers, exit codes, printed text and files. One server is started before the first test and
 * stopped after the last; the devices, link and publish commands work on its data folder while it
 * runs, so the tests also show that a running server sees what a command changed. The kill test
 * uses a server and a folder of its own, because it ends that server by force, and the HTTPS test
 * starts a second server on the shared folder.
 */
#include "protocol/read_map.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <sys/prctl.h>
#include <csignal>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

#include <httplib.h>
#include <sodium.h>

namespace {

// A mark the reading record's rule takes (2026-03-04): marks before 2000 are refused.
constexpr qint64 kMark = 1772600000000;

// A request that got no answer gives an empty object, so callers see missing fields instead of
// reading a null result.
QJsonObject jsonOf(const httplib::Result &result)
{
    return result ? QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object() : QJsonObject();
}

} // namespace

// The solvane-server program itself: serving, graceful stop, publish, keygen and link.
class CommandLineTest : public QObject
{
    Q_OBJECT

private:
    // Declared before m_server and so destroyed after it: the folder is removed only once the
    // process object is gone.
    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;

    // Runs one command to its end and returns its exit code, or -1 after a crash, a value no test
    // expects.
    int runCommand(const QStringList &arguments, QString *output = nullptr)
    {
        QProcess process;
        process.start(SOLVANE_SERVER_BINARY, arguments);
        process.waitForFinished(30000);
        // Both streams are joined, so a test can look for a message without caring which one
        // carried it.
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Returns an empty string if the login fails. The device id doubles as the user id, so each
    // new device starts with its own account.
    QString login(httplib::Client &client, const QString &deviceId)
    {
        const QJsonObject body{{"userId", deviceId}, {"deviceId", deviceId}};
        return jsonOf(client.Post("/api/v1/auth/device-login", QJsonDocument(body).toJson().toStdString(), "application/json"))
            .value("token").toString();
    }

    // Sends marks for the reading record and returns the whole account. Empty marks change nothing
    // stored, so the tests also use this to read the record back.
    QJsonObject merge(httplib::Client &client, const QString &token, const ReadMap &marks)
    {
        // The fixed time does no harm, since the reading record is merged by section and not by
        // the entry's time.
        const QJsonObject entry{{"key", "read_map"}, {"value", ReadMaps::encode(marks)}, {"updated_at", "2026-05-01T09:30:00.000"}};
        const QJsonObject body{{"device_id", "1"}, {"entries", QJsonArray{entry}}};
        return jsonOf(client.Post("/api/v1/sync/merge", {{"Authorization", "Bearer " + token.toStdString()}},
                                  QJsonDocument(body).toJson().toStdString(), "application/json"));
    }

private slots:
    void initTestCase()
    {
        // A crashed test must not leave its server running.
        m_server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // Port 0 lets the system pick a free port, so test runs side by side do not collide; the
        // chosen one is read from the first line printed.
        m_server.start(SOLVANE_SERVER_BINARY, {"--port", "0", "--data-dir", m_dir.path()});
        QVERIFY(m_server.waitForReadyRead(30000));
        const QString line = QString::fromUtf8(m_server.readLine()).trimmed();
        QVERIFY2(line.startsWith("solvane-server listening on http://127.0.0.1:"), qPrintable(line));
        m_port = line.section(':', -1).toInt();
        QVERIFY(m_port > 0);
    }

    void cleanupTestCase()
    {
        // SIGTERM: the server finishes what it is doing and exits normally.
        m_server.terminate();
        QVERIFY(m_server.waitForFinished(15000));
        QCOMPARE(m_server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_server.exitCode(), 0);
        const QByteArray log = m_server.readAllStandardError();
        // Shows that requests were logged at all, without which the next check would pass on an
        // empty log.
        QVERIFY(log.contains("\"status\":200"));
        // The phone's id was sent in a login, so finding it here would mean that the log gives
        // away device identities.
        QVERIFY(!log.contains("phone-0000-4000-8000"));
    }

    void linkedDevicesEndWithBothRecords()
    {
        httplib::Client client("127.0.0.1", m_port);
        const QString phone = login(client, "phone-0000-4000-8000-000000000001");
        const QString laptop = login(client, "laptop-000-4000-8000-000000000002");
        // Each device marks a different section, so the joined record can hold both only if
        // neither side was dropped.
        merge(client, phone, {{"stage_01.1.1", kMark + 100}});
        merge(client, laptop, {{"stage_05.5.2", kMark + 200}});

        QString output;
        QCOMPARE(runCommand({"devices", "--data-dir", m_dir.path()}, &output), 0);
        // Listed by their keyed hashes: the identities themselves are stored nowhere.
        QCOMPARE(output.count("account"), 2);
        QVERIFY(!output.contains("laptop-000") && !output.contains("phone-0000"));
        QCOMPARE(runCommand({"link", "--data-dir", m_dir.path(), "phone-0000-4000-8000-000000000001",
                             "laptop-000-4000-8000-000000000002"}, &output), 0);
        const ReadMap both{{"stage_01.1.1", kMark + 100}, {"stage_05.5.2", kMark + 200}};
        // The tokens date from before the link, so this also checks that linking logs neither
        // device out.
        for (const QString &token : {phone, laptop}) {
            const QJsonObject reply = merge(client, token, {});
            QCOMPARE(*ReadMaps::parse(reply["entries"][0]["value"].toString()), both);
        }
    }

    // Writes answered as stored are stored: a server killed outright (no chance to finish
    // or flush anything) in the middle of many clients' merges loses none of them.
    void answeredMergesSurviveAKill()
    {
        QTemporaryDir dir;
        // Returns 0 on failure, because QVERIFY ends its function with a plain return and cannot
        // be used in a lambda that returns a number.
        const auto start = [&](QProcess &server) {
            server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
            server.start(SOLVANE_SERVER_BINARY, {"--port", "0", "--data-dir", dir.path(),
                                                 "--max-connections-per-address", "0"});
            if (!server.waitForReadyRead(30000))
                return 0;
            return QString::fromUtf8(server.readLine()).trimmed().section(':', -1).toInt();
        };
        QProcess server;
        int port = start(server);
        QVERIFY(port > 0);

        constexpr int devices = 16;
        // Each thread writes only the element at its own index, and the main thread reads them
        // after the joins, so no lock is needed.
        std::vector<QString> tokens(devices);
        std::vector<ReadMap> answered(devices);
        std::atomic<bool> killed = false;
        std::vector<std::thread> clients;
        for (int d = 0; d < devices; ++d) {
            clients.emplace_back([&, d] {
                httplib::Client client("127.0.0.1", port);
                tokens[d] = login(client, QStringLiteral("killed-%1").arg(d));
                // Every round sends a new section: round 3 sends stage_01.3.1 with kMark + 3. A
                // lost write therefore leaves a gap that later rounds cannot cover.
                for (qint64 n = 1; !killed; ++n) {
                    const ReadMap mark{{QStringLiteral("stage_01.%1.1").arg(n), kMark + n}};
                    // Only an answered merge is noted. One cut off by the kill yields an empty
                    // object and may or may not be stored, so it is not counted on.
                    if (merge(client, tokens[d], mark).contains("entries"))
                        answered[d].insert(mark.firstKey(), kMark + n);
                }
            });
        }
        QTest::qWait(1500);
        ::kill(pid_t(server.processId()), SIGKILL);
        // Set after the kill, so the clients are still sending when the server dies.
        killed = true;
        for (std::thread &client : clients)
            client.join();
        QVERIFY(server.waitForFinished(15000));
        // Confirms that the signal ended the server, and not an orderly exit that could have
        // flushed its data.
        QCOMPARE(server.exitStatus(), QProcess::CrashExit);

        QProcess restarted;
        // The client threads read port by reference, so it may be reused only now that they are
        // joined.
        port = start(restarted);
        QVERIFY(port > 0);
        httplib::Client client("127.0.0.1", port);
        qsizetype total = 0;
        for (int d = 0; d < devices; ++d) {
            // An empty token means the device never logged in, and its record would prove nothing.
            QVERIFY(!tokens[d].isEmpty());
            const ReadMap stored = ReadMaps::parse(merge(client, tokens[d], {})["entries"][0]["value"].toString())
                                       .value_or(ReadMap());
            // Checks one direction only: the store may also hold a mark whose answer never
            // arrived.
            for (auto it = answered[d].cbegin(); it != answered[d].cend(); ++it)
                QVERIFY2(stored.value(it.key()) == it.value(), qPrintable(it.key()));
            total += answered[d].size();
        }
        // Needs more than 16 answered merges in total, or the kill would have hit an almost idle
        // server.
        QVERIFY2(total > devices, "the load did not get going before the kill");
        restarted.terminate();
        QVERIFY(restarted.waitForFinished(15000));
    }

    void publishedReleaseIsOffered()
    {
        const QString archive = m_dir.filePath("solvane-1.9.0.zip");
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the first four bytes are those of a zip file; that is enough for publish here.
        file.write("PK\x03\x04 the new build");
        file.close();
        QString output;
        // Publishes into the folder of the running server, which must offer the release without a
        // restart. The notes are not ASCII, to check that they pass unchanged through the
        // arguments, the database and the JSON.
        QCOMPARE(runCommand({"publish", "--data-dir", m_dir.path(), "--platform", "windows", "--version-code", "19",
                             "--version-name", "1.9.0", "--notes", "更快的同步", "--mandatory", archive}, &output), 0);
        QVERIFY2(output.contains("sha256"), qPrintable(output));

        httplib::Client client("127.0.0.1", m_port);
        // Asks as version 18, one below the published 19, so an update is due.
        const QJsonObject reply = jsonOf(client.Get("/api/v1/update/check?platform=windows&version_code=18&device_id=x"));
        QCOMPARE(reply["update_available"], QJsonValue(true));
        // Follows from --mandatory in the publish command.
        QCOMPARE(reply["force"], QJsonValue(true));
        QCOMPARE(reply["latest"]["download_url"], QJsonValue("/api/v1/update/download/windows/19/solvane-1.9.0.zip"));
        QCOMPARE(reply["latest"]["release_notes"], QJsonValue("更快的同步"));
    }

    void releaseKeysSignPublishedArchives()
    {
        const QString keys = m_dir.filePath("release-keys");
        QString output;
        QCOMPARE(runCommand({"keygen", "--out", keys}, &output), 0);
        const QString privateKey = keys + "/solvane-release.key";
        // Qt reports the owner's rights twice, as Owner and as User, when the owner is the one
        // asking. The comparison is exact, so any right for the group or others fails it.
        QCOMPARE(QFile(privateKey).permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        QFile publicFile(keys + "/solvane-release.pub");
        QVERIFY(publicFile.open(QIODevice::ReadOnly));
        const QByteArray publicKey = QByteArray::fromBase64(publicFile.readAll().trimmed());
        // The file holds the key as base64; decoded, it must have the exact length libsodium works
        // with.
        QCOMPARE(publicKey.size(), qsizetype(crypto_sign_PUBLICKEYBYTES));
        QVERIFY2(output.contains(publicKey.toBase64()), qPrintable(output));
        // A second keygen must never replace the key that releases are signed with.
        QCOMPARE(runCommand({"keygen", "--out", keys}, &output), 1);

        const QByteArray bytes = "PK\x03\x04 the signed build";
        const QString archive = m_dir.filePath("solvane-2.0.0.zip");
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        // Takes version 20 on linux, apart from the windows release of the other test, so neither
        // disturbs the other's answer.
        QCOMPARE(runCommand({"publish", "--data-dir", m_dir.path(), "--platform", "linux", "--version-code", "20",
                             "--version-name", "2.0.0", "--sign-key", privateKey, archive}, &output), 0);

        httplib::Client client("127.0.0.1", m_port);
        const QJsonObject reply = jsonOf(client.Get("/api/v1/update/check?platform=linux&version_code=18"));
        const QByteArray signature = QByteArray::fromBase64(reply["latest"]["signature"].toString().toLatin1());
        QCOMPARE(signature.size(), qsizetype(crypto_sign_BYTES));
        // The archive's signature is checked with libsodium's multi-part calls. They sign a hash
        // of the data, so the one-shot verify function would not accept the same signature.
        crypto_sign_state state;
        crypto_sign_init(&state);
        crypto_sign_update(&state, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
        // libsodium returns 0 for a valid signature.
        QCOMPARE(crypto_sign_final_verify(&state, reinterpret_cast<const unsigned char *>(signature.constData()),
                                          reinterpret_cast<const unsigned char *>(publicKey.constData())), 0);

        // Signed where the key is, published with the signature alone: the same signature.
        QCOMPARE(runCommand({"sign", "--sign-key", privateKey, archive}, &output), 0);
        QCOMPARE(runCommand({"publish", "--data-dir", m_dir.path(), "--platform", "linux", "--version-code", "21",
                             "--version-name", "2.1.0", "--signature", archive + ".sig", archive}, &output), 0);
        const QJsonObject detached = jsonOf(client.Get("/api/v1/update/check?platform=linux&version_code=18"));
        // Version 21 must now be the one offered, which ensures that the signature compared next
        // belongs to the second publish and not to version 20.
        QCOMPARE(detached["latest"]["version_code"].toInteger(), 21);
        // Ed25519 signatures are deterministic: the same key and bytes give the same signature, so
        // the two ways can be compared directly.
        QCOMPARE(QByteArray::fromBase64(detached["latest"]["signature"].toString().toLatin1()), signature);

        // A key others may read is not used.
        QVERIFY(QFile(privateKey).setPermissions(QFile(privateKey).permissions() | QFileDevice::ReadOther));
        // Everything but the key's permissions is in order, and the message checked next shows
        // that they were the reason for exit code 1.
        QCOMPARE(runCommand({"publish", "--data-dir", m_dir.path(), "--platform", "linux", "--version-code", "22",
                             "--version-name", "2.2.0", "--sign-key", privateKey, archive}, &output), 1);
        QVERIFY2(output.contains("owner-only"), qPrintable(output));
    }

    void servesHttpsWithACertificate()
    {
        QProcess openssl;
        const QString cert = m_dir.filePath("cert.pem"), key = m_dir.filePath("key.pem");
        // The client connects by IP address, so the certificate must name that address as a
        // subject alternative name. -nodes leaves the key without a passphrase, which nobody could
        // type here.
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                                  "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
        // A missing openssl skips the test instead of failing it, as that says nothing about the
        // server.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            QSKIP("openssl cannot make a test certificate here");
        QProcess server;
        server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        server.start(SOLVANE_SERVER_BINARY, {"--port", "0", "--data-dir", m_dir.path(), "--tls-cert", cert, "--tls-key", key});
        QVERIFY(server.waitForReadyRead(30000));
        const QString line = QString::fromUtf8(server.readLine()).trimmed();
        QVERIFY2(line.startsWith("solvane-server listening on https://127.0.0.1:"), qPrintable(line));
        httplib::SSLClient client("127.0.0.1", line.section(':', -1).toInt());
        // The certificate is self-signed, so it serves as its own authority and the client can
        // verify the server with checking left on.
        client.set_ca_cert_path(cert.toLocal8Bit().constData());
        const auto reply = client.Get("/healthz");
        // Without a reply there is no status to read, so this must come first.
        QVERIFY(reply);
        QCOMPARE(reply->status, 200);
        server.terminate();
        QVERIFY(server.waitForFinished(15000));
    }

    // Each row is a command line and its expected exit code. In these rows 2 goes with options
    // that are missing, unknown or malformed, and 1 with a command that was understood but cannot
    // be carried out.
    void mistakesAreReportedNotObeyed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("publish without version code") << QStringList{"publish", "--platform", "windows", "--version-name", "1", "a.zip"} << 2;
        QTest::newRow("publish a missing file") << QStringList{"publish", "--platform", "windows", "--version-code", "30", "--version-name", "3", "/nonexistent.zip"} << 1;
        QTest::newRow("keygen without a folder") << QStringList{"keygen"} << 2;
        QTest::newRow("publish a signature that is none") << QStringList{"publish", "--platform", "windows", "--version-code", "32", "--version-name", "3", "--signature", "/etc/hostname", "/nonexistent.zip"} << 1;
        QTest::newRow("publish with a missing key") << QStringList{"publish", "--platform", "windows", "--version-code", "31", "--version-name", "3", "--sign-key", "/nonexistent.key", "/nonexistent.zip"} << 1;
        QTest::newRow("link unknown devices") << QStringList{"link", "never-seen-1", "never-seen-2"} << 1;
        // This phone logged in during an earlier test, so the row is about linking a single
        // device, not an unknown one.
        QTest::newRow("link one device") << QStringList{"link", "phone-0000-4000-8000-000000000001"} << 1;
        QTest::newRow("unknown option") << QStringList{"--colour", "blue"} << 2;
        QTest::newRow("bad port") << QStringList{"--port", "http"} << 2;
        QTest::newRow("unsupported database") << QStringList{"--database", "mysql://x/y"} << 1;
    }

    void mistakesAreReportedNotObeyed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QString output;
        // The shared folder is added to every row, so the commands meet real data and not a
        // default location.
        QCOMPARE(runCommand(arguments + QStringList{"--data-dir", m_dir.path()}, &output), exitCode);
        // The exit code alone is not enough: the user must also be told something.
        QVERIFY(!output.isEmpty());
    }
};

// QProcess needs an application object but no display, so the main function without a GUI is used.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
