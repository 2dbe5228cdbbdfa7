#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

// Counts open connections, in all and per client address, and admits a new one only
// under both limits: one address cannot take every connection the server keeps open.
class ClientAdmission
{
public:
    ClientAdmission(int perAddress, int total);

    // While the ticket lives the connection counts; none when a limit is reached.
    using Ticket = std::shared_ptr<void>;
    Ticket admit(const std::string &address);

private:
    void release(const std::string &address);

    int m_perAddress;
    int m_total;
    int m_open = 0;
    std::map<std::string, int> m_byAddress;
    std::mutex m_mutex;
};
