#pragma once

#include "client_connection.h"
#include "client_guard.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>

// The HTTP library's server (plain or TLS) with each connection served by a ClientGuard
// instead of the library's own reading, which has no limit on a header's size, a chunked
// body's size or a request's total time.
template <typename Base>
class GuardedServer final : public Base
{
public:
    // stopEvent: a file descriptor that becomes readable when the server stops.
    template <typename... Args>
    explicit GuardedServer(ClientGuard &guard, int stopEvent, Args &&...args)
        : Base(std::forward<Args>(args)...), m_guard(guard), m_stopEvent(stopEvent)
    {
    }

private:
    bool process_and_close_socket(socket_t socket) override
    {
        const int stopping = m_stopEvent;
        std::unique_ptr<ClientConnection> connection;
        if constexpr (std::is_base_of_v<httplib::SSLServer, Base>)
            connection = ClientConnection::tls(socket, this->ssl_context(), stopping);
        else
            connection = ClientConnection::plain(socket, stopping);
        m_guard.serve(*connection, [this](httplib::Stream &request, bool last) {
            bool closed = false;
            return this->process_request(request, last, closed, nullptr) && !closed;
        });
        return true;
    }

    ClientGuard &m_guard;
    int m_stopEvent;
};

// A thread for each open connection: it mostly waits for its client, and the number of
// connections is bounded by the ClientGuard's admission.
class ConnectionThreads final : public httplib::TaskQueue
{
public:
    void enqueue(std::function<void()> serve) override
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_running;
        }
        std::thread([this, serve = std::move(serve)] {
            serve();
            const std::lock_guard lock(m_mutex);
            if (--m_running == 0)
                m_finished.notify_all();
        }).detach();
    }

    // Connections notice the stop within a moment; answers in flight are finished.
    void shutdown() override
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_running == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    int m_running = 0;
};
