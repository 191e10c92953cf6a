/*
 * Feeds made-up interface records to IfAdapter and checks the adapters that come back: which slot
 * an address lands in, how it is written as text, and how the list is sorted. The helpers build
 * records, ScopedAdapterRecords installs them as the query, and IfAdapter::enumerate turns them
 * into adapters. The query belongs to the class and not to an object, so a scope object has to be
 * alive when enumerate is called. The last test installs no records and reads the machine's own
 * list.
 */
#include "dravel/fw/net/IfAdapter.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dravel/fw/net/AddressText.h"

namespace dravel::test::net {
namespace {

using fw::net::IfAdapter;
using fw::platform::NetworkAddressRecord;
using fw::platform::NetworkInterfaceRecord;
using Bytes = std::array<std::uint8_t, 16>;

// Splits each group into two bytes, high byte first as on the wire: 0xdb8 becomes 0x0d, 0xb8.
// Groups left out at the end stay zero; more than eight would run past the 16 bytes.
Bytes groups(std::initializer_list<unsigned> values)
{
    Bytes bytes{};
    std::size_t at = 0;
    for (unsigned value : values) {
        bytes[at++] = static_cast<std::uint8_t>(value >> 8);
        bytes[at++] = static_cast<std::uint8_t>(value);
    }
    return bytes;
}

// Hands the adapter list the given records and puts the system's back.
class ScopedAdapterRecords {
public:
    explicit ScopedAdapterRecords(std::vector<NetworkInterfaceRecord> records)
    {
        // The lambda keeps its own copy, so the query can run repeatedly after the constructor's
        // argument is gone.
        IfAdapter::setQuery([records] { return records; });
    }
    // Goes back to the system's query, not to the records of an enclosing scope, so those are no
    // longer in force once an inner scope has ended.
    ~ScopedAdapterRecords() { IfAdapter::setQuery({}); }
};

// Sets no family, so it relies on IPv4 being the record's default. The address takes the first
// four bytes and the other twelve become zero.
NetworkAddressRecord ipv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, int prefix)
{
    NetworkAddressRecord record;
    record.bytes = {a, b, c, d};
    record.prefixLength = prefix;
    return record;
}

NetworkAddressRecord ipv6(const Bytes& bytes, int prefix)
{
    NetworkAddressRecord record;
    record.family = NetworkAddressRecord::Family::Ipv6;
    record.bytes = bytes;
    record.prefixLength = prefix;
    return record;
}

TEST(IfAdapter, Ipv6Texts)
{
    struct Case {
        Bytes bytes;
        const char* text;
    };
    // The longest run of zero groups shrinks to "::", and of two equal runs the first one does, as
    // in 2001:db8::1:0:0:1. A single zero group is written out, and hex digits are lower case
    // without leading zeros.
    const Case cases[] = {
        {groups({0, 0, 0, 0, 0, 0, 0, 1}), "::1"},
        {groups({0, 0, 0, 0, 0, 0, 0, 0}), "::"},
        {groups({0x2001, 0xdb8, 0, 0, 1, 0, 0, 1}), "2001:db8::1:0:0:1"},
        {groups({1, 0, 2, 3, 4, 5, 6, 7}), "1:0:2:3:4:5:6:7"},
        {groups({1, 0, 0, 2, 0, 0, 0, 3}), "1:0:0:2::3"},
        {groups({0xABCD, 0x12, 0, 0, 0, 0, 0, 0}), "abcd:12::"},
        {groups({0, 0, 0xFFFF, 1, 2, 3, 0, 0}), "::ffff:1:2:3:0:0"},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::net::ipv6ToString(c.bytes.data()), c.text);
    EXPECT_EQ(fw::net::ipv6ToString(groups({0xfe80, 0, 0, 0, 0, 0, 0, 1}).data(), "eth0"), "fe80::1%eth0");
}

TEST(IfAdapter, AddressTextsWithZoneAndPrefix)
{
    NetworkAddressRecord linkLocal = ipv6(groups({0xfe80, 0, 0, 0, 0, 0, 0, 1}), 64);
    // ipv6() fills in just family, bytes and prefix, so flags are set by hand.
    linkLocal.linkLocal = true;
    NetworkInterfaceRecord record;
    record.index = 12;
    record.name = "eth0";
    record.addresses = {ipv4(127, 0, 0, 1, 8), linkLocal};
    ScopedAdapterRecords records({record});
    const auto adapters = IfAdapter::enumerate();
    ASSERT_EQ(adapters.size(), 1u);
    IfAdapter& adapter = *adapters[0];
    EXPECT_EQ(adapter.ipv4.toString(false), "127.0.0.1");
    EXPECT_EQ(adapter.ipv4.toString(true), "127.0.0.1/8");
    EXPECT_EQ(adapter.ipv6LinkLocal.toString(false), "fe80::1%12");
    EXPECT_EQ(adapter.ipv6LinkLocal.toString(true), "fe80::1%12/64");
    // The zone is worked out at the time of the call from the adapter's present fields: index 12
    // gives %12, while -1 makes the text fall back to the name. No new enumerate is needed.
    adapter.index = -1;
    EXPECT_EQ(adapter.ipv6LinkLocal.toString(false), "fe80::1%eth0");
    // An empty slot has no text, not even a prefix.
    EXPECT_EQ(adapter.ipv6.owner, nullptr);
    EXPECT_EQ(adapter.ipv6.toString(true), "");
}

TEST(IfAdapter, SortedUpFirst)
{
    // Name and description carry the index, so the sorted list below shows which record ended up
    // where.
    auto adapter = [](int index, int ifType, bool up, std::vector<NetworkAddressRecord> addresses = {}) {
        NetworkInterfaceRecord record;
        record.index = index;
        record.ifType = ifType;
        record.up = up;
        record.name = "if" + std::to_string(index);
        record.description = "driver" + std::to_string(index);
        record.addresses = std::move(addresses);
        return record;
    };
    NetworkAddressRecord manual = ipv4(10, 0, 0, 9, 8);
    manual.permanent = true;
    NetworkAddressRecord temporary = ipv6(groups({0x2001, 0xdb8, 0, 0, 0, 0, 0, 7}), 64);
    temporary.temporary = true;
    NetworkAddressRecord linkLocal = ipv6(groups({0xfe80, 0, 0, 0, 0, 0, 0, 2}), 64);
    linkLocal.linkLocal = true;
    NetworkAddressRecord loopback = ipv4(127, 0, 0, 1, 8);
    // Both flags are set to show that loopback outranks permanent: the kind expected below is
    // WELL_KNOWN and not MANUAL.
    loopback.loopback = true;
    loopback.permanent = true;

    ScopedAdapterRecords records({
        adapter(1, 6, false),
        adapter(4, 24, true, {loopback}),
        adapter(3, 71, true),
        adapter(5, 6, true,
                {ipv4(192, 168, 1, 5, 24), manual, temporary, linkLocal,
                 ipv6(groups({0x2001, 0xdb8, 0, 0, 0, 0, 0, 5}), 64)}),
        adapter(2, 6, true),
        adapter(9, 23, true),
        adapter(8, 131, true),
        adapter(7, 999, true),
    });
    // Up comes before down, so if1 is last despite its low index. Among those up, the kind
    // decides, and within Ethernet if2 precedes if5 although it was given later. The unlisted type
    // 999 becomes OTHER.
    const auto adapters = IfAdapter::enumerate();
    std::vector<std::string> order;
    for (const auto& item : adapters) {
        order.push_back(item->friendlyName + " " + IfAdapter::interfaceKindName(item->kind) +
                        (item->status == IfAdapter::Status::Up ? " up" : " down"));
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"if2 ETHERNET up", "if5 ETHERNET up", "if9 PPP up", "if3 WIFI up",
                                        "if8 TUNNEL up", "if4 LOOPBACK up", "if7 OTHER up", "if1 ETHERNET down"}));

    // Position 1 is if5, by the order checked above; position 5, used in the table below, is the
    // loopback if4.
    const IfAdapter& ethernet = *adapters[1];
    EXPECT_EQ(ethernet.description, "driver5");
    struct Slot {
        const IfAdapter::Address& address;
        const char* text;
        const char* kind;
    };
    // The second IPv4 address replaced the first.
    for (const Slot& slot :
         {Slot{ethernet.ipv4, "10.0.0.9/8", "MANUAL"}, Slot{ethernet.ipv6, "2001:db8::5/64", "ANONYMOUS"},
          Slot{ethernet.ipv6Temporary, "2001:db8::7/64", "TEMPORARY"},
          Slot{ethernet.ipv6LinkLocal, "fe80::2%5/64", "LINK_LOCAL"},
          Slot{adapters[5]->ipv4, "127.0.0.1/8", "WELL_KNOWN"}}) {
        // The two global IPv6 addresses do not displace each other, because the temporary one has
        // a slot of its own.
        EXPECT_EQ(slot.address.toString(true), slot.text);
        EXPECT_STREQ(IfAdapter::addressKindName(slot.address.kind), slot.kind);
    }
    EXPECT_EQ(ethernet.ipv4.owner, &ethernet);

    // Same address as the first one of if5, again without the permanent flag, which makes its kind
    // DHCP.
    NetworkInterfaceRecord dhcp = adapter(1, 6, true, {ipv4(192, 168, 1, 5, 24)});
    ScopedAdapterRecords dhcpRecords({dhcp});
    EXPECT_STREQ(IfAdapter::addressKindName(IfAdapter::enumerate().at(0)->ipv4.kind), "DHCP");
    // Numbers outside the enums answer "?", so the name functions can take a cast value.
    EXPECT_STREQ(IfAdapter::interfaceKindName(static_cast<IfAdapter::InterfaceKind>(9)), "?");
    EXPECT_STREQ(IfAdapter::addressKindName(static_cast<IfAdapter::AddressKind>(-1)), "?");
}

TEST(IfAdapter, SystemListHasTheLoopback)
{
    const auto adapters = IfAdapter::enumerate();
    const auto loopback = std::find_if(adapters.begin(), adapters.end(), [](const auto& adapter) {
        return adapter->kind == IfAdapter::InterfaceKind::Loopback;
    });
    // Stops the test here if there is no loopback, since the end iterator must not be dereferenced
    // below.
    ASSERT_NE(loopback, adapters.end());
    const IfAdapter& adapter = **loopback;
    EXPECT_EQ(adapter.status, IfAdapter::Status::Up);
    EXPECT_GT(adapter.index, 0);
    EXPECT_EQ(adapter.ipv4.toString(true), "127.0.0.1/8");
    EXPECT_EQ(adapter.ipv4.kind, IfAdapter::AddressKind::WellKnown);
}

} // namespace
} // namespace dravel::test::net
