#include "platform/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPreferencesStore : public QObject
{
    Q_OBJECT

private slots:
    void valuesKeepTheirTypeAcrossReopen_data();
    void valuesKeepTheirTypeAcrossReopen();
    void typedGettersRefuseOtherTypes();
    void listsRemovesAndClears();
    void corruptFileIsSetAsideAndStoreStartsEmpty_data();
    void corruptFileIsSetAsideAndStoreStartsEmpty();
    void unwritableFileKeepsOldValue();
};

void TestPreferencesStore::valuesKeepTheirTypeAcrossReopen_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");
    QTest::newRow("text") << QVariant(QStringLiteral("阅读 ✓")) << int(QMetaType::QString);
    QTest::newRow("empty text") << QVariant(QString()) << int(QMetaType::QString);
    QTest::newRow("integer") << QVariant(qint64(42)) << int(QMetaType::LongLong);
    QTest::newRow("large integer") << QVariant(qint64(9007199254740993)) << int(QMetaType::LongLong);
    QTest::newRow("real that looks whole") << QVariant(5.0) << int(QMetaType::Double);
    QTest::newRow("real") << QVariant(0.1) << int(QMetaType::Double);
    QTest::newRow("boolean") << QVariant(false) << int(QMetaType::Bool);
}

void TestPreferencesStore::valuesKeepTheirTypeAcrossReopen()
{
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    QVERIFY(PreferencesStore(path).setValue("k", value));

    const PreferencesStore reopened(path);
    QCOMPARE(reopened.value("k").typeId(), type);
    QCOMPARE(reopened.value("k"), value);
}

void TestPreferencesStore::typedGettersRefuseOtherTypes()
{
    QTemporaryDir dir;
    PreferencesStore store(dir.filePath("prefs.json"));
    store.setInteger("n", 3);
    store.setString("s", "3");
    QCOMPARE(store.integer("n"), std::optional<qint64>(3));
    QCOMPARE(store.string("n"), std::nullopt);
    QCOMPARE(store.real("n"), std::nullopt);
    QCOMPARE(store.integer("s"), std::nullopt);
    QCOMPARE(store.boolean("missing"), std::nullopt);
    QVERIFY(!store.setValue("list", QVariant(QStringList{"a"})));
    QVERIFY(!store.contains("list"));
}

void TestPreferencesStore::listsRemovesAndClears()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    PreferencesStore store(path);
    store.setString("b", "x");
    store.setBoolean("a", true);
    store.setReal("c", 1.5);
    QCOMPARE(store.keys(), (QStringList{"a", "b", "c"}));

    QVERIFY(store.remove("b"));
    QVERIFY(store.remove("never-there"));
    QCOMPARE(PreferencesStore(path).keys(), (QStringList{"a", "c"}));

    QVERIFY(store.clear());
    QVERIFY(store.keys().isEmpty());
    QVERIFY(PreferencesStore(path).keys().isEmpty());
}

void TestPreferencesStore::corruptFileIsSetAsideAndStoreStartsEmpty_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("half written") << QByteArray(R"({"version":1,"values":{"a":{"type":"str)");
    QTest::newRow("not an object") << QByteArray("[1,2]");
    QTest::newRow("wrong tag") << QByteArray(R"({"version":1,"values":{"a":{"type":"integer","value":1.5}}})");
    QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe", 3);
}

void TestPreferencesStore::corruptFileIsSetAsideAndStoreStartsEmpty()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read"));
    PreferencesStore store(path);
    QVERIFY(store.keys().isEmpty());
    const QStringList aside = QDir(dir.path()).entryList({"prefs.json.corrupt-*"});
    QCOMPARE(aside.size(), 1);

    QVERIFY(store.setString("fresh", "start"));
    QCOMPARE(PreferencesStore(path).string("fresh"), std::optional<QString>("start"));
}

void TestPreferencesStore::unwritableFileKeepsOldValue()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("locked");
    QDir().mkpath(folder);
    PreferencesStore store(folder + "/prefs.json");
    QVERIFY(store.setString("k", "old"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(folder).isWritable())
        QSKIP("running with rights that ignore folder permissions");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write preferences"));
    QVERIFY(!store.setString("k", "new"));
    QCOMPARE(store.string("k"), std::optional<QString>("old"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "tst_preferences_store.moc"
