#include "platform/file_secure_store.h"
#include "platform/keychain_secure_store.h"

#include <QCoro/QCoroTask>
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

QTEST_GUILESS_MAIN(TestSecureStore)
#include "tst_secure_store.moc"
