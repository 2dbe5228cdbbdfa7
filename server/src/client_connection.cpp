/*
 * Reads and writes a non-blocking client socket, directly or through OpenSSL, with a deadline on
 * each operation. Both kinds try the call first and go to waitFor when the socket is not ready,
 * then try again. waitFor sleeps in poll on the socket and, for reads and the handshake, on the
 * stop event as well. The base class owns the socket and closes it after the derived part is gone.
 */
#include "client_connection.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class PlainConnection final : public ClientConnection
{
public:
    PlainConnection(int socket, int stopEvent) : ClientConnection(socket, stopEvent) {}

    ssize_t receive(char *buffer, size_t size, Clock::time_point deadline) override
    {
        for (;;) {
            const ssize_t received = ::recv(socket(), buffer, size, 0);
            if (received >= 0)
                return received;
            // Only a socket that is not ready or an interrupted call is worth another try; any
            // other error ends the read. The same -1 stands for a passed deadline and a stopping
            // server.
            if ((errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || !waitFor(POLLIN, deadline, true))
                return -1;
        }
    }

    bool send(const char *data, size_t size, Clock::time_point deadline) override
    {
        // send may take only part of the data, so the loop advances past what was accepted. The
        // deadline covers the whole block and does not start again with each part.
        while (size > 0) {
            const ssize_t sent = ::send(socket(), data, size, MSG_NOSIGNAL);
            if (sent > 0) {
                data += sent;
                size -= size_t(sent);
            } else if ((errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || !waitFor(POLLOUT, deadline, false)) {
                return false;
            }
        }
        return true;
    }
};

class TlsConnection final : public ClientConnection
{
public:
    TlsConnection(int socket, SSL_CTX *context, int stopEvent)
        : ClientConnection(socket, stopEvent), m_ssl(SSL_new(context))
    {
        // The SSL object only borrows the descriptor; the base class still closes it.
        if (m_ssl)
            SSL_set_fd(m_ssl, socket);
    }

    ~TlsConnection() override
    {
        if (!m_ssl)
            return;
        // OpenSSL does not allow SSL_shutdown before the handshake is complete. The base
        // destructor runs after this one, so the socket is still open for the closing message.
        if (m_handshakeDone)
            SSL_shutdown(m_ssl); // one try: the socket does not block
        SSL_free(m_ssl);
    }

    bool handshake(Clock::time_point deadline) override
    {
        m_handshakeDone = m_ssl && retry([this] { return SSL_accept(m_ssl); }, deadline, true) > 0;
        return m_handshakeDone;
    }

    ssize_t receive(char *buffer, size_t size, Clock::time_point deadline) override
    {
        // SSL_read takes its length as an int, so larger sizes are capped at 1 << 30 bytes.
        const int received = retry([&] { return SSL_read(m_ssl, buffer, int(std::min<size_t>(size, 1 << 30))); }, deadline, true);
        if (received > 0)
            return received;
        // Only the peer's TLS closing message counts as an orderly end; a connection that just
        // breaks off gives -1.
        return SSL_get_error(m_ssl, received) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }

    bool send(const char *data, size_t size, Clock::time_point deadline) override
    {
        while (size > 0) {
            // OpenSSL wants a repeated write to use the same data and length. Both change only
            // after retry has returned, so its repeats pass identical arguments.
            const int sent = retry([&] { return SSL_write(m_ssl, data, int(std::min<size_t>(size, 1 << 30))); }, deadline, false);
            if (sent <= 0)
                return false;
            data += sent;
            size -= size_t(sent);
        }
        return true;
    }

private:
    // Runs an OpenSSL call again whenever it waits for the socket, until the deadline.
    template <typename Call>
    int retry(Call call, Clock::time_point deadline, bool cancellable)
    {
        for (;;) {
            // SSL_get_error also looks at the thread's error queue, where an entry left by an
            // earlier call would distort the result.
            ERR_clear_error();
            const int result = call();
            if (result > 0)
                return result;
            const int error = SSL_get_error(m_ssl, result);
            // The direction comes from OpenSSL and not from the kind of call, since a TLS read may
            // have to write first and a write may have to read.
            const short events = error == SSL_ERROR_WANT_READ ? POLLIN : error == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
            if (events == 0 || !waitFor(events, deadline, cancellable))
                return result < 0 ? result : -1;
        }
    }

    SSL *m_ssl;
    bool m_handshakeDone = false;
};

} // namespace

ClientConnection::ClientConnection(int socket, int stopEvent) : m_socket(socket), m_stopEvent(stopEvent)
{
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    // When the peer cannot be determined, the address stays empty and the port 0.
    if (::getpeername(socket, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(peer);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        m_port = ntohs(v4.sin_port);
    } else if (peer.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(peer);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        m_port = ntohs(v6.sin6_port);
    }
    m_address = text;
}

ClientConnection::~ClientConnection()
{
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
}

std::unique_ptr<ClientConnection> ClientConnection::plain(int socket, int stopEvent)
{
    return std::make_unique<PlainConnection>(socket, stopEvent);
}

std::unique_ptr<ClientConnection> ClientConnection::tls(int socket, SSL_CTX *context, int stopEvent)
{
    return std::make_unique<TlsConnection>(socket, context, stopEvent);
}

bool ClientConnection::handshake(Clock::time_point)
{
    return true;
}

bool ClientConnection::waitFor(short events, Clock::time_point deadline, bool cancellable) const
{
    for (;;) {
        // Rounding up keeps a remainder such as 0.4 ms from becoming 0, which would end the wait
        // before its deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        // poll ignores a negative descriptor and reports no events for it, so a wait that is not
        // cancellable never sees the stop event.
        pollfd entries[2] = {{m_socket, events, 0}, {cancellable ? m_stopEvent : -1, POLLIN, 0}};
        const int ready = ::poll(entries, 2, int(std::min<long long>(left.count(), INT_MAX)));
        if (ready < 0 && errno != EINTR)
            return false;
        // Checked before the socket, so a stop wins even when data has arrived too.
        if (entries[1].revents != 0)
            return false;
        // Errors and hang-ups count as ready as well; the caller's next socket call then reports
        // what happened.
        if (entries[0].revents != 0)
            return true;
    }
}
