// Write transactions of many request threads at once: SQLite commits those that wait
// together, so one failing write must be undone alone while the others' are kept.
#include "database.h"
#include "test_backend.h"

#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>
#include <thread>
#include <vector>

class WriteTransactionsTest : public QObject
{
    Q_OBJECT

private slots:
    void concurrentWritesKeepAllButTheFailingOnes()
    {
        SKIP_WITHOUT_BACKEND();
        QTemporaryDir dir;
        auto db = TestBackend::freshDatabase(dir.path());
        db->exec(QStringLiteral("CREATE TABLE marks (n INTEGER NOT NULL)"));

        constexpr int writers = 24;
        // Each thread writes only its own element, so no lock is needed; a 0 left at the end means
        // write() returned something other than n.
        std::vector<int> outcome(writers, 0); // 1 committed, -1 failed as thrown
        std::vector<std::thread> threads;
        for (int n = 0; n < writers; ++n) {
            // n is copied because the loop goes on changing it while the threads run.
            threads.emplace_back([&, n] {
                try {
                    const int written = db->write([&] {
                        db->exec(QStringLiteral("INSERT INTO marks (n) VALUES (?)"), {n});
                        // Thrown after the INSERT, so there is a row to undo: writers 0, 5, 10, 15
                        // and 20 fail, and the other 19 rows must stay.
                        if (n % 5 == 0)
                            throw std::runtime_error("refused after writing");
                        return n;
                    });
                    outcome[n] = written == n ? 1 : 0;
                } catch (const std::runtime_error &) {
                    outcome[n] = -1;
                }
            });
        }
        // Join before the first QCOMPARE: a failed one returns from the test, and destroying a
        // thread that is still joinable ends the whole program.
        for (std::thread &thread : threads)
            thread.join();

        QList<int> kept;
        // The threads commit in no fixed order; sorting makes the rows comparable with the
        // ascending expected list.
        QSqlQuery rows = db->exec(QStringLiteral("SELECT n FROM marks ORDER BY n"));
        while (rows.next())
            kept << rows.value(0).toInt();
        QList<int> expected;
        for (int n = 0; n < writers; ++n) {
            QCOMPARE(outcome[n], n % 5 == 0 ? -1 : 1);
            if (n % 5 != 0)
                expected << n;
        }
        QCOMPARE(kept, expected);
    }
};

QTEST_GUILESS_MAIN(WriteTransactionsTest)
#include "write_transactions_test.moc"
