/*
 * Stores copies of HTTP answers and gives them back until they expire, with one mutex guarding
 * both directions.
 */
#include "answer_cache.h"

bool AnswerCache::replay(const std::string &key, httplib::Response &res)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_answers.find(key);
    // A stale answer is left in place; keep later overwrites it or clears it with the rest.
    if (it == m_answers.end() || Clock::now() >= it->second.expires)
        return false;
    res.status = it->second.status;
    res.headers = it->second.headers;
    res.body = it->second.body;
    return true;
}

void AnswerCache::keep(const std::string &key, const httplib::Response &res)
{
    const std::lock_guard lock(m_mutex);
    // Bounded however many different keys clients send; a full cache starts afresh.
    if (m_answers.size() >= m_capacity && !m_answers.contains(key))
        m_answers.clear();
    m_answers.insert_or_assign(key, Kept{Clock::now() + m_lifetime, res.status, res.headers, res.body});
}
