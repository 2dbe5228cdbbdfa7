#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class Database;

// SQLite's write transactions, run one after another on a thread of their own. Writers
// that arrive while a transaction commits wait in a queue, and the next transaction takes
// all of them at once, each inside a savepoint of its own: one commit for many writes,
// and no writer ever sleeps on SQLite's lock waiting for another.
class GroupCommit
{
public:
    explicit GroupCommit(Database &db);
    ~GroupCommit();
    GroupCommit(const GroupCommit &) = delete;
    GroupCommit &operator=(const GroupCommit &) = delete;

    // Runs work inside a write transaction on the writer thread and returns once it is
    // committed; rethrows what work threw (its writes then undone, the others' kept).
    void run(const std::function<void()> &work);

private:
    struct Job
    {
        const std::function<void()> *work;
        std::exception_ptr failure;
        bool done = false;
    };

    void serve();
    void commitTogether(const std::deque<Job *> &batch);
    void runInSavepoint(Job &job);

    Database &m_db;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::condition_variable m_finished;
    std::deque<Job *> m_waiting;
    bool m_stopping = false;
    std::thread m_writer; // last: starts once the rest is ready
};
