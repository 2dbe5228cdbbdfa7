#include "group_commit.h"

#include "database.h"

namespace {

// Enough to share one commit among a burst of clients, few enough that the first of them
// is not kept waiting long for the last.
constexpr size_t maxBatch = 64;
constexpr int attempts = 4;

} // namespace

GroupCommit::GroupCommit(Database &db) : m_db(db) {}

void GroupCommit::run(const std::function<void()> &work)
{
    Job job{&work, nullptr, false, {}};
    {
        std::unique_lock lock(m_mutex);
        m_waiting.push_back(&job);
        // A full queue can take more than one batch, so a leader may commit others' writes
        // first and then lead again for its own.
        while (!job.done) {
            job.wake.wait(lock, [&] { return job.done || !m_leading; });
            if (!job.done)
                lead(lock);
        }
    }
    if (job.failure)
        std::rethrow_exception(job.failure);
}

void GroupCommit::lead(std::unique_lock<std::mutex> &lock)
{
    m_leading = true;
    std::deque<Job *> batch;
    while (!m_waiting.empty() && batch.size() < maxBatch) {
        batch.push_back(m_waiting.front());
        m_waiting.pop_front();
    }
    lock.unlock();
    commitTogether(batch);
    lock.lock();
    for (Job *job : batch) {
        job->done = true;
        job->wake.notify_one();
    }
    m_leading = false;
    if (!m_waiting.empty())
        m_waiting.front()->wake.notify_one();
}

void GroupCommit::commitTogether(const std::deque<Job *> &batch)
{
    try {
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (...) {
        for (Job *job : batch)
            job->failure = std::current_exception();
        return;
    }
    for (Job *job : batch) {
        try {
            runInSavepoint(*job);
        } catch (...) { // the savepoint itself failed; the commit tells whether the rest stands
            job->failure = std::current_exception();
        }
    }
    try {
        m_db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // Nothing of the batch is stored, so none of it may be reported as done.
        const std::exception_ptr failure = std::current_exception();
        try {
            m_db.exec(QStringLiteral("ROLLBACK"));
        } catch (...) { // already rolled back
        }
        for (Job *job : batch)
            job->failure = job->failure ? job->failure : failure;
    }
}

void GroupCommit::runInSavepoint(Job &job)
{
    for (int attempt = 1;; ++attempt) {
        m_db.exec(QStringLiteral("SAVEPOINT job"));
        try {
            (*job.work)();
            m_db.exec(QStringLiteral("RELEASE job"));
            return;
        } catch (const DatabaseError &error) {
            m_db.exec(QStringLiteral("ROLLBACK TO job"));
            m_db.exec(QStringLiteral("RELEASE job"));
            if (!error.retryable() || attempt == attempts) {
                job.failure = std::current_exception();
                return;
            }
        } catch (...) {
            m_db.exec(QStringLiteral("ROLLBACK TO job"));
            m_db.exec(QStringLiteral("RELEASE job"));
            job.failure = std::current_exception();
            return;
        }
    }
}
