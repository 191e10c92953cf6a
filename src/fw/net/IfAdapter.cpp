/*
 * Lists the machine's network interfaces as IfAdapter objects and renders their kinds and
 * addresses as text. enumerate takes raw records from the installed query or from the platform,
 * turns each into an adapter with its addresses sorted into slots, and orders the result. The
 * installed query is the only shared state and is guarded by a mutex.
 */
#include "dravel/fw/net/IfAdapter.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <tuple>

#include "dravel/fw/net/AddressText.h"

namespace dravel::fw::net {
namespace {

using platform::NetworkAddressRecord;
using platform::NetworkInterfaceRecord;

std::mutex sAdapterQueryMutex;
IfAdapter::Query sAdapterQuery;

// Copies the query under the lock and runs the copy outside it, so a slow query does not hold up
// setQuery, and one that calls setQuery itself does not deadlock. An empty query means the
// platform's own list.
std::vector<NetworkInterfaceRecord> queryInterfaces()
{
    IfAdapter::Query query;
    {
        std::lock_guard lock(sAdapterQueryMutex);
        query = sAdapterQuery;
    }
    return query ? query() : platform::queryNetworkInterfaces();
}

// The numbers are the standard IANA interface types, such as 6 for Ethernet and 71 for Wi-Fi.
IfAdapter::InterfaceKind kindOfType(std::int32_t ifType)
{
    using Kind = IfAdapter::InterfaceKind;
    switch (ifType) {
    case 6:
        return Kind::Ethernet;
    case 23:
        return Kind::Ppp;
    case 71:
        return Kind::Wifi;
    case 9:
        return Kind::TokenRing;
    case 37:
        return Kind::Atm;
    case 131:
        return Kind::Tunnel;
    case 144:
        return Kind::Ieee1394;
    case 24:
        return Kind::Loopback;
    default:
        return Kind::Other;
    }
}

// The system's address flags in the order the kinds rank: a temporary
// address may be link-local too, a loopback address is permanent too.
IfAdapter::AddressKind kindOfAddress(const NetworkAddressRecord& record)
{
    using Kind = IfAdapter::AddressKind;
    if (record.temporary) return Kind::Temporary;
    if (record.linkLocal) return Kind::LinkLocal;
    if (record.loopback) return Kind::WellKnown;
    if (record.permanent) return Kind::Manual;
    // With no flag set, the family decides.
    return record.family == NetworkAddressRecord::Family::Ipv4 ? Kind::Dhcp : Kind::Anonymous;
}

// IPv4 has a single slot whatever the kind. IPv6 has separate ones for temporary and link-local
// addresses, and every other kind shares the general slot.
IfAdapter::Address& slotFor(IfAdapter& adapter, const NetworkAddressRecord& record, IfAdapter::AddressKind kind)
{
    if (record.family == NetworkAddressRecord::Family::Ipv4) return adapter.ipv4;
    if (kind == IfAdapter::AddressKind::Temporary) return adapter.ipv6Temporary;
    if (kind == IfAdapter::AddressKind::LinkLocal) return adapter.ipv6LinkLocal;
    return adapter.ipv6;
}

std::shared_ptr<IfAdapter> makeAdapter(const NetworkInterfaceRecord& record)
{
    auto adapter = std::make_shared<IfAdapter>();
    adapter->index = record.index;
    adapter->kind = kindOfType(record.ifType);
    adapter->status = record.up ? IfAdapter::Status::Up : IfAdapter::Status::Down;
    adapter->friendlyName = record.name;
    adapter->description = record.description;
    for (const NetworkAddressRecord& address : record.addresses) {
        const IfAdapter::AddressKind kind = kindOfAddress(address);
        // A later address of the same slot replaces the earlier one.
        IfAdapter::Address& slot = slotFor(*adapter, address, kind);
        // A plain pointer back to the adapter, which toString needs for the zone. It holds only
        // while the adapter lives, so a copied Address must not be rendered after that.
        slot.owner = adapter.get();
        slot.family =
            address.family == NetworkAddressRecord::Family::Ipv4 ? IfAdapter::Family::Ipv4 : IfAdapter::Family::Ipv6;
        slot.kind = kind;
        slot.address = address.bytes;
        slot.prefixLength = address.prefixLength;
    }
    return adapter;
}

} // namespace

// Sorts by status, then kind, then index, using the enumerators' numeric values, so reordering
// those enums changes the order of the list. Full ties keep the order of the query.
std::vector<std::shared_ptr<IfAdapter>> IfAdapter::enumerate()
{
    std::vector<std::shared_ptr<IfAdapter>> adapters;
    for (const NetworkInterfaceRecord& record : queryInterfaces()) adapters.push_back(makeAdapter(record));
    std::stable_sort(adapters.begin(), adapters.end(), [](const auto& left, const auto& right) {
        return std::tie(left->status, left->kind, left->index) < std::tie(right->status, right->kind, right->index);
    });
    return adapters;
}

void IfAdapter::setQuery(Query query)
{
    std::lock_guard lock(sAdapterQueryMutex);
    sAdapterQuery = std::move(query);
}

// The table is indexed by the enumerator's value and must follow the enum's order. The unsigned
// cast turns a negative value into a large one, so a single comparison sends both ends to "?".
const char* IfAdapter::interfaceKindName(InterfaceKind kind)
{
    static constexpr const char* kNames[] = {"ETHERNET", "PPP",      "WIFI",     "TOKENRING", "ATM",
                                             "TUNNEL",   "IEEE1394", "LOOPBACK", "OTHER"};
    const auto value = static_cast<std::uint32_t>(kind);
    return value < std::size(kNames) ? kNames[value] : "?";
}

const char* IfAdapter::addressKindName(AddressKind kind)
{
    static constexpr const char* kNames[] = {"MANUAL",     "DHCP",      "WELL_KNOWN", "ANONYMOUS",
                                             "LINK_LOCAL", "TEMPORARY", "OTHER"};
    const auto value = static_cast<std::uint32_t>(kind);
    return value < std::size(kNames) ? kNames[value] : "?";
}

// Gives an empty text when the family is neither IPv4 nor IPv6, and then adds no prefix either.
std::string IfAdapter::Address::toString(bool withPrefix) const
{
    std::string text;
    if (family == Family::Ipv4) {
        text = ipv4ToString(address.data());
    } else if (family == Family::Ipv6) {
        std::string zone;
        if (kind == AddressKind::LinkLocal && owner != nullptr) {
            // A link-local address is meaningful only on its own interface, hence the zone: index
            // 4 gives "4", a negative index falls back to the friendly name.
            zone = owner->index >= 0 ? std::to_string(owner->index) : owner->friendlyName;
        }
        text = ipv6ToString(address.data(), zone);
    }
    if (withPrefix && !text.empty()) text += "/" + std::to_string(prefixLength);
    return text;
}

} // namespace dravel::fw::net
