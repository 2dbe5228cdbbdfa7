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
};

void TestUserService::countsCompletedDevotionals()
{
    TestPlatform platform;
    QVERIFY(QCoro::waitFor(UserService::incrementDevotionalDays()));
    QCOMPARE(platform.preferences().integer("devotional_days"), std::optional<qint64>(1));
    QVERIFY(QCoro::waitFor(UserService::incrementDevotionalDays()));
    platform.restart();
    QCOMPARE(platform.preferences().integer("devotional_days"), std::optional<qint64>(2));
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

QTEST_GUILESS_MAIN(TestUserService)
#include "tst_user_service.moc"
