/*
 * Checks PreferencesStore on real files, mostly by writing through one store and reading through
 * another opened on the same path. A setter changes the values in memory at once and leaves the
 * file to a worker, so a test that looks at the disk first calls flush(), awaits written() or lets
 * the store be destroyed. Further tests cover damaged files, two stores sharing one file, and
 * writes that fail and are tried again. Expected warnings are announced with QTest::ignoreMessage
 * before the step that logs them; one that never comes fails the test.
 */
#include "file_size_limit.h"
#include "platform/preferences_store.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

// Each test works in a temporary folder of its own, so none depends on files left by another. The
// stores are declared after their folder and are thus destroyed before it is removed.
class TestPreferencesStore : public QObject
{
    Q_OBJECT

private slots:
    void valuesKeepTheirTypeAcrossReopen_data();
    void valuesKeepTheirTypeAcrossReopen();
    void typedGettersRefuseOtherTypes();
    void listsRemovesAndClears();
    void unreadableFileIsSetAsideAndStoreStartsEmpty_data();
    void unreadableFileIsSetAsideAndStoreStartsEmpty();
    void damagedEntriesLeaveTheRestReadable_data();
    void damagedEntriesLeaveTheRestReadable();
    void eachDamagedFileGetsItsOwnAsideName();
    void unwritableFileKeepsOldValue();
    void changeTimesTravelWithTheValues();
    void aBatchIsOneWriteAndLaterChangesFold();
    void aSlowWriteDoesNotHoldTheCaller();
    void anotherWritersChangesAreKept();
    void aCallerCanAwaitTheWrite();
    void aFullDiskKeepsTheChangeAndRetries_data();
    void aFullDiskKeepsTheChangeAndRetries();
};

void TestPreferencesStore::valuesKeepTheirTypeAcrossReopen_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");
    QTest::newRow("text") << QVariant(QStringLiteral("阅读 ✓")) << int(QMetaType::QString);
    QTest::newRow("empty text") << QVariant(QString()) << int(QMetaType::QString);
    QTest::newRow("integer") << QVariant(qint64(42)) << int(QMetaType::LongLong);
    // This is 2^53 + 1, the first whole number a double cannot hold. Passed through a plain JSON
    // number it would come back as 9007199254740992.
    QTest::newRow("large integer") << QVariant(qint64(9007199254740993)) << int(QMetaType::LongLong);
    // JSON does not tell 5.0 from 5, so this comes back as a real only if the type is stored
    // beside the value.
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
    // The store is a temporary that ends with this statement, with no flush() called. The value
    // can be read back only because destroying a store completes its pending write.
    QVERIFY(PreferencesStore(path).setValue("k", value));

    const PreferencesStore reopened(path);
    // Compared apart from the value, because QVariant treats numbers of different types as equal
    // when their values match: an integer 5 would pass for 5.0.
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
    // Not even an integer is widened to a real; a getter answers only for the type that was
    // stored.
    QCOMPARE(store.real("n"), std::nullopt);
    QCOMPARE(store.integer("s"), std::nullopt);
    QCOMPARE(store.boolean("missing"), std::nullopt);
    // A list is not a type the store takes. It is refused with false, and no key is left behind.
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
    // The keys come back sorted, though they were set in the order b, a, c.
    QCOMPARE(store.keys(), (QStringList{"a", "b", "c"}));

    QVERIFY(store.remove("b"));
    // Removing a key that is not there counts as success, so callers need not check first.
    QVERIFY(store.remove("never-there"));
    QVERIFY(store.flush());
    QCOMPARE(PreferencesStore(path).keys(), (QStringList{"a", "c"}));

    QVERIFY(store.clear());
    QVERIFY(store.keys().isEmpty());
    // clear() has emptied the values in memory; the file follows only with this write.
    QVERIFY(store.flush());
    QVERIFY(PreferencesStore(path).keys().isEmpty());
}

namespace {

// Puts raw bytes in place without going through a store, replacing what was there. The file is
// closed on return, so a store opened next reads the full content.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A file that cannot be opened reads as empty, so a comparison with non-empty content also proves
// that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestPreferencesStore::unreadableFileIsSetAsideAndStoreStartsEmpty_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("half written") << QByteArray(R"({"version":1,"values":{"a":{"type":"str)");
    QTest::newRow("not an object") << QByteArray("[1,2]");
    QTest::newRow("values not an object") << QByteArray(R"({"version":1,"values":[]})");
    // The length is given because the first byte is zero, which would otherwise end the string at
    // once.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe", 3);
}

void TestPreferencesStore::unreadableFileIsSetAsideAndStoreStartsEmpty()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    writeFile(path, content);

    // Announced before the store is made, as the constructor is what reads the file and logs this.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read; moved aside"));
    PreferencesStore store(path);
    QVERIFY(store.keys().isEmpty());
    const QStringList aside = QDir(dir.path()).entryList({"prefs.json.corrupt-*"});
    QCOMPARE(aside.size(), 1);
    // The bytes are kept exactly as found, so whatever can be saved from them by hand is still
    // there.
    QCOMPARE(readFile(dir.filePath(aside.first())), content);

    // The store must be usable right after the loss, with its new file at the old path.
    QVERIFY(store.setString("fresh", "start"));
    QVERIFY(store.flush());
    QCOMPARE(PreferencesStore(path).string("fresh"), std::optional<QString>("start"));
}

void TestPreferencesStore::damagedEntriesLeaveTheRestReadable_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QVariant>("read"); // what "odd" reads as; invalid when dropped
    QTest::newRow("unknown type") << QByteArray(R"({"type":"list","value":["a"]})") << true << QVariant();
    // An integer entry with a fraction is dropped, not rounded to 1 or 2.
    QTest::newRow("integer with a fraction") << QByteArray(R"({"type":"integer","value":1.5})") << true << QVariant();
    QTest::newRow("not an entry") << QByteArray("7") << true << QVariant();
    // Older or hand-edited files write a small integer as a plain number: it is readable.
    QTest::newRow("integer as a number") << QByteArray(R"({"type":"integer","value":42})") << false
                                         << QVariant(qint64(42));
}

void TestPreferencesStore::damagedEntriesLeaveTheRestReadable()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, damaged);
    QFETCH(QVariant, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    // The odd entry stands between sound ones, so reading has to go on past it. The read_map value
    // is itself JSON in a string, whose escaped quotes must survive as well.
    const QByteArray content = R"({"version":1,"values":{"read_map":{"type":"string","value":"{\"stage_01.1.1\":5}"},)"
                               R"("api_base_url":{"type":"string","value":""},"odd":)" + entry
                               + R"(,"update_only_wifi":{"type":"boolean","value":false}}})";
    writeFile(path, content);

    if (damaged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has unreadable entries; its readable ones are kept"));
    PreferencesStore store(path);
    // The reading record, the offline choice and the update setting all survive.
    QCOMPARE(store.string("read_map"), std::optional<QString>(R"({"stage_01.1.1":5})"));
    QCOMPARE(store.string("api_base_url"), std::optional<QString>(""));
    QCOMPARE(store.boolean("update_only_wifi"), std::optional<bool>(false));
    // A dropped entry reads as an invalid QVariant, the same as a key that was never set.
    QCOMPARE(store.value("odd"), read);
    const QStringList aside = QDir(dir.path()).entryList({"prefs.json.corrupt-*"});
    // One bad entry is enough for a copy to be set aside, while the plain-number integer is read
    // without one.
    QCOMPARE(aside.size(), damaged ? 1 : 0);
    if (damaged)
        QCOMPARE(readFile(dir.filePath(aside.first())), content);
    // The original stays until a write replaces it with the readable entries.
    QCOMPARE(readFile(path), content);
    // Any change makes the store write its file again, this time without the damaged entry.
    QVERIFY(store.setInteger("n", 1));
    QVERIFY(store.flush());
    QCOMPARE(PreferencesStore(path).string("api_base_url"), std::optional<QString>(""));
}

// The three stores open within moments of each other, so an aside name made from the time alone
// could repeat and overwrite an earlier copy.
void TestPreferencesStore::eachDamagedFileGetsItsOwnAsideName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    for (const QByteArray &content : {QByteArray("first"), QByteArray("second"), QByteArray("third")}) {
        writeFile(path, content);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("moved aside"));
        PreferencesStore store(path);
    }
    QStringList kept;
    for (const QString &name : QDir(dir.path()).entryList({"prefs.json.corrupt-*"}))
        kept << QString::fromUtf8(readFile(dir.filePath(name)));
    // The names need not sort in the order the files were written, so the contents are compared as
    // a sorted list.
    kept.sort();
    QCOMPARE(kept, (QStringList{"first", "second", "third"}));
}

void TestPreferencesStore::unwritableFileKeepsOldValue()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("locked");
    QDir().mkpath(folder);
    PreferencesStore store(folder + "/prefs.json");
    QVERIFY(store.setString("k", "old"));
    QVERIFY(store.flush());
    // Without the write right no file can be created in the folder or renamed into it. The execute
    // right stays, so that the old file can still be reached and read.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root, for one, may write in spite of the permissions, and the failure this test needs would
    // never happen.
    if (QFileInfo(folder).isWritable())
        QSKIP("running with rights that ignore folder permissions");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write preferences"));
    // Setting succeeds because it only changes memory; the failure to write shows in flush().
    QVERIFY(store.setString("k", "new"));
    QVERIFY(!store.flush());
    QCOMPARE(PreferencesStore(folder + "/prefs.json").string("k"), std::optional<QString>("old"));
    // Also needed so that the temporary folder can be emptied when the test ends.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The change was kept for the next write.
    QVERIFY(store.flush());
    QCOMPARE(PreferencesStore(folder + "/prefs.json").string("k"), std::optional<QString>("new"));
}

void TestPreferencesStore::changeTimesTravelWithTheValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    {
        PreferencesStore store(path);
        // A fixed clock makes the recorded time exact enough to compare.
        store.setClock([] { return qint64(1772600000000); });
        store.setString("mine", "x");
        // setValues() takes the change time from its caller, so the 0 given here is recorded in
        // place of the clock's time.
        store.setValues({{"theirs", qint64(3)}}, 0);
        QCOMPARE(store.changedAt("mine"), qint64(1772600000000));
        QCOMPARE(store.changedAt("theirs"), qint64(0));
    }
    // The block above has ended, and with it the first store, so its values and times are on disk
    // by now.
    const PreferencesStore reopened(path);
    QCOMPARE(reopened.changedAt("mine"), qint64(1772600000000));
    QCOMPARE(reopened.changedAt("theirs"), qint64(0));
    // A file from before change times were kept reads as "not known".
    writeFile(path, R"({"version":1,"values":{"k":{"type":"integer","value":"7"}}})");
    // 0 thus marks an unknown time, both here and where a caller passed it. The value is a number
    // in quotes, and it still reads as an integer.
    QCOMPARE(PreferencesStore(path).changedAt("k"), qint64(0));
    QCOMPARE(PreferencesStore(path).integer("k"), std::optional<qint64>(7));
}

void TestPreferencesStore::aBatchIsOneWriteAndLaterChangesFold()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    PreferencesStore store(path);
    QHash<QString, QVariant> batch;
    for (int i = 0; i < 5000; ++i)
        batch.insert(QStringLiteral("bookmark_%1").arg(i), qint64(i));
    QVERIFY(store.setValues(batch, 0));
    // Already 1 without a flush(), so a write is counted when it is handed over and not when it is
    // finished.
    QCOMPARE(store.writeCount(), 1);
    // While that write runs, a hundred changes wait as one.
    for (int i = 0; i < 100; ++i)
        store.setInteger("counter", i);
    QVERIFY(store.flush());
    // One write for the batch and one for all hundred changes to the counter.
    QCOMPARE(store.writeCount(), 2);
    const PreferencesStore reopened(path);
    // The 5000 bookmarks and the counter.
    QCOMPARE(reopened.keys().size(), 5001);
    // Of the changes folded together the last one wins.
    QCOMPARE(reopened.integer("counter"), std::optional<qint64>(99));
    // A batch is all or nothing: one value of a type the store does not take keeps the others out
    // as well.
    QVERIFY(!store.setValues({{"good", 1}, {"bad", QVariant(QStringList{"a"})}}, 0));
    QVERIFY(!store.contains("good"));
}

void TestPreferencesStore::aSlowWriteDoesNotHoldTheCaller()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    PreferencesStore store(path);
    // Another writer holds the file: the write waits on the worker, the caller does not.
    QLockFile other(path + ".lock");
    QVERIFY(other.lock());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(store.setString("k", "v"));
    // The new value is readable at once, even though the file does not exist yet, as checked
    // below.
    QCOMPARE(store.string("k"), std::optional<QString>("v"));
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY(!QFile::exists(path));
    // Released before flush(), which has to wait for a write that needs this lock.
    other.unlock();
    QVERIFY(store.flush());
    QCOMPARE(PreferencesStore(path).string("k"), std::optional<QString>("v"));
}

void TestPreferencesStore::anotherWritersChangesAreKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    PreferencesStore first(path);
    PreferencesStore second(path); // read before the first one wrote
    // Both write the same list; the rule keeps the entries of both.
    const auto unite = [](const QVariant &inFile, const QVariant &ours) {
        QStringList items = inFile.toString().split(',') + ours.toString().split(',');
        items.removeDuplicates();
        items.sort();
        return QVariant(items.join(','));
    };
    first.setMergeRule("list", unite);
    second.setMergeRule("list", unite);

    first.setString("from_first", "1");
    first.setString("list", "a");
    QVERIFY(first.flush());
    // The second store still knows nothing of the first one's keys. Its write has to take them
    // from the file, or from_first would be lost.
    second.setString("from_second", "2");
    second.setString("list", "b");
    QVERIFY(second.flush());

    const PreferencesStore reopened(path);
    QCOMPARE(reopened.keys(), (QStringList{"from_first", "from_second", "list"}));
    QCOMPARE(reopened.string("list"), std::optional<QString>("a,b"));
    // The second store now sees what the first one wrote.
    QCOMPARE(second.string("from_first"), std::optional<QString>("1"));
    QCOMPARE(second.string("list"), std::optional<QString>("a,b"));
}

void TestPreferencesStore::aCallerCanAwaitTheWrite()
{
    QTemporaryDir dir;
    PreferencesStore store(dir.filePath("prefs.json"));
    store.setInteger("n", 1);
    // Yields true once the change is on disk, for callers that run as coroutines and cannot block
    // in flush().
    QVERIFY(QCoro::waitFor(store.written()));
    QCOMPARE(PreferencesStore(dir.filePath("prefs.json")).integer("n"), std::optional<qint64>(1));

    // A folder where the file belongs: no write can succeed, whatever the rights.
    PreferencesStore blocked(dir.filePath("folder"));
    // Made only after the store was opened, so that the store starts from a missing file and meets
    // the folder when it writes.
    QVERIFY(QDir().mkpath(dir.filePath("folder")));
    blocked.setInteger("n", 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write preferences"));
    QVERIFY(!QCoro::waitFor(blocked.written()));
}

void TestPreferencesStore::aFullDiskKeepsTheChangeAndRetries_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("cause");
    QTest::newRow("not even the lock file fits") << 0 << "cannot create the lock file .*prefs.json.lock: File too large";
    // 400 bytes hold the small lock file but not a file with a text of 1000 characters, so the
    // failure moves on from the lock to the preferences.
    QTest::newRow("the lock fits, the file does not") << 400 << "cannot write .*prefs.json: File too large";
}

void TestPreferencesStore::aFullDiskKeepsTheChangeAndRetries()
{
    QFETCH(int, room);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.json");
    PreferencesStore store(path);
    // Written before the limit is set, so there is an old file that a failed write could damage.
    store.setString("mark", "old");
    QVERIFY(store.flush());

    FileSizeLimit full(room);
    // The log names the cause, once however often the write is tried again.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write preferences: " + cause));
    store.setString("mark", QString(1000, u'x'));
    QVERIFY(!QCoro::waitFor(store.written()));
    // Memory keeps the new value while the disk keeps the whole old one: a failed write must not
    // leave a cut-off file.
    QCOMPARE(store.string("mark"), std::optional(QString(1000, u'x')));
    QCOMPARE(PreferencesStore(path).string("mark"), std::optional<QString>("old"));
    QTest::qWait(PreferencesStore::retryIntervalMs + 500); // one retry meets the same full disk
    // The failed retry must not drop the change, or nothing would be left to write once there is
    // room.
    QVERIFY(store.writesPending());

    full.lift();
    // No flush() here: the store's own retry has to bring the change to disk. Two intervals leave
    // time for the next attempt to come round and finish.
    QTRY_VERIFY_WITH_TIMEOUT(!store.writesPending(), 2 * PreferencesStore::retryIntervalMs);
    QCOMPARE(PreferencesStore(path).string("mark"), std::optional(QString(1000, u'x')));
}

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "tst_preferences_store.moc"
