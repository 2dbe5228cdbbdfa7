#include "group_commit.h"

#include "database.h"

namespace {

// Enough to share one commit among a burst of clients, few enough that the first of them
// is not kept waiting long for the last.
constexpr size_t maxBatch = 64;
constexpr int attempts = 4;

} // namespace

GroupCommit::GroupCommit(Database &db) : m_db(db), m_writer([this] { serve(); }) {}

GroupCommit::~GroupCommit()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_arrived.notify_all();
    m_writer.join();
}

void GroupCommit::run(const std::function<void()> &work)
{
    Job job{&work, nullptr};
    {
        std::unique_lock lock(m_mutex);
        m_waiting.push_back(&job);
        m_arrived.notify_one();
        m_finished.wait(lock, [&] { return job.done; });
    }
    if (job.failure)
        std::rethrow_exception(job.failure);
}

void GroupCommit::serve()
{
    for (;;) {
        std::deque<Job *> batch;
        {
            std::unique_lock lock(m_mutex);
            m_arrived.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_waiting.empty())
                return;
            while (!m_waiting.empty() && batch.size() < maxBatch) {
                batch.push_back(m_waiting.front());
                m_waiting.pop_front();
            }
        }
        commitTogether(batch);
        {
            const std::lock_guard lock(m_mutex);
            for (Job *job : batch)
                job->done = true;
        }
        m_finished.notify_all();
    }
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
