// dvtool net adapters and dvtool net ipv6: the adapter list of the network
// layer and its IPv6 address texts.
#include <arpa/inet.h>

#include <cstdio>
#include <string>

#include "dravel/fw/net/AddressText.h"
#include "dravel/fw/net/IfAdapter.h"
#include "net_commands.h"

namespace dvtool {

int runNetAdapters(const Command& command, const Arguments& args)
{
    using dravel::fw::net::IfAdapter;
    if (!args.empty()) return usageError(command);
    for (const auto& adapter : IfAdapter::enumerate()) {
        std::string line = std::string(IfAdapter::interfaceKindName(adapter->kind)) +
                           (adapter->status == IfAdapter::Status::Up ? " up " : " down ") +
                           std::to_string(adapter->index) + " " + adapter->friendlyName + " (" + adapter->description +
                           ")";
        // The fixed order is IPv4, IPv6, temporary IPv6, link-local IPv6. The pointers refer to
        // members of this round's adapter, so no address is copied.
        for (const IfAdapter::Address* address :
             {&adapter->ipv4, &adapter->ipv6, &adapter->ipv6Temporary, &adapter->ipv6LinkLocal}) {
            const std::string text = address->toString(true);
            // An empty text marks an address the adapter does not hold, and it adds nothing to the
            // line.
            if (!text.empty()) line += " " + text + " " + IfAdapter::addressKindName(address->kind);
        }
        std::printf("%s\n", line.c_str());
    }
    return kExitOk;
}

int runNetIpv6(const Command& command, const Arguments& args)
{
    if (args.empty()) return usageError(command);
    std::string line;
    for (const std::string& arg : args) {
        const std::size_t percent = arg.find('%');
        // Without a '%' the position is npos and substr takes the whole argument. "fe80::1%eth0"
        // splits into "fe80::1" and "eth0".
        const std::string address = arg.substr(0, percent);
        // The npos case needs its own branch: npos + 1 wraps to 0, which would make the whole
        // argument the zone.
        const std::string zone = percent == std::string::npos ? std::string() : arg.substr(percent + 1);
        unsigned char bytes[16];
        // inet_pton fills the 16 bytes in network order and answers 0 for malformed text. The line
        // is printed after the loop, so one bad argument ends the command before the short forms
        // of earlier ones appear.
        if (inet_pton(AF_INET6, address.c_str(), bytes) != 1) return failure("not an IPv6 address: " + arg);
        if (!line.empty()) line += ' ';
        line += dravel::fw::net::ipv6ToString(bytes, zone);
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

} // namespace dvtool
