// Interfaces from getifaddrs (names, flags, addresses, netmasks), their kind
// from /sys/class/net, and each address's origin from the kernel's address
// flags and scope, asked over a netlink route socket.
#include "dravel/fw/platform/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

namespace dravel::fw::platform {
namespace {

// IANA ifType numbers.
constexpr std::int32_t kIfTypeOther = 1;
constexpr std::int32_t kIfTypeEthernet = 6;
constexpr std::int32_t kIfTypeTokenRing = 9;
constexpr std::int32_t kIfTypePpp = 23;
constexpr std::int32_t kIfTypeLoopback = 24;
constexpr std::int32_t kIfTypeAtm = 37;
constexpr std::int32_t kIfTypeWifi = 71;
constexpr std::int32_t kIfTypeTunnel = 131;
constexpr std::int32_t kIfTypeIeee1394 = 144;

// A netlink dump answers at once; the limit only guards against a kernel
// that never ends it.
constexpr int kNetlinkWaitSeconds = 1;

// What the kernel knows of an address beyond getifaddrs. It is keyed by interface index, family
// and bytes, since the same link-local address may exist on several interfaces.
struct AddressOrigin {
    std::uint32_t flags = 0;
    std::uint8_t scope = 0;
};

using AddressKey = std::tuple<std::int32_t, int, std::array<std::uint8_t, 16>>;

// Owns the descriptor, so each return in queryAddressOrigins closes it. Copying is barred because
// two owners would close it twice.
class NetlinkSocket {
public:
    explicit NetlinkSocket(int fd) : fd_(fd) {}
    ~NetlinkSocket()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

void readAddressMessage(const nlmsghdr* header, std::map<AddressKey, AddressOrigin>& origins)
{
    const auto* message = static_cast<const ifaddrmsg*>(NLMSG_DATA(header));
    // The message header has room for only 8 flag bits; the IFA_FLAGS attribute, when present,
    // replaces them with the full 32.
    AddressOrigin origin{message->ifa_flags, message->ifa_scope};
    const void* local = nullptr;
    const void* address = nullptr;
    int length = static_cast<int>(IFA_PAYLOAD(header));
    for (const rtattr* attribute = IFA_RTA(message); RTA_OK(attribute, length);
         attribute = RTA_NEXT(attribute, length)) {
        if (attribute->rta_type == IFA_LOCAL) local = RTA_DATA(attribute);
        if (attribute->rta_type == IFA_ADDRESS) address = RTA_DATA(attribute);
        if (attribute->rta_type == IFA_FLAGS && RTA_PAYLOAD(attribute) >= sizeof(std::uint32_t)) {
            std::memcpy(&origin.flags, RTA_DATA(attribute), sizeof origin.flags);
        }
    }
    // IFA_LOCAL is the interface's own address where the two differ (a
    // point-to-point link names its peer in IFA_ADDRESS); getifaddrs reports
    // the same one.
    const void* own = local != nullptr ? local : address;
    const std::size_t size = message->ifa_family == AF_INET ? 4 : message->ifa_family == AF_INET6 ? 16 : 0;
    if (own == nullptr || size == 0) return;
    // IPv4 fills the first four bytes and leaves twelve zeros. The lookup in addInterfaceAddress
    // compares all sixteen, so the padding is part of the key.
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), own, size);
    origins[{static_cast<std::int32_t>(message->ifa_index), message->ifa_family, bytes}] = origin;
}

// Asks for all addresses in one dump and collects the replies. Failures are not reported: the
// caller gets what had arrived by then, perhaps an empty map, and addresses without an entry keep
// their default origin.
std::map<AddressKey, AddressOrigin> queryAddressOrigins()
{
    std::map<AddressKey, AddressOrigin> origins;
    NetlinkSocket socket(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (socket.get() < 0) return origins;
    const timeval wait{kNetlinkWaitSeconds, 0};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);

    struct {
        nlmsghdr header;
        ifaddrmsg message;
    } request{};
    // The length covers the netlink header and the address message, and is also the number of
    // bytes sent.
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
    request.header.nlmsg_type = RTM_GETADDR;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    // Unspecified family asks for IPv4 and IPv6 together.
    request.message.ifa_family = AF_UNSPEC;
    if (::send(socket.get(), &request, request.header.nlmsg_len, 0) < 0) return origins;

    // Aligned because message headers are read in place from the buffer.
    alignas(nlmsghdr) char buffer[16384];
    for (;;) {
        const ssize_t received = ::recv(socket.get(), buffer, sizeof buffer, 0);
        // Covers an error, a timeout after the one second set above, and an empty read; without
        // the timeout a missing end message would block here forever.
        if (received <= 0) return origins;
        const auto size = static_cast<std::size_t>(received);
        // One datagram can hold several messages, and a dump can span several datagrams, so the
        // inner loop walks the messages and the outer one receives more until the end marker.
        for (std::size_t offset = 0; offset + sizeof(nlmsghdr) <= size;) {
            const auto* header = reinterpret_cast<const nlmsghdr*>(buffer + offset);
            // A length below the header size could keep the walk from advancing, and one beyond
            // the received bytes would lead it outside the data.
            if (header->nlmsg_len < sizeof(nlmsghdr) || header->nlmsg_len > size - offset) return origins;
            if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR) return origins;
            if (header->nlmsg_type == RTM_NEWADDR && header->nlmsg_len >= NLMSG_LENGTH(sizeof(ifaddrmsg))) {
                readAddressMessage(header, origins);
            }
            // Messages start on 4-byte boundaries: a length of 77 moves the offset by 80.
            offset += NLMSG_ALIGN(header->nlmsg_len);
        }
    }
}

std::string readSysfsLine(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::int32_t interfaceType(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path("/sys/class/net") / name;
    const std::string text = readSysfsLine(folder / "type");
    // An unreadable or empty file gives -1, which matches no case and ends as "other".
    const int type = text.empty() ? -1 : std::atoi(text.c_str());
    std::error_code error;
    switch (type) {
    case ARPHRD_ETHER:
        // Wireless cards also report the Ethernet hardware type, so the "wireless" folder tells
        // them apart. The error_code overload keeps a failed test from throwing; it then counts as
        // Ethernet.
        return std::filesystem::exists(folder / "wireless", error) ? kIfTypeWifi : kIfTypeEthernet;
    case ARPHRD_PPP:
        return kIfTypePpp;
    case ARPHRD_LOOPBACK:
        return kIfTypeLoopback;
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_SIT:
    case ARPHRD_IPGRE:
    case ARPHRD_NONE:
        return kIfTypeTunnel;
    case ARPHRD_IEEE1394:
        return kIfTypeIeee1394;
    case ARPHRD_ATM:
        return kIfTypeAtm;
    case ARPHRD_IEEE802_TR:
        return kIfTypeTokenRing;
    default:
        return kIfTypeOther;
    }
}

// The driver link's last path component is the driver's name. Virtual interfaces have no device
// folder, so the interface's own name is returned for them.
std::string interfaceDriverName(const std::string& name)
{
    std::error_code error;
    const std::filesystem::path driver =
        std::filesystem::read_symlink(std::filesystem::path("/sys/class/net") / name / "device" / "driver", error);
    return error || driver.filename().empty() ? name : driver.filename().string();
}

std::int32_t netmaskPrefixLength(const sockaddr* netmask, int family)
{
    if (netmask == nullptr) return 0;
    const auto* bytes =
        family == AF_INET
            ? reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in*>(netmask)->sin_addr)
            : reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in6*>(netmask)->sin6_addr);
    int bits = 0;
    // Counts the set bits: mask bytes 255, 255, 255, 0 give 8 + 8 + 8 + 0 = 24. A missing mask
    // gives 0.
    for (int i = 0; i < (family == AF_INET ? 4 : 16); ++i) bits += std::popcount(bytes[i]);
    return bits;
}

// getifaddrs lists an interface once for each address, so entries are merged by name. The returned
// reference is good only until the next call, which may grow the vector and move its records.
NetworkInterfaceRecord& interfaceRecordFor(std::vector<NetworkInterfaceRecord>& records, const ifaddrs& entry)
{
    const auto found = std::find_if(records.begin(), records.end(), [&](const NetworkInterfaceRecord& record) {
        return record.name == entry.ifa_name;
    });
    if (found != records.end()) return *found;
    NetworkInterfaceRecord& record = records.emplace_back();
    record.name = entry.ifa_name;
    record.index = static_cast<std::int32_t>(::if_nametoindex(entry.ifa_name));
    record.ifType = interfaceType(record.name);
    // Up needs both flags: enabled by the administrator and operational, so an enabled port
    // without a cable does not count.
    record.up = (entry.ifa_flags & IFF_UP) != 0 && (entry.ifa_flags & IFF_RUNNING) != 0;
    record.description = interfaceDriverName(record.name);
    return record;
}

void addInterfaceAddress(NetworkInterfaceRecord& record, const ifaddrs& entry,
                         const std::map<AddressKey, AddressOrigin>& origins)
{
    // Dereferences ifa_addr and takes any family but AF_INET as IPv6, so the caller must filter
    // entries first.
    const int family = entry.ifa_addr->sa_family;
    NetworkAddressRecord address;
    if (family == AF_INET) {
        address.family = NetworkAddressRecord::Family::Ipv4;
        std::memcpy(address.bytes.data(), &reinterpret_cast<const sockaddr_in*>(entry.ifa_addr)->sin_addr, 4);
    } else {
        address.family = NetworkAddressRecord::Family::Ipv6;
        std::memcpy(address.bytes.data(), &reinterpret_cast<const sockaddr_in6*>(entry.ifa_addr)->sin6_addr, 16);
    }
    address.prefixLength = netmaskPrefixLength(entry.ifa_netmask, family);
    // Index, family and bytes must be formed just as in readAddressMessage, or the lookup misses
    // and the origin fields stay at their defaults.
    const auto origin = origins.find({record.index, family, address.bytes});
    if (origin != origins.end()) {
        // IFA_F_TEMPORARY shares its bit with IPv4's "secondary".
        address.temporary = family == AF_INET6 && (origin->second.flags & IFA_F_TEMPORARY) != 0;
        address.linkLocal = origin->second.scope == RT_SCOPE_LINK;
        address.loopback = origin->second.scope == RT_SCOPE_HOST;
        address.permanent = (origin->second.flags & IFA_F_PERMANENT) != 0;
    }
    record.addresses.push_back(address);
}

} // namespace

std::vector<NetworkInterfaceRecord> queryNetworkInterfaces()
{
    std::vector<NetworkInterfaceRecord> records;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return records;
    // Asked once before the loop, so that one kernel dump serves all the addresses.
    const std::map<AddressKey, AddressOrigin> origins = queryAddressOrigins();
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // The record is made before the address is examined, so an interface without an IP address
        // still appears, with an empty list.
        NetworkInterfaceRecord& record = interfaceRecordFor(records, *entry);
        // An entry may carry no address at all, and link-layer entries have another family; both
        // add nothing further.
        if (entry->ifa_addr != nullptr &&
            (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)) {
            addInterfaceAddress(record, *entry, origins);
        }
    }
    ::freeifaddrs(list);
    return records;
}

} // namespace dravel::fw::platform
