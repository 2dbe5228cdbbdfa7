/*
 * Checks the two secret stores through the SecureStore interface they share: what is written comes
 * back, a removed secret stays away, and absence can be told from a failed read. Each case works
 * on a secrets.json in its own temporary directory, and QCoro::waitFor drives every coroutine to
 * its end, so the steps run in sequence. The environment variable SOLVANE_TEST_KEYRING decides how
 * the keychain cases run. The last case joins both stores on one file and follows secrets from it
 * into the keychain.
 */
#include "platform/file_secure_store.h"
#include "platform/keychain_secure_store.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The keychain case runs only inside a D-Bus session with an unlocked test keyring
// (see run_with_keyring.sh); elsewhere it checks the owner-only file fallback.
class TestSecureStore : public QObject
{
    Q_OBJECT

private slots:
    void fileStoreRoundTripsOwnerOnly();
    void keychainStoreRoundTrips();
    void fileStoreTellsAbsentFromUnreadable_data();
    void fileStoreTellsAbsentFromUnreadable();
    void fallbackSecretsMoveIntoTheKeychain_data();
    void fallbackSecretsMoveIntoTheKeychain();
};

namespace {

void roundTrip(SecureStore &store)
{
    QVERIFY(QCoro::waitFor(store.write("auth_token", "secret-1")));
    QCOMPARE(QCoro::waitFor(store.read("auth_token")), std::optional<QString>("secret-1"));
    QVERIFY(QCoro::waitFor(store.write("auth_token", "secret-2")));
    QCOMPARE(QCoro::waitFor(store.read("auth_token")), std::optional<QString>("secret-2"));
    QVERIFY(QCoro::waitFor(store.remove("auth_token")));
    QCOMPARE(QCoro::waitFor(store.read("auth_token")), std::nullopt);
    QCOMPARE(QCoro::waitFor(store.lookup("auth_token")).status, SecretLookup::Status::Missing);
    // Removing an absent key counts as success; the clearing step of the move case relies on that
    // with a fresh keyring.
    QVERIFY(QCoro::waitFor(store.remove("auth_token")));
}

} // namespace

void TestSecureStore::fileStoreRoundTripsOwnerOnly()
{
    QTemporaryDir dir;
    FileSecureStore store(dir.filePath("secrets.json"));
    roundTrip(store);
    // The round trip removed its key, so a secret is written again to have a file with content
    // whose permissions can be read.
    QVERIFY(QCoro::waitFor(store.write("device_id", "d")));
    const auto permissions = QFileInfo(dir.filePath("secrets.json")).permissions();
    QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

void TestSecureStore::keychainStoreRoundTrips()
{
    QTemporaryDir dir;
    const bool withKeyring = qEnvironmentVariableIsSet("SOLVANE_TEST_KEYRING");
    // The expectation is set before the store exists, so it covers a warning from the constructor
    // as well. Qt Test fails the case if the message never comes.
    if (!withKeyring)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No secret service available"));
    KeychainSecureStore store(QStringLiteral("SolvaneTest"), dir.filePath("secrets.json"));
    roundTrip(store);
    // With a keyring no file may appear; without one the file has to be there even though its last
    // key was removed.
    QCOMPARE(QFileInfo::exists(dir.filePath("secrets.json")), !withKeyring);
}

void TestSecureStore::fileStoreTellsAbsentFromUnreadable_data()
{
    QTest::addColumn<QByteArray>("file");  // empty: no file at all
    QTest::addColumn<SecretLookup::Status>("status");
    QTest::newRow("no file yet") << QByteArray() << SecretLookup::Status::Missing;
    QTest::newRow("key not in the file") << QByteArray(R"({"auth_token":"t"})") << SecretLookup::Status::Missing;
    QTest::newRow("stored") << QByteArray(R"({"device_id":"d-1"})") << SecretLookup::Status::Found;
    // Cut off inside the string: damage must not pass for absence.
    QTest::newRow("damaged file") << QByteArray(R"({"device_id":"d-)") << SecretLookup::Status::Failed;
    QTest::newRow("not an object") << QByteArray(R"(["d-1"])") << SecretLookup::Status::Failed;
}

void TestSecureStore::fileStoreTellsAbsentFromUnreadable()
{
    QFETCH(QByteArray, file);
    QFETCH(SecretLookup::Status, status);
    QTemporaryDir dir;
    if (!file.isEmpty()) {
        // The inner scope closes the file, which flushes the bytes before the store reads them.
        QFile written(dir.filePath("secrets.json"));
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write(file) == file.size());
    }
    FileSecureStore store(dir.filePath("secrets.json"));
    const SecretLookup found = QCoro::waitFor(store.lookup("device_id"));
    QCOMPARE(found.status, status);
    QCOMPARE(found.value, status == SecretLookup::Status::Found ? QString("d-1") : QString());
}

void TestSecureStore::fallbackSecretsMoveIntoTheKeychain_data()
{
    QTest::addColumn<QString>("inKeychain");   // empty: nothing there yet
    QTest::addColumn<QString>("identity");     // what the device goes on with
    QTest::newRow("keychain empty: the file's identity moves") << QString() << "d-file";
    QTest::newRow("keychain holds one: it stays") << "d-keychain" << "d-keychain";
}

void TestSecureStore::fallbackSecretsMoveIntoTheKeychain()
{
    if (!qEnvironmentVariableIsSet("SOLVANE_TEST_KEYRING"))
        QSKIP("needs a keyring (see run_with_keyring.sh)");
    QFETCH(QString, inKeychain);
    QFETCH(QString, identity);
    QTemporaryDir dir;
    const QString file = dir.filePath("secrets.json");
    const QString service = QStringLiteral("SolvaneTestMove");
    // Built before the file has any secrets, so the move tested below has to come from a later
    // call, not from the constructor.
    KeychainSecureStore store(service, file);
    // The keyring outlives the temporary directory, so entries from another row or an aborted run
    // are cleared first.
    QVERIFY(QCoro::waitFor(store.remove("device_id")) && QCoro::waitFor(store.remove("auth_token")));
    if (!inKeychain.isEmpty())
        QVERIFY(QCoro::waitFor(store.write("device_id", inKeychain)));
    // A run without a keychain kept the identity and token in the owner-only file.
    FileSecureStore earlierRun(file);
    QVERIFY(earlierRun.writeNow("device_id", "d-file") && earlierRun.writeNow("auth_token", "t-file"));

    // In the second row the keychain's d-keychain wins and the file's d-file is dropped; the token
    // is only in the file and moves in both rows.
    QCOMPARE(QCoro::waitFor(store.read("device_id")), std::optional(identity));
    QCOMPARE(QCoro::waitFor(store.read("auth_token")), std::optional<QString>("t-file"));
    // Once both secrets have been read the file must be gone, even when its identity was not the
    // one used.
    QVERIFY(!QFileInfo::exists(file));
    // A later run finds them in the keychain alone.
    KeychainSecureStore nextRun(service, file);
    QCOMPARE(QCoro::waitFor(nextRun.read("device_id")), std::optional(identity));
    QCOMPARE(QCoro::waitFor(nextRun.read("auth_token")), std::optional<QString>("t-file"));
    // Removed means removed: no copy comes back from anywhere.
    QVERIFY(QCoro::waitFor(nextRun.remove("auth_token")));
    QCOMPARE(QCoro::waitFor(nextRun.read("auth_token")), std::nullopt);
    QVERIFY(QCoro::waitFor(nextRun.remove("device_id")));
}

QTEST_GUILESS_MAIN(TestSecureStore)
#include "tst_secure_store.moc"
