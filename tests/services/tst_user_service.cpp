#include "services/storage_keys.h"
#include "services/user_service.h"
#include "test_platform.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTest>

class TestUserService : public QObject
{
    Q_OBJECT

private slots:
    void countsCompletedDevotionals();
    void unstorableCountReportsFailure();
    void countsDistinctDaysAcrossMidnightAndAClockSetBack();
};

void TestUserService::countsCompletedDevotionals()
{
    TestPlatform platform;
    QVERIFY(QCoro::waitFor(UserService::incrementDevotionalDays()));
    QCOMPARE(platform.preferences().integer(PreferenceKeys::devotionalDays.name), std::optional<qint64>(1));
    QVERIFY(QCoro::waitFor(UserService::incrementDevotionalDays()));
    platform.restart();
    QCOMPARE(platform.preferences().integer(PreferenceKeys::devotionalDays.name), std::optional<qint64>(2));
}

void TestUserService::unstorableCountReportsFailure()
{
    TestPlatform platform;
    // A folder where the preferences file should be: no write can succeed.
    const QString file = platform.preferences().filePath();
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file));
    QVERIFY(!QCoro::waitFor(UserService::incrementDevotionalDays()));
}

void TestUserService::countsDistinctDaysAcrossMidnightAndAClockSetBack()
{
    TestPlatform platform;
    const auto completeAt = [&](QDate day, QTime time) {
        platform.clock().set(QDateTime(day, time));
        QVERIFY(QCoro::waitFor(UserService::incrementDevotionalDays()));
    };
    completeAt(QDate(2026, 3, 4), QTime(23, 59, 30));
    completeAt(QDate(2026, 3, 4), QTime(23, 59, 50)); // twice on one day
    QCOMPARE(UserService::completedDays(), 1);
    completeAt(QDate(2026, 3, 5), QTime(0, 0, 10)); // past midnight: a new day
    QCOMPARE(UserService::completedDays(), 2);
    // The clock set back to a day already counted, then forward again.
    completeAt(QDate(2026, 3, 4), QTime(12, 0));
    completeAt(QDate(2026, 3, 5), QTime(8, 0));
    QCOMPARE(UserService::completedDays(), 2);
    // Set back to a day not yet counted: that day was completed.
    completeAt(QDate(2026, 3, 1), QTime(9, 0));
    QCOMPARE(UserService::completedDays(), 3);

    platform.restart();
    QCOMPARE(UserService::completedDays(), 3);
    // Every press still counts in the older counter.
    QCOMPARE(platform.preferences().integer(PreferenceKeys::devotionalDays.name), std::optional<qint64>(6));
    QCOMPARE(platform.preferences().string(PreferenceKeys::completedDays.name),
             std::optional<QString>(R"(["2026-03-01","2026-03-04","2026-03-05"])"));
}

QTEST_GUILESS_MAIN(TestUserService)
#include "tst_user_service.moc"
