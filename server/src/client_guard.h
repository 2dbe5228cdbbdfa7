#pragma once

#include "client_admission.h"
#include "connection_limits.h"

#include <httplib.h>

#include <functional>
#include <string>

class ClientConnection;
class RequestFramer;

// Serves one client connection within the limits. A request is read whole (bounded in
// size and time) on the connection's own thread; only then does a request worker, one of
// a fixed few each holding a database connection, handle it. So a slow client ties up
// nothing but its own cheap thread, and normal clients are served meanwhile.
class ClientGuard
{
public:
    // Handles one complete request; false when the connection should close.
    using Handle = std::function<bool(httplib::Stream &request, bool lastOnConnection)>;

    ClientGuard(const ConnectionLimits &limits, bool behindProxy);

    // Where requests are handled; without one they are handled on the connection's thread.
    void setWorkers(httplib::TaskQueue *workers) { m_workers = workers; }

    void serve(ClientConnection &connection, const Handle &handle);

private:
    bool receiveRequest(ClientConnection &connection, RequestFramer &framer, std::string &buffer);
    bool handleOnWorker(const std::function<bool()> &handling);
    void refuse(ClientConnection &connection, int status, const std::string &received);

    ConnectionLimits m_limits;
    bool m_behindProxy;
    ClientAdmission m_admission;
    httplib::TaskQueue *m_workers = nullptr;
};
