#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

// Answers kept in memory for a while, for requests that many clients make at once and whose
// answer rarely changes. The key names what the answer depends on; a kept answer also
// expires after its lifetime.
class AnswerCache
{
public:
    using Clock = std::chrono::steady_clock;

    AnswerCache(std::chrono::milliseconds lifetime, size_t capacity) : m_lifetime(lifetime), m_capacity(capacity) {}

    // Fills res with the answer kept under key, when there is one still fresh.
    bool replay(const std::string &key, httplib::Response &res);
    // Keeps res's status, headers and body under key.
    void keep(const std::string &key, const httplib::Response &res);

private:
    struct Kept
    {
        Clock::time_point expires;
        int status;
        httplib::Headers headers;
        std::string body;
    };

    std::chrono::milliseconds m_lifetime;
    size_t m_capacity;
    std::mutex m_mutex;
    std::unordered_map<std::string, Kept> m_answers;
};
