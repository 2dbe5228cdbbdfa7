/*
 * Hands out a ticket for each admitted connection; its deleter calls release, so the counts fall
 * when the last copy goes, and this object must outlive its tickets.
 */
#include "client_admission.h"

ClientAdmission::ClientAdmission(int perAddress, int total) : m_perAddress(perAddress), m_total(total) {}

ClientAdmission::Ticket ClientAdmission::admit(const std::string &address)
{
    const std::lock_guard lock(m_mutex);
    // Looking up a new address creates a zero count, which a refusal removes again so that refused
    // addresses do not pile up in the map.
    int &fromAddress = m_byAddress[address];
    if (m_open >= m_total || (m_perAddress > 0 && fromAddress >= m_perAddress)) {
        if (fromAddress == 0)
            m_byAddress.erase(address);
        return nullptr;
    }
    ++fromAddress;
    ++m_open;
    return Ticket(this, [address](ClientAdmission *admission) { admission->release(address); });
}

void ClientAdmission::release(const std::string &address)
{
    const std::lock_guard lock(m_mutex);
    --m_open;
    if (--m_byAddress[address] == 0)
        m_byAddress.erase(address);
}
