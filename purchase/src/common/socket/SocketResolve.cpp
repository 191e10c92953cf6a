/*
 * Finds addresses for a host name, either through the system resolver or through a chooser
 * function the program installs. chooseHostAddress prefers the chooser and otherwise takes the
 * first address that resolveHost collects. The chooser is shared by the whole process and guarded
 * by its own mutex.
 */
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "SocketAddress_local.h"
#include "purchase/Socket.h"

namespace tvnsock {
namespace {

struct InstalledChooser {
    std::mutex mutex;
    AddressChooser chooser;
};

InstalledChooser& installedChooser()
{
    // Built on first use, so a chooser can be installed even during static initialisation.
    static InstalledChooser installed;
    return installed;
}

} // namespace

int resolveHost(const std::string& host, std::vector<Address>& addresses)
{
    addrinfo hints{};
    hints.ai_flags = AI_ADDRCONFIG;
    hints.ai_family = AF_UNSPEC;
    addrinfo* answers = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &answers) != 0 || answers == nullptr) {
        return kErrorHostNotFound;
    }
    // The resolver repeats an address once per socket type; keep it once.
    for (const addrinfo* answer = answers; answer != nullptr; answer = answer->ai_next) {
        if (answer->ai_family != AF_INET && answer->ai_family != AF_INET6) {
            continue;
        }
        Address address;
        std::uint16_t port = 0;
        detail::fromSystemAddress(answer->ai_addr, address, port);
        // The vector is appended to and not cleared, so addresses the caller passed in also
        // suppress duplicates and count in the result.
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) {
            addresses.push_back(address);
        }
    }
    ::freeaddrinfo(answers);
    return addresses.empty() ? kErrorHostNotFound : static_cast<int>(addresses.size());
}

int resolveFirstAddress(const std::string& host, Address& address)
{
    std::vector<Address> addresses;
    const int count = resolveHost(host, addresses);
    if (count <= 0) {
        address.clear();
        return count;
    }
    address = addresses.front();
    return count;
}

void setAddressChooser(AddressChooser chooser)
{
    InstalledChooser& installed = installedChooser();
    std::lock_guard lock(installed.mutex);
    installed.chooser = std::move(chooser);
}

int chooseHostAddress(const std::string& host, Address& address)
{
    AddressChooser chooser;
    {
        InstalledChooser& installed = installedChooser();
        std::lock_guard lock(installed.mutex);
        // Copied so that the chooser runs outside the lock; a slow one blocks nobody, and one that
        // calls setAddressChooser does not deadlock.
        chooser = installed.chooser;
    }
    if (!chooser) {
        // However many addresses were found, only one is handed out, so success is 1.
        return resolveFirstAddress(host, address) <= 0 ? kErrorHostNotFound : 1;
    }
    address = chooser(host);
    return address.empty() ? kErrorHostNotFound : 1;
}

} // namespace tvnsock
