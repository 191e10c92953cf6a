/*
 * Chooses which address of a host name a connection uses: the lookup lists the candidates, and
 * pickAddress returns one of them. install wraps a resolver in a closure and hands it to the
 * socket layer, which asks it by host name.
 */
#include "fw/net/HostResolver.h"

#include <utility>

#include "dravel/fw/util/RandomDraw.h"
#include "purchase/Socket.h"

namespace dravel::fw::net {
namespace {

// One draw for the whole process, made on first use.
util::RandomDraw& addressDraw()
{
    static util::RandomDraw draw;
    return draw;
}

} // namespace

HostResolver::HostResolver() : lookup_(&tvnsock::resolveHost) {}

HostResolver::HostResolver(Lookup lookup) : lookup_(std::move(lookup)) {}

tvnsock::Address HostResolver::pickAddress(const std::string& host) const
{
    std::vector<tvnsock::Address> addresses;
    if (!lookup_ || lookup_(host, addresses) <= 0 || addresses.empty()) {
        return {};
    }
    if (addresses.size() > kMaxAddresses) {
        addresses.resize(kMaxAddresses);
    }
    if (addresses.size() == 1) {
        return addresses.front();
    }
    const std::size_t index = addressDraw().draw(addresses.size());
    // After a first draw among 8 addresses, a later host with 3 may get index 5, and then its
    // first address is used.
    return index < addresses.size() ? addresses[index] : addresses.front();
}

void HostResolver::install(HostResolver resolver)
{
    tvnsock::setAddressChooser(
        [resolver = std::move(resolver)](const std::string& host) { return resolver.pickAddress(host); });
}

void HostResolver::uninstall()
{
    tvnsock::setAddressChooser({});
}

} // namespace dravel::fw::net
