/*
 * Serves one client connection from admission to close, putting limits on time and size before the
 * HTTP library sees a request. serve takes a ticket, does the handshake and then loops:
 * receiveRequest collects one whole request in the buffer, and handleOnWorker passes it to the
 * handler as a ReceivedRequest stream. Bytes beyond that request stay in the buffer for the next
 * round. Requests that break a limit are answered and logged by refuse, without reaching the
 * handler.
 */
#include "client_guard.h"

#include "client_connection.h"
#include "request_framer.h"
#include "request_log.h"

#include <future>
#include <string_view>

namespace {

using Clock = ClientConnection::Clock;

// One complete request as received, read by the HTTP library; answers go to the client.
class ReceivedRequest final : public httplib::Stream
{
public:
    // Keeps a view into the caller's buffer and not a copy, so the buffer must not change while
    // the request is being read.
    ReceivedRequest(std::string_view request, ClientConnection &connection, std::chrono::milliseconds writeLimit)
        : m_request(request), m_connection(connection), m_writeLimit(writeLimit)
    {
    }

    bool is_readable() const override { return !m_request.empty(); }
    bool is_writable() const override { return m_writable; }

    ssize_t read(char *ptr, size_t size) override
    {
        // Past the end of the request this gives 0, which the library takes as the end of the
        // stream, even if the buffer holds a further request.
        const size_t count = std::min(size, m_request.size());
        m_request.copy(ptr, count);
        m_request.remove_prefix(count);
        return ssize_t(count);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        // Each write gets a fresh time limit. After one failure the flag stays false and later
        // writes fail at once, so a client that stopped reading costs one time limit and not one
        // per write.
        m_writable = m_writable && m_connection.send(ptr, size, Clock::now() + m_writeLimit);
        return m_writable ? ssize_t(size) : -1;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        ip = m_connection.address();
        port = m_connection.port();
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        ip.clear();
        port = 0;
    }

    socket_t socket() const override { return m_connection.socket(); }

private:
    std::string_view m_request;
    ClientConnection &m_connection;
    std::chrono::milliseconds m_writeLimit;
    bool m_writable = true;
};

// The default covers 503, the status serve uses when admission fails.
const char *reason(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return "Service Unavailable";
    }
}

const char *explanation(int status)
{
    switch (status) {
    case 400: return "bad request";
    case 408: return "the request did not arrive in time";
    case 413: return "the request body is too large";
    case 431: return "the request header is too large";
    default: return "too many connections; try again later";
    }
}

// Closing while the client still sends would reset the connection, and many clients then
// lose the refusal before reading it; so what it still sends is read and dropped, briefly.
void drainBriefly(ClientConnection &connection)
{
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    char discarded[16 * 1024];
    size_t total = 0;
    ssize_t count = 0;
    // Ends at 4 MiB or after two seconds, whichever comes first, and earlier when the client
    // closes. The deadline is set once, so a trickle of bytes cannot extend it.
    while (total < 4 << 20 && (count = connection.receive(discarded, sizeof discarded, deadline)) > 0)
        total += size_t(count);
}

} // namespace

ClientGuard::ClientGuard(const ConnectionLimits &limits, bool behindProxy)
    : m_limits(limits), m_behindProxy(behindProxy), m_admission(limits.connectionsPerAddress, limits.connections)
{
}

void ClientGuard::serve(ClientConnection &connection, const Handle &handle)
{
    // Held in a local variable, so the connection counts until serve returns by whichever path.
    const auto ticket = m_admission.admit(connection.address());
    if (!ticket)
        return refuse(connection, 503, {});
    if (!connection.handshake(Clock::now() + m_limits.header))
        return;
    std::string buffer;
    for (int served = 1; served <= m_limits.requestsPerConnection; ++served) {
        // The framer starts anew for each request, while the buffer carries over bytes that
        // arrived early.
        RequestFramer framer(m_limits.headerBytes, m_limits.bodyBytes);
        if (!receiveRequest(connection, framer, buffer))
            return;
        // receiveRequest also returns true for a request the framer rejected, so the state has to
        // be checked before the request is used.
        if (framer.state() == RequestFramer::State::Failed)
            return refuse(connection, framer.failureStatus(), buffer);
        ReceivedRequest request(std::string_view(buffer).substr(0, framer.requestSize()), connection, m_limits.write);
        // Tells the handler that no further request will be served on this connection.
        const bool last = served == m_limits.requestsPerConnection;
        if (!handleOnWorker([&] { return handle(request, last); }))
            return;
        // Must follow the handling, because the request reads through a view into this buffer.
        buffer.erase(0, framer.requestSize());
    }
}

bool ClientGuard::receiveRequest(ClientConnection &connection, RequestFramer &framer, std::string &buffer)
{
    using State = RequestFramer::State;
    const auto waitStart = Clock::now();
    auto headerStart = waitStart;
    auto bodyStart = waitStart;
    bool continued = false;
    char chunk[16 * 1024];
    framer.scan(buffer); // what a pipelining client already sent
    while (framer.state() == State::Header || framer.state() == State::Body) {
        Clock::time_point deadline;
        if (framer.state() == State::Header) {
            // An unused connection may wait for the idle limit. From the first byte on the header
            // limit applies, counted from that byte, so sending slowly does not gain time.
            deadline = buffer.empty() ? waitStart + m_limits.idle : headerStart + m_limits.header;
        } else {
            // Sent at most once per request, and only while no body byte has arrived, since a
            // client that is already sending needs no go-ahead.
            if (framer.expectsContinue() && !continued && buffer.size() == framer.headerSize()) {
                static constexpr std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
                connection.send(goOn.data(), goOn.size(), Clock::now() + m_limits.write);
                continued = true;
            }
            // Each received byte extends the body's deadline at the lowest accepted rate. At 10000
            // bytes per second, 50000 received bytes allow 50000 * 1000 / 10000 = 5000 ms on top
            // of the floor.
            const auto received = buffer.size() - framer.headerSize();
            deadline = bodyStart + m_limits.bodyFloor
                + std::chrono::milliseconds(received * 1000 / m_limits.bodyBytesPerSecond);
        }
        const ssize_t count = connection.receive(chunk, sizeof chunk, deadline);
        if (count <= 0) {
            // Only a request that had begun and ran out of time gets a 408. An idle connection, a
            // closed one or a stopping server ends without an answer.
            if (count < 0 && !buffer.empty() && Clock::now() >= deadline)
                refuse(connection, 408, buffer);
            return false;
        }
        if (buffer.empty())
            headerStart = Clock::now();
        buffer.append(chunk, size_t(count));
        // The state is noted before the scan, so the body's clock starts once, at the chunk that
        // completes the header.
        const bool wasHeader = framer.state() == State::Header;
        if (framer.scan(buffer) != State::Header && wasHeader)
            bodyStart = Clock::now();
    }
    return true;
}

bool ClientGuard::handleOnWorker(const std::function<bool()> &handling)
{
    if (!m_workers)
        return handling();
    std::promise<bool> done;
    // Capturing by reference works because this thread blocks on the future until the worker has
    // set the result, which keeps done and handling alive.
    m_workers->enqueue([&] { done.set_value(handling()); });
    return done.get_future().get();
}

void ClientGuard::refuse(ClientConnection &connection, int status, const std::string &received)
{
    const std::string body = std::string(R"({"error":")") + explanation(status) + "\"}";
    const std::string answer = "HTTP/1.1 " + std::to_string(status) + ' ' + reason(status)
        + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
    // A client that does not read its refusal is not waited for.
    connection.send(answer.data(), answer.size(), Clock::now() + std::chrono::seconds(1));
    // A 503 skips the draining, so a connection over the limit does not occupy its thread for
    // those extra seconds.
    if (status != 503)
        drainBriefly(connection);

    httplib::Request request;
    request.remote_addr = connection.address();
    // Without a line end find gives npos, and the minimum then cuts the logged line at 2048
    // characters.
    const std::string_view line = std::string_view(received).substr(0, std::min<size_t>(received.find("\r\n"), 2048));
    request.method = std::string(line.substr(0, line.find(' ')));
    const std::string_view target = line.size() > request.method.size() ? line.substr(request.method.size() + 1) : "";
    // The path ends at the first space or question mark, which keeps the query out of the log:
    // "GET /a?b=1 HTTP/1.1" gives the method GET and the path /a. With nothing received both stay
    // empty.
    request.path = std::string(target.substr(0, std::min(target.find(' '), target.find('?'))));
    httplib::Response response;
    response.status = status;
    RequestLog::write(request, response, m_behindProxy);
}
