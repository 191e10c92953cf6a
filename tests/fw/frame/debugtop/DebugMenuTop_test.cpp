// The debug boot menu: its entries, the addresses it offers for a direct
// connection, where it draws them on wide and tall screens, and its
// adapter log.
#include "dravel/fw/debug/DebugMenuTop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "../../debug/window/DebugWindowScope.h"
#include "dravel/fw/net/IfAdapter.h"

namespace dravel::fw::debug {
namespace {

using platform::NetworkAddressRecord;
using platform::NetworkInterfaceRecord;

// Builds a permanent address from its leading bytes: four for IPv4, sixteen for IPv6. There is no
// length check, so the list must fit the record's array. The link-local flag is not derived from
// the bytes; a test that needs it sets it afterwards.
NetworkAddressRecord addressRecord(NetworkAddressRecord::Family family, std::initializer_list<std::uint8_t> bytes)
{
    NetworkAddressRecord record;
    record.family = family;
    record.permanent = true;
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
    return record;
}

NetworkAddressRecord ipv4Record(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    return addressRecord(NetworkAddressRecord::Family::Ipv4, {a, b, c, d});
}

// 2001:db8::N, or ::1 for N = 0.
NetworkAddressRecord ipv6Record(std::uint8_t n)
{
    if (n == 0) {
        return addressRecord(NetworkAddressRecord::Family::Ipv6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    }
    return addressRecord(NetworkAddressRecord::Family::Ipv6,
                         {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, n});
}

// Name and description follow from the index, so adapter 3 is called "if3" with the description
// "card 3", and the log test can tell which record a line came from.
NetworkInterfaceRecord adapterRecord(std::int32_t index, std::int32_t ifType, bool up,
                                     std::vector<NetworkAddressRecord> addresses)
{
    NetworkInterfaceRecord record;
    record.index = index;
    record.ifType = ifType;
    record.up = up;
    record.name = "if" + std::to_string(index);
    record.description = "card " + std::to_string(index);
    record.addresses = std::move(addresses);
    return record;
}

// Hands the menu a fixed adapter list.
class DebugTop : public ::testing::Test {
protected:
    void useAdapters(std::vector<NetworkInterfaceRecord> records)
    {
        // The query holds its own copy of the list, so it can be asked again after this call has
        // returned. It must be set before a menu is made.
        net::IfAdapter::setQuery([records] { return records; });
    }
    // The query is shared by the whole program; without this the fixed list would reach later
    // tests.
    void TearDown() override { net::IfAdapter::setQuery({}); }

    // Port sources handed to the menu's constructor. A port of 0 switches the address block off.
    static std::uint16_t port5000() { return 5000; }
    static std::uint16_t noPort() { return 0; }
};

TEST_F(DebugTop, OnlyUpAdaptersOfTheDirectKindsGiveAddressesAndNeverLoopback)
{
    useAdapters({
        adapterRecord(1, 6, true, {ipv4Record(192, 168, 1, 5), ipv6Record(5)}), // Ethernet
        adapterRecord(2, 71, false, {ipv4Record(10, 0, 0, 2)}),                 // Wi-Fi, down
        adapterRecord(3, 24, true, {ipv4Record(127, 0, 0, 1), ipv6Record(0)}),  // loopback
        adapterRecord(4, 1, true, {ipv4Record(127, 0, 0, 1), ipv6Record(0)}),   // other kind, loopback texts
        adapterRecord(5, 131, true, {ipv4Record(10, 8, 0, 1), ipv6Record(9)}),  // tunnel
        adapterRecord(6, 23, true, {ipv4Record(100, 64, 0, 7)}),                // PPP
        adapterRecord(7, 71, true, {ipv6Record(7)}),                            // Wi-Fi
    });
    const DebugMenuTop menu(0, 0, noPort);
    // Adapters 1, 6 and 7 are left. Adapter 1 gives one address to each list, 6 only an IPv4 one
    // and 7 only an IPv6 one, and both lists keep the adapter order.
    EXPECT_EQ(menu.addresses4(), (std::vector<std::string>{"192.168.1.5", "100.64.0.7"}));
    EXPECT_EQ(menu.addresses6(), (std::vector<std::string>{"2001:db8::5", "2001:db8::7"}));
}

TEST_F(DebugTop, BootListHoldsTheTenEntriesUnderItsTitle)
{
    useAdapters({});
    const test::DebugWindowScope scope;
    DebugMenuTop menu(0, 0, noPort);
    DebugWindowList& list = menu.bootList();
    // Stops the test on a wrong count, since the loop below reads items 0 to 9.
    ASSERT_EQ(list.itemCount(), 10);
    EXPECT_EQ(list.title()->text(), "dravel boot menu");
    EXPECT_EQ(list.owner(), &menu);
    EXPECT_EQ(menu.innermost(), &list) << "touches reach the list";
    const char* texts[] = {"boot game", "boot dev", "boot dev nodbg", "boot dev localize", "boot qa",
                           "boot plan", "boot stg", "boot rel",       "game pad config",   "ge test"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(list.item(i)->text(), texts[i]);
    }
    // 0 means that nothing has been chosen yet.
    EXPECT_EQ(menu.update(), 0);
    // "boot plan" pressed: entry 6.
    const int xs[] = {list.item(5)->x()};
    const int ys[] = {list.item(5)->y()};
    // The touch lands on the item's own corner and is only remembered; the next update() returns
    // it as index 5 plus 1, which is 6.
    ASSERT_TRUE(menu.innermost()->onTouchEnded(xs, ys, 1));
    EXPECT_EQ(menu.update(), 6);
}

TEST_F(DebugTop, WideScreenPlacesIpv4BesideList)
{
    // Each adapter has an address of both families, so the test also shows that the block groups
    // them by family and not by adapter.
    useAdapters({adapterRecord(1, 6, true, {ipv4Record(192, 168, 1, 5), ipv6Record(5)}),
                 adapterRecord(2, 71, true, {ipv4Record(10, 0, 0, 9), ipv6Record(6)})});
    // 900x600 is wider than it is tall and still gets the tall layout, so a landscape shape alone
    // does not make a screen wide.
    const struct {
        int width;
        int height;
        bool wide;
    } screens[] = {{1280, 720, true}, {720, 1280, false}, {900, 600, false}};
    for (const auto& screen : screens) {
        const test::DebugWindowScope scope(screen.width, screen.height);
        DebugMenuTop menu(0, 0, port5000);
        // Updating also draws, so the texts have to be taken after this call.
        menu.update();
        std::vector<test::DebugPlaced> block;
        for (auto& text : test::DebugWindowScope::takeTexts()) {
            // The block's lines are picked out by their colour; the boot list draws texts into the
            // same capture.
            if (text.colour == 0xFFC0C0A0) {
                block.push_back(std::move(text));
            }
        }
        const DebugWindowList& list = menu.bootList();
        const int belowX = list.x() - 20;
        // Below the ten entries at 56 each, plus 82: 642 under the list's top.
        const int belowY = list.y() + 82 + 56 * 10;
        // On a wide screen the upper part starts 16 * 16 + 80 = 336 to the right of the list's
        // left edge and level with its top.
        const int topX = screen.wide ? list.x() + 16 * 16 + 80 : belowX;
        const int topY = screen.wide ? list.y() : belowY;
        // On other screens the IPv6 lines follow the title, the port and the two IPv4 lines, four
        // lines of 26, so they start 104 lower. On a wide screen those lines stand beside the
        // list, and IPv6 takes the place right below it.
        const int ipv6Y = screen.wide ? belowY : belowY + 4 * 26;
        const std::vector<test::DebugPlaced> expected = {
            {topX + 30, topY, 0, 0, 0xFFC0C0A0, "= DBT DIRECT ="},
            {topX, topY + 26, 0, 0, 0xFFC0C0A0, "PORT 5000"},
            {topX, topY + 52, 0, 0, 0xFFC0C0A0, "IP 192.168.1.5"},
            {topX, topY + 78, 0, 0, 0xFFC0C0A0, "IP 10.0.0.9"},
            {belowX, ipv6Y, 0, 0, 0xFFC0C0A0, "IPV6 2001:DB8::5"},
            {belowX, ipv6Y + 26, 0, 0, 0xFFC0C0A0, "IPV6 2001:DB8::6"},
        };
        // Compares order as well as position. The menu draws IPv6 addresses in upper case, though
        // addresses6() returns them in lower case.
        EXPECT_EQ(block, expected) << screen.width << "x" << screen.height;
    }
}

TEST_F(DebugTop, NoAddressBlockWithoutADirectPort)
{
    // The adapter does offer an address, so only the missing port can keep the block away.
    useAdapters({adapterRecord(1, 6, true, {ipv4Record(192, 168, 1, 5)})});
    const test::DebugWindowScope scope;
    DebugMenuTop menu(0, 0, noPort);
    menu.update();
    for (const auto& text : test::DebugWindowScope::takeTexts()) {
        EXPECT_NE(text.colour, 0xFFC0C0A0u) << text.text;
    }
    EXPECT_EQ(DebugMenuTop::bridgeDirectPort(), 0) << "the bridge offers no direct port yet";
}

TEST_F(DebugTop, EachAdapterIsLoggedWithItsAddresses)
{
    NetworkAddressRecord linkLocal =
        addressRecord(NetworkAddressRecord::Family::Ipv6, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
    // Set on top of `permanent`, which addressRecord() has already switched on; the expected line
    // shows that link-local wins over MANUAL.
    linkLocal.linkLocal = true;
    useAdapters({adapterRecord(3, 6, true, {ipv4Record(192, 168, 1, 5), linkLocal}), adapterRecord(4, 71, false, {})});
    // Threshold and sink must be in place before the menu is made, because its constructor writes
    // the adapter log.
    const test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink sink;
    const DebugMenuTop menu(0, 0, noPort);
    std::vector<std::string> lines;
    for (std::string text : sink.texts()) {
        // Keeps only lines that begin with one of the two prefixes; rfind with position 0 matches
        // nowhere else. Whatever else is logged meanwhile does not disturb the comparison.
        if (text.rfind("Adapter<", 0) == 0 || text.rfind("    IP(", 0) == 0) {
            // Cuts trailing line breaks. The prefix guarantees another character, so the search
            // always finds one.
            text.erase(text.find_last_not_of('\n') + 1);
            lines.push_back(text);
        }
    }
    // Type 6 is written as ETHERNET and 71 as WIFI. The link-local address carries its adapter's
    // index as "%3", and an adapter that is down and has no addresses still gets its line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Adapter<ETHERNET>[3](UP) if3: card 3", "    IP(v4): 192.168.1.5 (MANUAL)",
                         "    IP(v6-LinkLocal): fe80::2%3 (LINK_LOCAL)", "Adapter<WIFI>[4](DOWN) if4: card 4"}));
}

} // namespace
} // namespace dravel::fw::debug
