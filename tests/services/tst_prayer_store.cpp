#include "services/prayer_store.h"
#include "services/storage_keys.h"
#include "test_platform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The prayer list as stored: what is read back, what a new prayer adds, what stays.
class TestPrayerStore : public QObject
{
    Q_OBJECT

private slots:
    void readsTheStoredList_data();
    void readsTheStoredList();
    void addKeepsWhatEntriesHold();
};

namespace {

QStringList titles(const QList<Prayer> &prayers)
{
    QStringList titles;
    for (const Prayer &prayer : prayers)
        titles << prayer.title;
    return titles;
}

} // namespace

void TestPrayerStore::readsTheStoredList_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("titles");
    const QStringList samples{"公司融资顺利", "团队合一", "家庭平安"};
    QTest::newRow("nothing stored: the samples") << QVariant() << samples;
    QTest::newRow("not JSON: the samples") << QVariant("[{") << samples;
    QTest::newRow("an object: the samples") << QVariant(R"({"title":"x"})") << samples;
    QTest::newRow("not text: the samples") << QVariant(qint64(3)) << samples;
    QTest::newRow("an empty list stays empty") << QVariant("[]") << QStringList();
    QTest::newRow("stored list, members of another type read empty")
        << QVariant(R"([{"title":"甲","status":"active"},{"title":3},"乙"])") << QStringList{"甲", "", ""};
}

void TestPrayerStore::readsTheStoredList()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, titles);
    TestPlatform platform;
    if (stored.isValid())
        QVERIFY(platform.preferences().setValue(PreferenceKeys::prayerList.name, stored));
    QCOMPARE(::titles(PrayerStore::all()), titles);
}

void TestPrayerStore::addKeepsWhatEntriesHold()
{
    TestPlatform platform;
    platform.clock().set(QDateTime(QDate(2026, 12, 5), QTime(9, 0)));
    platform.preferences().setString(PreferenceKeys::prayerList.name, R"([{"title":"旧","status":"answered","mood":"glad"}])");

    const std::optional<Prayer> added = PrayerStore::add("  新店开张 ", " 求神赐智慧 ");
    QVERIFY(added);
    QCOMPARE(added->title, QString("新店开张"));
    QCOMPARE(added->content, QString("求神赐智慧"));
    QCOMPARE(added->date, QString("2026-12-05"));
    QVERIFY(added->isActive());

    const QJsonArray stored = QJsonDocument::fromJson(platform.preferences().string(PreferenceKeys::prayerList.name)->toUtf8()).array();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0).toObject(),
             (QJsonObject{{"id", added->id}, {"title", "新店开张"}, {"content", "求神赐智慧"},
                          {"category", "祷告"}, {"status", "active"}, {"date", "2026-12-05"}}));
    QCOMPARE(stored.at(1).toObject().value("mood"), QJsonValue("glad"));

    QVERIFY(!PrayerStore::add(" ", "只有说明"));
    QCOMPARE(titles(PrayerStore::all()), (QStringList{"新店开张", "旧"}));
}

QTEST_GUILESS_MAIN(TestPrayerStore)
#include "tst_prayer_store.moc"
