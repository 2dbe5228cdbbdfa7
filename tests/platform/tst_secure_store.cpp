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
    QVERIFY(QCoro::waitFor(store.remove("auth_token")));
}

} // namespace

void TestSecureStore::fileStoreRoundTripsOwnerOnly()
{
    QTemporaryDir dir;
    FileSecureStore store(dir.filePath("secrets.json"));
    roundTrip(store);
    QVERIFY(QCoro::waitFor(store.write("device_id", "d")));
    const auto permissions = QFileInfo(dir.filePath("secrets.json")).permissions();
    QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

void TestSecureStore::keychainStoreRoundTrips()
{
    QTemporaryDir dir;
    const bool withKeyring = qEnvironmentVariableIsSet("SOLVANE_TEST_KEYRING");
    if (!withKeyring)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No secret service available"));
    KeychainSecureStore store(QStringLiteral("SolvaneTest"), dir.filePath("secrets.json"));
    roundTrip(store);
    QCOMPARE(QFileInfo::exists(dir.filePath("secrets.json")), !withKeyring);
}

void TestSecureStore::fileStoreTellsAbsentFromUnreadable_data()
{
    QTest::addColumn<QByteArray>("file");  // empty: no file at all
    QTest::addColumn<SecretLookup::Status>("status");
    QTest::newRow("no file yet") << QByteArray() << SecretLookup::Status::Missing;
    QTest::newRow("key not in the file") << QByteArray(R"({"auth_token":"t"})") << SecretLookup::Status::Missing;
    QTest::newRow("stored") << QByteArray(R"({"device_id":"d-1"})") << SecretLookup::Status::Found;
    QTest::newRow("damaged file") << QByteArray(R"({"device_id":"d-)") << SecretLookup::Status::Failed;
    QTest::newRow("not an object") << QByteArray(R"(["d-1"])") << SecretLookup::Status::Failed;
}

void TestSecureStore::fileStoreTellsAbsentFromUnreadable()
{
    QFETCH(QByteArray, file);
    QFETCH(SecretLookup::Status, status);
    QTemporaryDir dir;
    if (!file.isEmpty()) {
        QFile written(dir.filePath("secrets.json"));
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write(file) == file.size());
    }
    FileSecureStore store(dir.filePath("secrets.json"));
    const SecretLookup found = QCoro::waitFor(store.lookup("device_id"));
    QCOMPARE(found.status, status);
    QCOMPARE(found.value, status == SecretLookup::Status::Found ? QString("d-1") : QString());
}

QTEST_GUILESS_MAIN(TestSecureStore)
#include "tst_secure_store.moc"
