/*
 * Exercises saving, looking up, listing and decoding section answers. The first three tests each
 * build their own TestPlatform, save through Answers::save and read back through forSection, list
 * or the store's raw keys, such as answer.stage_01.1.1. The last test needs no store: its data
 * function supplies pairs of key and stored value, and decode has to take or refuse them directly.
 */
#include "services/answers.h"
#include "test_platform.h"

#include <QTest>

// The answers to a section's questions as stored: one key per section, the latest first.
class TestAnswers : public QObject
{
    Q_OBJECT

private slots:
    void keptPerSectionAndListedLatestFirst();
    void emptyingKeepsTheKeyAndAnEmptyFirstSaveStoresNothing();
    void oversizedTextIsRefusedAndTheStoredAnswerStays();
    void readsOnlyAnAnswerOfItsOwnSection_data();
    void readsOnlyAnAnswerOfItsOwnSection();
};

void TestAnswers::keptPerSectionAndListedLatestFirst()
{
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    // Saved in rising order of the last field, 100 and then 300, so a list that merely kept the
    // order of saving would fail the comparison below. The line break in the text has to survive
    // storage too.
    const Answer first{"stage_01", "1.1", "1.1里 起初", "先写的\n第二行", 100};
    const Answer later{"stage_08", "8.2", "8.2里 爱惜光阴", "后写的", 300};
    QVERIFY(Answers::save(store, first));
    QVERIFY(Answers::save(store, later));
    QVERIFY(store.contains("answer.stage_01.1.1"));
    QCOMPARE(Answers::forSection(store, "stage_08", "8.2"), std::optional<Answer>(later));
    QCOMPARE(Answers::forSection(store, "stage_08", "8.3"), std::nullopt);

    platform.restart();
    // The preferences are fetched again because the reference above was taken before the restart.
    QCOMPARE(Answers::list(platform.preferences()), (QList<Answer>{later, first}));
}

void TestAnswers::emptyingKeepsTheKeyAndAnEmptyFirstSaveStoresNothing()
{
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    // With nothing stored yet, an empty text counts as a successful save although no key is
    // written.
    QVERIFY(Answers::save(store, {"stage_01", "1.1", "", "", 1}));
    QVERIFY(!store.contains("answer.stage_01.1.1"));

    QVERIFY(Answers::save(store, {"stage_01", "1.1", "", "写下", 2}));
    const qint64 changed = store.changedAt("answer.stage_01.1.1");
    // The same text again is no change: the key keeps its change time, so it is not sent again.
    QVERIFY(Answers::save(store, {"stage_01", "1.1", "", "写下", 3}));
    QCOMPARE(store.changedAt("answer.stage_01.1.1"), changed);
    // Emptied, not removed: the emptying travels to the other devices like any change.
    QVERIFY(Answers::save(store, {"stage_01", "1.1", "", "", 4}));
    // The arrow needs a present answer, so the emptied key must still decode; list, in contrast,
    // leaves it out.
    QCOMPARE(Answers::forSection(store, "stage_01", "1.1")->text, QString());
    QVERIFY(Answers::list(store).isEmpty());
}

void TestAnswers::oversizedTextIsRefusedAndTheStoredAnswerStays()
{
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    QVERIFY(Answers::save(store, {"stage_01", "1.1", "", "原来的回答", 1}));
    // One UTF-16 unit per character but three bytes in UTF-8, so a limit counted in bytes would
    // refuse the text that has to pass below. The limit itself is allowed; one more character is
    // not.
    const QString atLimit(Answers::kMaxTextLength, u'字');
    QVERIFY(!Answers::save(store, {"stage_01", "1.1", "", atLimit + u'字', 2}));
    QCOMPARE(Answers::forSection(store, "stage_01", "1.1")->text, QString("原来的回答"));
    QVERIFY(Answers::save(store, {"stage_01", "1.1", "", atLimit, 3}));
    QCOMPARE(Answers::forSection(store, "stage_01", "1.1")->text.size(), Answers::kMaxTextLength);
}

void TestAnswers::readsOnlyAnAnswerOfItsOwnSection_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("read");
    const QString answer = Answers::encode({"stage_01", "1.1", "t", "x", 1});
    QTest::newRow("its own") << "answer.stage_01.1.1" << QVariant(answer) << true;
    QTest::newRow("another section's") << "answer.stage_01.1.2" << QVariant(answer) << false;
    QTest::newRow("not JSON") << "answer.stage_01.1.1" << QVariant("x") << false;
    QTest::newRow("a number") << "answer.stage_01.1.1" << QVariant(qint64(5)) << false;
    QTest::newRow("text not a string") << "answer.stage_01.1.1"
                                       << QVariant(R"({"stage":"stage_01","section":"1.1","text":5})") << false;
    // Built with encode because save refuses this length; decode has to apply the limit itself to
    // a value that reached the store another way.
    QTest::newRow("over the limit") << "answer.stage_01.1.1"
                                    << QVariant(Answers::encode({"stage_01", "1.1", "", QString(Answers::kMaxTextLength + 1, u'a'), 1}))
                                    << false;
}

void TestAnswers::readsOnlyAnAnswerOfItsOwnSection()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(bool, read);
    QCOMPARE(Answers::decode(key, stored).has_value(), read);
}

QTEST_GUILESS_MAIN(TestAnswers)
#include "tst_answers.moc"
