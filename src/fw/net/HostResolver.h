#pragma once
// One address of a host name for the online services: a host with several
// addresses is reached at a random one of them, so clients spread over them.
#include <functional>
#include <string>
#include <vector>

#include "purchase/Address.h"

namespace dravel::fw::net {

class HostResolver {
public:
    // Host name to addresses: the count, or a negative error code.
    using Lookup = std::function<int(const std::string& host, std::vector<tvnsock::Address>& addresses)>;

    // The most addresses of one host that are chosen among.
    static constexpr std::size_t kMaxAddresses = 256;

    // The system resolver (tvnsock::resolveHost) unless told otherwise.
    HostResolver();
    explicit HostResolver(Lookup lookup);

    // An empty address when the host has none (or the lookup failed); its
    // only address; else one drawn at random. The draw's range, 0 to the
    // count of the first host of several addresses the process meets, is
    // fixed from then on: an index not below a host's count gives its first
    // address. Any thread.
    tvnsock::Address pickAddress(const std::string& host) const;

    // Makes `resolver` the address choice of every online connection (the
    // purchase session, the discovery context, the debug bridge); the run
    // installs the system's before the network starts. uninstall puts the
    // sockets' first-address choice back.
    static void install(HostResolver resolver = HostResolver());
    static void uninstall();

private:
    Lookup lookup_;
};

} // namespace dravel::fw::net
