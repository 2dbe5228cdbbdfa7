// The check a downloaded release archive passes before the updater gets it: the
// server's digest, and the release signature when the program trusts keys.
#include "services/archive_check.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sodium.h>

// Lets the result type travel through the meta-type system, which addColumn and QFETCH use to
// carry the expected value from a row to the test.
Q_DECLARE_METATYPE(ArchiveCheck::Result)

class TestArchiveCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void archivesAreCheckedAgainstDigestAndKeys_data();
    void archivesAreCheckedAgainstDigestAndKeys();
};

namespace {

struct KeyPair
{
    // libsodium writes into these buffers through raw pointers and never resizes them, so both
    // need their full length before a key pair is generated.
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');
};

KeyPair makeKeyPair()
{
    KeyPair pair;
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char *>(pair.secretKey.data()));
    return pair;
}

// Ed25519ph, as solvane-server publish signs.
QString sign(const QByteArray &bytes, const KeyPair &key)
{
    // The multi-part calls hash the message first and sign that hash. A signature made with the
    // one-shot crypto_sign_detached would not verify against this form, so signer and checker must
    // use the same one.
    crypto_sign_state state;
    crypto_sign_init(&state);
    crypto_sign_update(&state, reinterpret_cast<const unsigned char *>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()));
    // A signature is 64 bytes, which gives 88 characters of base64 with padding. The length is
    // fixed, so the final call may take a null pointer for it.
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_final_create(&state, reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(key.secretKey.constData()));
    return QString::fromLatin1(signature.toBase64());
}

// Gives 64 lower-case hex digits; the upper-case row below shows that the comparison ignores case.
QString digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// More than one read chunk, so the streaming pass is what is checked.
QByteArray archiveBytes()
{
    QByteArray bytes = "PK\x03\x04";
    // The loop is bounded by the size reached, not by the counter. The content is the same on each
    // run, so its digest is too.
    for (int i = 0; bytes.size() < 1'500'000; ++i)
        bytes += QByteArray::number(i) + ' ';
    return bytes;
}

} // namespace

void TestArchiveCheck::initTestCase()
{
    // A negative result means failure; 1 means already initialised and is fine. Qt Test runs this
    // before the data function, which already generates keys and signs.
    QVERIFY(sodium_init() >= 0);
}

void TestArchiveCheck::archivesAreCheckedAgainstDigestAndKeys_data()
{
    using Result = ArchiveCheck::Result;
    QTest::addColumn<QByteArray>("served");      // the archive as downloaded
    QTest::addColumn<QString>("sha256");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QList<QByteArray>>("trusted");
    QTest::addColumn<Result>("expected");
    const QByteArray archive = archiveBytes();
    QByteArray tampered = archive;
    // Past the four opening bytes the archive holds only digits and spaces, so this always changes
    // it. Writing detaches the copy and leaves the original intact.
    tampered[700'000] = '!';
    const KeyPair current = makeKeyPair(), next = makeKeyPair(), foreign = makeKeyPair();
    const QString digest = digestOf(archive), signature = sign(archive, current);

    QTest::newRow("no keys: the digest decides") << archive << digest << QString() << QList<QByteArray>() << Result::Accepted;
    QTest::newRow("digest in upper case") << archive << digest.toUpper() << QString() << QList<QByteArray>() << Result::Accepted;
    QTest::newRow("digest differs") << tampered << digest << QString() << QList<QByteArray>() << Result::DigestMismatch;
    QTest::newRow("digest with a trailing space") << archive << digest + ' ' << QString() << QList<QByteArray>() << Result::DigestMismatch;
    // An empty digest does not skip the digest check: even a good signature from a trusted key
    // cannot make up for it.
    QTest::newRow("no digest") << archive << QString() << signature << QList{current.publicKey} << Result::DigestMismatch;
    QTest::newRow("signed with the trusted key") << archive << digest << signature << QList{current.publicKey} << Result::Accepted;
    // The matching key comes second, so the check has to go on after the first key fails.
    QTest::newRow("signed with the old of two keys during rotation")
        << archive << digest << signature << QList{next.publicKey, current.publicKey} << Result::Accepted;
    QTest::newRow("signed with a key not trusted")
        << archive << digest << sign(archive, foreign) << QList{current.publicKey, next.publicKey} << Result::BadSignature;
    // The digest fits the changed bytes here, which leaves the signature as the one thing that can
    // expose the change.
    QTest::newRow("changed with its digest (the server is not ours)")
        << tampered << digestOf(tampered) << signature << QList{current.publicKey} << Result::BadSignature;
    QTest::newRow("unsigned while keys are trusted") << archive << digest << QString() << QList{current.publicKey} << Result::Unsigned;
    // 40 base64 characters decode to 30 bytes, short of the 64 needed. That counts as having no
    // signature, not as a bad one.
    QTest::newRow("signature cut short")
        << archive << digest << signature.left(40) << QList{current.publicKey} << Result::Unsigned;
    // Has the 88 characters of a real signature, so a check of the text's length alone would let
    // it through.
    QTest::newRow("signature not base64")
        << archive << digest << QString(88, '*') << QList{current.publicKey} << Result::Unsigned;
}

void TestArchiveCheck::archivesAreCheckedAgainstDigestAndKeys()
{
    QFETCH(QByteArray, served);
    QFETCH(QString, sha256);
    QFETCH(QString, signature);
    QFETCH(QList<QByteArray>, trusted);
    QFETCH(ArchiveCheck::Result, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("solvane.zip");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(served) == served.size());
    // Closing flushes what is still buffered, so verify finds the complete archive when it reads
    // the path.
    file.close();
    QCOMPARE(ArchiveCheck::verify(path, sha256, signature, trusted), expected);
    // Repeated for each row, including the one with an empty digest: a file that cannot be read is
    // reported as such before the digest is judged.
    QCOMPARE(ArchiveCheck::verify(dir.filePath("missing.zip"), sha256, signature, {}), ArchiveCheck::Result::Unreadable);
}

QTEST_GUILESS_MAIN(TestArchiveCheck)
#include "tst_archive_check.moc"
