/*
 * Runs the account, sync, linking and release code against a real database and checks both what
 * the calls return and what the tables and files hold afterwards. Each test function, and each
 * data row, starts with a new directory, a new database and new stores, all sharing one adjustable
 * clock. Device ids lead to accounts through login and authenticate, and the account id is then
 * the key for pushing, pulling and merging entries. Release tests write an upload file first and
 * hand its path to publish.
 */
#include "account_linker.h"
#include "account_store.h"
#include "migrations.h"
#include "protocol/read_map.h"
#include "release_store.h"
#include "sync_store.h"
#include "test_backend.h"
#include "test_server.h"
#include "tokens.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <thread>

namespace {

// Must be 64-bit: 30 * day is 2,592,000,000, more than a 32-bit int can hold.
constexpr qint64 day = 24LL * 60 * 60 * 1000;

// Packs all marks into a single entry, so a push of one mark still sends a whole map. The default
// time is the same for every call, which keeps entry times from deciding between two maps.
SyncEntry readMap(const ReadMap &map, qint64 at = 1000)
{
    return {SyncEntries::readMapKey, ReadMaps::encode(map), at};
}

// Gives an empty map when the state has no such entry, as in a pull that found no new marks. The
// result of kept is dereferenced directly, so the entry's value must be one that kept accepts.
ReadMap readMapOf(const SyncState &state)
{
    for (const SyncEntry &entry : state.entries) {
        if (entry.key == SyncEntries::readMapKey)
            return *ReadMaps::kept(entry.value.toString());
    }
    return {};
}

// Sets just what a publisher supplies; the digest and size are read from the release that publish
// returns.
Release draft(const QString &platform, qint64 versionCode, const QString &versionName,
              const QString &notes = {}, bool mandatory = false)
{
    Release release;
    release.platform = platform;
    release.versionCode = versionCode;
    release.versionName = versionName;
    release.notes = notes;
    release.mandatory = mandatory;
    return release;
}

} // namespace

// The stores over a real database: SQLite, or PostgreSQL when the test runs for it.
class StoreTest : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the stores go before the clock and database they
    // were built on, and the database goes before its directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
    TestClock m_clock;
    std::unique_ptr<AccountStore> m_accounts;
    std::unique_ptr<SyncStore> m_sync;

    // Logs in on every call, so it adds a token each time and creates the account when the device
    // is new. Some tests call it for that effect alone.
    qint64 accountOf(const QString &deviceId)
    {
        return m_accounts->authenticate(m_accounts->login(deviceId).token)->accountId;
    }

    // Every call overwrites the same upload.zip, so the path holds only the latest content. The
    // file is closed, and thereby flushed, when the function returns, before publish can read it.
    QString writeArchive(const QByteArray &content)
    {
        const QString path = m_dir->filePath(QStringLiteral("upload.zip"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return path;
    }

private slots:
    // Qt Test runs no test function once initTestCase has skipped, so one check here covers them
    // all.
    void initTestCase() { SKIP_WITHOUT_BACKEND(); }

    // Replacing m_dir deletes the previous directory, so the stores and then the database that may
    // live in it must be released first. The clock is not reset here, which is why tests compare
    // against its current reading instead of fixed times.
    void init()
    {
        m_sync.reset();
        m_accounts.reset();
        m_db.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = TestBackend::freshDatabase(m_dir->path());
        m_accounts = std::make_unique<AccountStore>(*m_db, m_clock.clock());
        m_sync = std::make_unique<SyncStore>(*m_db, m_clock.clock());
    }

    void schemaIsCreatedOnceAndReopens()
    {
        // The database is already open, so this second open must not record any migration again.
        // With one row per version, the row count equals the highest version; a repeated migration
        // would raise the count alone.
        m_db->open();
        QSqlQuery query = m_db->exec(QStringLiteral("SELECT COUNT(*), MAX(version) FROM schema_version"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), Migrations::latestVersion());
        QCOMPARE(query.value(1).toInt(), Migrations::latestVersion());
    }

    void firstLoginCreatesAnAccountAndLaterLoginsKeepIt()
    {
        const Login first = m_accounts->login("device-a");
        const Login second = m_accounts->login("device-a");
        QVERIFY(first.token != second.token);
        QVERIFY(Tokens::digest(first.token).size() == 64);
        const auto one = m_accounts->authenticate(first.token);
        const auto two = m_accounts->authenticate(second.token);
        QVERIFY(one && two);
        QCOMPARE(one->accountId, two->accountId);
        QCOMPARE(one->deviceId, m_db->deviceHash(QStringLiteral("device-a")));
        QVERIFY(accountOf("device-b") != one->accountId);
        // Only digests are stored.
        QVERIFY(!m_db->exec("SELECT 1 FROM tokens WHERE token_hash = ?", {first.token}).next());
    }

    // The first token is accepted one minute before its 30 days are over and refused once that
    // minute has passed. The login in between gives a new token with its own full lifetime and
    // does not prolong the old one. The 5000 ms margin covers time passing between the login and
    // the clock reading.
    void tokenLastsThirtyDaysFromItsLogin()
    {
        const Login login = m_accounts->login("device-a");
        const qint64 lifetime = login.expiresAtMs - m_clock.clock()();
        QVERIFY(lifetime <= Tokens::lifetimeMs && lifetime > Tokens::lifetimeMs - 5000);
        m_clock.advance(30 * day - 60'000);
        QVERIFY(m_accounts->authenticate(login.token));
        const Login refreshed = m_accounts->login("device-a");
        m_clock.advance(60'000);
        QVERIFY(!m_accounts->authenticate(login.token));
        QVERIFY(m_accounts->authenticate(refreshed.token));
        QVERIFY(!m_accounts->authenticate("not-a-token"));
        QVERIFY(!m_accounts->authenticate(""));
    }

    void simultaneousFirstLoginsMakeOneAccount()
    {
        std::vector<std::thread> threads;
        // Sized before the threads start, so each writes its own element and nothing is
        // reallocated. An element left at 0 fails the a > 0 check below.
        std::vector<qint64> accounts(6);
        for (size_t i = 0; i < accounts.size(); ++i)
            threads.emplace_back([&, i] { accounts[i] = accountOf("device-race"); });
        for (auto &thread : threads)
            thread.join();
        QVERIFY(std::all_of(accounts.begin(), accounts.end(), [&](qint64 a) { return a == accounts[0] && a > 0; }));
        // Equal ids are not enough: a thread that lost the race could still have left an unused
        // account row behind.
        QSqlQuery count = m_db->exec("SELECT COUNT(*) FROM accounts");
        count.next();
        QCOMPARE(count.value(0).toInt(), 1);
    }

    void mergeAnswersTheUnionOfBothDevicesMarks()
    {
        const qint64 account = accountOf("device-a");
        // Both maps carry the entry time 1000, and the second repeats stage_01.1.2 with 400. The
        // mark must stay at 900, while the marks known to just one side are both kept.
        m_sync->merge(account, {readMap({{"stage_01.1.1", 100}, {"stage_01.1.2", 900}})});
        const SyncState state = m_sync->merge(account, {readMap({{"stage_01.1.2", 400}, {"stage_02.2.1", 300}})});
        QCOMPARE(readMapOf(state), (ReadMap{{"stage_01.1.1", 100}, {"stage_01.1.2", 900}, {"stage_02.2.1", 300}}));
    }

    void pullSinceReturnsOnlyLaterChanges()
    {
        const qint64 account = accountOf("device-a");
        const qint64 first = m_sync->push(account, {readMap({{"s.1", 1}}), SyncEntry{"settings_size", 14, 1000}});
        // Sending marks the server already has is not a change, so the returned time stays the
        // same and other devices have nothing new to fetch.
        const qint64 unchanged = m_sync->push(account, {readMap({{"s.1", 1}})});
        QCOMPARE(unchanged, first);
        const qint64 second = m_sync->push(account, {SyncEntry{"settings_size", 16, 2000}});
        QVERIFY(second > first);

        QCOMPARE(m_sync->pull(account, std::nullopt).entries.size(), 2);
        // The bound is exclusive: pulling since first leaves out the read map stored at first and
        // gives only the setting changed at second. Pulling since second gives nothing.
        const SyncState since = m_sync->pull(account, first);
        QCOMPARE(since.serverTime, second);
        QCOMPARE(since.entries.size(), 1);
        QCOMPARE(since.entries[0].value, QJsonValue(16));
        QVERIFY(m_sync->pull(account, second).entries.isEmpty());
    }

    void serverTimeNeverGoesBackWhenTheClockDoes()
    {
        const qint64 account = accountOf("device-a");
        const qint64 first = m_sync->push(account, {readMap({{"s.1", 1}})});
        // With the clock a day back, a time taken straight from it would lie before first, and a
        // device that had pulled up to first would miss the new mark.
        m_clock.advance(-day);
        const qint64 second = m_sync->push(account, {readMap({{"s.2", 1}})});
        QVERIFY(second > first);
        QCOMPARE(m_sync->pull(account, first).entries.size(), 1);
    }

    // All marks of an account share one entry, so each push has to combine its mark with the
    // stored map. Two pushes starting from the same old map would lose a mark, and the count would
    // fall below 4 * 10 = 40.
    void concurrentMarksOfOneAccountAreAllKept()
    {
        const qint64 account = accountOf("device-a");
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < 10; ++i)
                    m_sync->push(account, {readMap({{QStringLiteral("stage_%1.%2").arg(t).arg(i), 1}})});
            });
        }
        for (auto &thread : threads)
            thread.join();
        QCOMPARE(readMapOf(m_sync->pull(account, std::nullopt)).size(), 40);
    }

    void readingReportJoinsTheRecord()
    {
        const qint64 account = accountOf("device-a");
        m_sync->push(account, {readMap({{"stage_01.1.1", 5}})});
        m_sync->recordRead(account, "stage_03.3.1");
        const ReadMap map = readMapOf(m_sync->pull(account, std::nullopt));
        QCOMPARE(map.value("stage_01.1.1"), 5);
        // The report carries no time, so the mark gets the server clock's. A missing mark would
        // read as 0 and fail this check by far.
        QVERIFY(qAbs(map.value("stage_03.3.1") - m_clock.clock()()) < 5000);
    }

    void linkingJoinsRecordsAndBringsThemToEveryDevice()
    {
        const qint64 phone = accountOf("phone");
        const qint64 laptop = accountOf("laptop");
        accountOf("tablet");
        const qint64 phoneTime = m_sync->push(phone, {readMap({{"s.1", 10}}), SyncEntry{"settings_a", "phone", 5000}});
        const qint64 laptopTime = m_sync->push(laptop, {readMap({{"s.2", 20}}), SyncEntry{"settings_a", "laptop", 9000}});

        const qint64 joined = AccountLinker(*m_db, m_clock.clock()).link({"laptop", "phone"});
        QCOMPARE(joined, std::min(phone, laptop));
        QCOMPARE(accountOf("phone"), joined);
        QCOMPARE(accountOf("laptop"), joined);
        QVERIFY(accountOf("tablet") != joined);

        // Each device has already seen its own account up to its own time. The joined entries
        // therefore need a time later than both, or one device would never be sent what the other
        // brought. The two entries are the united read map and the setting.
        for (qint64 since : {phoneTime, laptopTime}) {
            const SyncState state = m_sync->pull(joined, since);
            QCOMPARE(readMapOf(state), (ReadMap{{"s.1", 10}, {"s.2", 20}}));
            QCOMPARE(state.entries.size(), 2);
        }
        // The laptop's setting wins with time 9000 over 5000. Using last() relies on the setting
        // following the read map in the answer.
        QCOMPARE(m_sync->pull(joined, std::nullopt).entries.last().value, QJsonValue("laptop"));
    }

    void linkingRefusesUnknownDevicesAndChangesNothing()
    {
        const qint64 phone = accountOf("phone");
        QVERIFY_THROWS_EXCEPTION(LinkError, AccountLinker(*m_db, m_clock.clock()).link({"phone", "typo"}));
        QVERIFY_THROWS_EXCEPTION(LinkError, AccountLinker(*m_db, m_clock.clock()).link({"phone"}));
        QCOMPARE(accountOf("phone"), phone);
    }

    // Imitates an upgrade: a plain device id is written directly into the tables, then a second
    // Database opens them with a key. Opening must replace the id by its hash while the device's
    // token and account stay valid.
    void deviceIdsAreKeptOnlyAsKeyedHashes()
    {
        // A database of an earlier version: an identity in the clear with a live token.
        m_db->exec("DELETE FROM device_key");
        QSqlQuery account = m_db->exec("INSERT INTO accounts (created_at) VALUES (1) RETURNING id");
        QVERIFY(account.next());
        const qint64 accountId = account.value(0).toLongLong();
        account.finish(); // SQLite keeps the write lock until then
        m_db->exec("INSERT INTO devices (device_id, account_id, created_at, last_login_at) VALUES ('legacy-phone', ?, 1, 1)", {accountId});
        m_db->exec("INSERT INTO tokens (token_hash, device_id, expires_at) VALUES (?, 'legacy-phone', ?)",
                   {Tokens::digest("legacy-token"), m_clock.clock()() + day});

        const QString keyFile = m_dir->filePath("device-id.key");
        QString error;
        const auto key = DeviceKey::loadOrCreate(keyFile, &error);
        QVERIFY2(key, qPrintable(error));
        // Masks out the owner's read and write bits; any remaining bit, such as group or other
        // access, fails the comparison.
        QCOMPARE(QFileInfo(keyFile).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0);
        QCOMPARE(DeviceKey::loadOrCreate(keyFile, &error)->hash("x"), key->hash("x")); // made once, then read
        Database restarted(m_db->config());
        // The key has to be set before open, because open is where the stored plain ids are
        // converted.
        restarted.setDeviceKey(*key);
        restarted.open();
        QVERIFY(!m_db->exec("SELECT 1 FROM devices WHERE device_id LIKE '%legacy%'").next());
        AccountStore accounts(restarted, m_clock.clock());
        QCOMPARE(accounts.authenticate("legacy-token")->accountId, accountId);
        // A fresh login with the plain id must hash to the converted row; otherwise it would
        // create a second account.
        QCOMPARE(accounts.authenticate(accounts.login("legacy-phone").token)->accountId, accountId);

        // Another key would turn every device into a stranger: refused, nothing changed.
        Database otherKey(m_db->config());
        otherKey.setDeviceKey(DeviceKey::random());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, otherKey.open());
        QCOMPARE(accounts.authenticate("legacy-token")->accountId, accountId);
    }

    // Compares the stored bytes as well as the digest, size and path, and reads the release back
    // through find to show that non-ASCII notes survive the database.
    void publishKeepsTheArchiveWithItsDigest()
    {
        ReleaseStore releases(*m_db, m_dir->path(), m_clock.clock());
        const QByteArray zip = "PK\x03\x04 release bytes";
        const Release release = releases.publish(draft("windows", 19, "1.9.0", "新功能", false), writeArchive(zip));
        QCOMPARE(release.sha256, QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex());
        QCOMPARE(release.sizeBytes, zip.size());
        QCOMPARE(release.downloadPath(), QStringLiteral("/api/v1/update/download/windows/19/upload.zip"));
        QFile stored(releases.absolutePath(release));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), zip);
        QCOMPARE(releases.find("windows", 19)->notes, QStringLiteral("新功能"));
    }

    void publishRefuses_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<qint64>("versionCode");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("version already published") << "windows" << 19LL << QByteArray("PK\x03\x04");
        QTest::newRow("not a zip") << "windows" << 20LL << QByteArray("MZ executable");
        // The platform becomes a segment of the download path, so separators and dots must not get
        // through.
        QTest::newRow("bad platform") << "Win/../x" << 21LL << QByteArray("PK\x03\x04");
        QTest::newRow("version zero") << "windows" << 0LL << QByteArray("PK\x03\x04");
    }

    void publishRefuses()
    {
        QFETCH(QString, platform);
        QFETCH(qint64, versionCode);
        QFETCH(QByteArray, content);
        ReleaseStore releases(*m_db, m_dir->path(), m_clock.clock());
        // Version 19 exists before each refused attempt. In the first row the second upload has
        // the same version and file name but other bytes, so the final comparison would reveal an
        // overwritten archive.
        releases.publish(draft("windows", 19, "1.9.0"), writeArchive("PK\x03\x04 first"));
        QVERIFY_THROWS_EXCEPTION(PublishError, releases.publish(draft(platform, versionCode, "x"), writeArchive(content)));
        QSqlQuery count = m_db->exec("SELECT COUNT(*) FROM releases");
        count.next();
        QCOMPARE(count.value(0).toInt(), 1);
        QFile kept(releases.absolutePath(*releases.find("windows", 19)));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("PK\x03\x04 first"));
    }

    void updateOffer_data()
    {
        QTest::addColumn<qint64>("clientCode");
        QTest::addColumn<qint64>("offered"); // 0: none
        QTest::addColumn<bool>("force");
        // Published: 19, 20 (mandatory), 21; and 30 for another platform.
        QTest::newRow("newest is offered, mandatory one in between") << 18LL << 21LL << true;
        QTest::newRow("mandatory one already installed") << 20LL << 21LL << false;
        QTest::newRow("up to date") << 21LL << 0LL << false;
        QTest::newRow("ahead of the server") << 99LL << 0LL << false;
    }

    void updateOffer()
    {
        QFETCH(qint64, clientCode);
        QFETCH(qint64, offered);
        QFETCH(bool, force);
        ReleaseStore releases(*m_db, m_dir->path(), m_clock.clock());
        releases.publish(draft("windows", 19, "1.9.0"), writeArchive("PK 19"));
        releases.publish(draft("windows", 20, "2.0.0", "", true), writeArchive("PK 20"));
        releases.publish(draft("windows", 21, "2.1.0"), writeArchive("PK 21"));
        // Newer than every windows release and mandatory, so if platforms were mixed, the offered
        // version would become 30 for the clients at 18, 20 and 21.
        releases.publish(draft("linux", 30, "3.0.0", "", true), writeArchive("PK 30"));
        const UpdateOffer offer = releases.offer("windows", clientCode);
        QCOMPARE(offer.latest ? offer.latest->versionCode : 0, offered);
        QCOMPARE(offer.force, force);
    }
};

QTEST_GUILESS_MAIN(StoreTest)
#include "store_test.moc"
