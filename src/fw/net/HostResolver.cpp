#include "fw/net/HostResolver.h"

#include <mutex>
#include <optional>
#include <random>
#include <utility>

#include "purchase/Socket.h"

namespace dravel::fw::net {
namespace {

// One generator and one distribution for the whole process, made on first
// use and drawn from under one lock.
struct AddressDraw {
    std::mutex mutex;
    std::mt19937 generator{std::random_device{}()};
    std::optional<std::uniform_int_distribution<std::size_t>> distribution;
};

AddressDraw& addressDraw()
{
    static AddressDraw draw;
    return draw;
}

// The range is 0 to `count` of the first host of several addresses, both
// ends included; an index at or past a host's count picks its first address.
std::size_t drawIndex(std::size_t count)
{
    AddressDraw& draw = addressDraw();
    const std::lock_guard<std::mutex> lock(draw.mutex);
    if (!draw.distribution) {
        draw.distribution.emplace(0, count);
    }
    return (*draw.distribution)(draw.generator);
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
    const std::size_t index = drawIndex(addresses.size());
    return index < addresses.size() ? addresses[index] : addresses.front();
}

} // namespace dravel::fw::net
