#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <sys/types.h>

typedef struct ssl_ctx_st SSL_CTX;

// One accepted client socket, plain or TLS, where every wait has a deadline: a client
// that sends or reads slowly is dropped when its time is up, however it paces its bytes.
class ClientConnection
{
public:
    using Clock = std::chrono::steady_clock;

    // Takes ownership of the socket (closed with the object). Waits to receive end early
    // once stopEvent (a file descriptor) becomes readable: the server is stopping.
    static std::unique_ptr<ClientConnection> plain(int socket, int stopEvent);
    static std::unique_ptr<ClientConnection> tls(int socket, SSL_CTX *context, int stopEvent);
    virtual ~ClientConnection();

    virtual bool handshake(Clock::time_point deadline);
    // Bytes received (> 0), 0 when the client closed, -1 on error, time out or stop.
    virtual ssize_t receive(char *buffer, size_t size, Clock::time_point deadline) = 0;
    virtual bool send(const char *data, size_t size, Clock::time_point deadline) = 0;

    int socket() const { return m_socket; }
    const std::string &address() const { return m_address; }
    int port() const { return m_port; }

protected:
    ClientConnection(int socket, int stopEvent);
    // Waits until the socket is readable (POLLIN) or writable (POLLOUT). Reads give up when
    // the server stops; writes do not, so that answers in flight are finished.
    bool waitFor(short events, Clock::time_point deadline, bool cancellable) const;

private:
    int m_socket;
    int m_stopEvent;
    std::string m_address;
    int m_port = 0;
};
