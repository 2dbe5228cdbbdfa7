// One program per data folder: a second start brings the first one forward and stands down.
#include "app/single_instance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void aSecondStartHandsOverToTheFirst();
    void theFolderIsFreeAgainAfterTheFirstEnds();
    void aLockLeftByAProgramThatDiedIsTakenOver();
    void otherFoldersRunTheirOwnProgram();
};

void TestSingleInstance::aSecondStartHandsOverToTheFirst()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QVERIFY(first.claim());
    // The spy has to be in place before the second start, or its request could pass uncounted.
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    SingleInstance second(dir.path());
    QVERIFY(!second.claim(2s));
    QVERIFY(activated.wait(5000));
    QCOMPARE(activated.size(), 1);
}

void TestSingleInstance::theFolderIsFreeAgainAfterTheFirstEnds()
{
    QTemporaryDir dir;
    {
        // The inner scope destroys the first instance before the next one claims, while the folder
        // outlives both.
        SingleInstance first(dir.path());
        QVERIFY(first.claim());
    }
    SingleInstance next(dir.path());
    QVERIFY(next.claim());
}

void TestSingleInstance::aLockLeftByAProgramThatDiedIsTakenOver()
{
    QTemporaryDir dir;
    // The lock file of a process that no longer exists (process ids stay below 2^22 on Linux).
    QFile lock(dir.filePath("instance.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // The lines hold a process id, a program name and a host name. 2^22 is 4194304, so 4999999
    // cannot belong to a running process. The host name is this machine's because a process id can
    // only be checked on the machine it came from.
    lock.write("4999999\nsolvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    SingleInstance start(dir.path());
    QVERIFY(start.claim(1s));
}

void TestSingleInstance::otherFoldersRunTheirOwnProgram()
{
    QTemporaryDir one;
    QTemporaryDir other;
    SingleInstance first(one.path());
    SingleInstance second(other.path());
    // Both claims are held at once within one process, so a claim must depend on the folder and
    // not on the process.
    QVERIFY(first.claim());
    QVERIFY(second.claim());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
