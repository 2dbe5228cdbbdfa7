#include "services/reflections.h"
#include "test_platform.h"

#include <QTest>

class TestReflections : public QObject
{
    Q_OBJECT

private slots:
    void keptPerDayAndListedNewestFirst();
    void emptyingADayKeepsItsKey();
    void oversizedTextIsRefused();
};

void TestReflections::keptPerDayAndListedNewestFirst()
{
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    const Reflection monday{QDate(2026, 3, 2), "诗篇 23:1", "第一天\n第二行", 100};
    const Reflection wednesday{QDate(2026, 3, 4), "约翰福音 1:5", "光照在黑暗里", 300};
    QVERIFY(Reflections::save(store, monday));
    QVERIFY(Reflections::save(store, wednesday));
    QVERIFY(store.contains("journal.2026-03-02"));
    QCOMPARE(Reflections::forDay(store, QDate(2026, 3, 4)), std::optional<Reflection>(wednesday));
    QCOMPARE(Reflections::forDay(store, QDate(2026, 3, 3)), std::nullopt);

    platform.restart();
    QCOMPARE(Reflections::list(platform.preferences()), (QList<Reflection>{wednesday, monday}));
}

void TestReflections::emptyingADayKeepsItsKey()
{
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    // An empty field on a day never written stores nothing.
    QVERIFY(Reflections::save(store, {QDate(2026, 3, 4), "诗篇 23:1", "", 1}));
    QVERIFY(!store.contains("journal.2026-03-04"));

    QVERIFY(Reflections::save(store, {QDate(2026, 3, 4), "诗篇 23:1", "写下", 2}));
    QVERIFY(Reflections::save(store, {QDate(2026, 3, 4), "诗篇 23:1", "", 3}));
    // Emptied, not removed: the emptying travels to the other devices like any change.
    QVERIFY(store.contains("journal.2026-03-04"));
    QCOMPARE(Reflections::forDay(store, QDate(2026, 3, 4))->text, QString());
    QVERIFY(Reflections::list(store).isEmpty());

    // Keys that are not a day's canonical spelling, or not a reflection, are left out.
    store.setString("journal.2026-3-4", Reflections::encode({QDate(2026, 3, 4), "", "x", 1}));
    store.setString("journal.2026-03-05", "[1]");
    store.setInteger("journal.2026-03-06", 1);
    QVERIFY(Reflections::list(store).isEmpty());
}

void TestReflections::oversizedTextIsRefused()
{
    TestPlatform platform;
    const QDate day(2026, 3, 4);
    QVERIFY(Reflections::save(platform.preferences(), {day, "", "先写下的", 1}));
    const QString huge(Reflections::kMaxTextLength + 10, QChar(u'字'));
    QVERIFY(!Reflections::save(platform.preferences(), {day, "", huge, 2}));
    // Nothing of the refused text is kept, and what was kept before stays.
    QCOMPARE(Reflections::forDay(platform.preferences(), day)->text, QString("先写下的"));
}

QTEST_GUILESS_MAIN(TestReflections)
#include "tst_reflections.moc"
