#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

class Database;

// SQLite's write transactions, one at a time. A writer that finds no transaction running
// commits at once on its own thread; writers that arrive meanwhile wait in a queue, and the
// first of them to wake commits the whole queue for the others, each write inside a
// savepoint of its own: one commit for many writes, no thread hand-off for a lone writer,
// and no writer ever sleeps on SQLite's lock waiting for another.
class GroupCommit
{
public:
    explicit GroupCommit(Database &db);
    GroupCommit(const GroupCommit &) = delete;
    GroupCommit &operator=(const GroupCommit &) = delete;

    // Runs work inside a write transaction (on this thread or on another waiting writer's)
    // and returns once it is committed; rethrows what work threw (its writes then undone,
    // the others' kept).
    void run(const std::function<void()> &work);

private:
    struct Job
    {
        const std::function<void()> *work;
        std::exception_ptr failure;
        bool done = false;
        // Woken alone: when its write is committed, or when it is first in the queue and
        // may lead. Waking every waiter for every batch would cost dozens of futile wake-ups.
        std::condition_variable wake;
    };

    void lead(std::unique_lock<std::mutex> &lock);
    void commitTogether(const std::deque<Job *> &batch);
    void runInSavepoint(Job &job);

    Database &m_db;
    std::mutex m_mutex;
    std::deque<Job *> m_waiting;
    bool m_leading = false;
};
