// The address pick of the online services over a scripted lookup: none, one,
// and a random one of several, whose draw keeps the range of the first host
// of several addresses.
#include "fw/net/HostResolver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "purchase/Socket.h"

namespace dravel::fw::net {
namespace {

tvnsock::Address ipv4(std::uint8_t last)
{
    tvnsock::Address address;
    address.family = tvnsock::Address::kFamilyIpv4;
    address.address = {10, 0, 0, last};
    return address;
}

std::vector<tvnsock::Address> addressesUpTo(std::uint8_t count)
{
    std::vector<tvnsock::Address> addresses;
    for (std::uint8_t last = 1; last <= count; ++last) {
        addresses.push_back(ipv4(last));
    }
    return addresses;
}

// How often each address came out of `draws` picks.
std::map<int, int> tally(const HostResolver& resolver, const std::string& host, int draws)
{
    std::map<int, int> counts;
    for (int i = 0; i < draws; ++i) {
        const tvnsock::Address picked = resolver.pickAddress(host);
        EXPECT_FALSE(picked.empty()) << host;
        ++counts[picked.address[3]];
    }
    return counts;
}

// One case, since the draw's range is the process's from its first host of
// several addresses on.
TEST(HostResolver, PicksNoneOneOrARandomOne)
{
    const std::map<std::string, std::vector<tvnsock::Address>> hosts = {
        {"single", addressesUpTo(1)}, {"eight", addressesUpTo(8)}, {"two", addressesUpTo(2)}};
    const HostResolver resolver([&hosts](const std::string& host, std::vector<tvnsock::Address>& addresses) {
        if (host == "broken") {
            return tvnsock::kErrorHostNotFound;
        }
        const auto found = hosts.find(host);
        if (found != hosts.end()) {
            addresses = found->second;
        }
        return static_cast<int>(addresses.size());
    });
    EXPECT_TRUE(resolver.pickAddress("broken").empty());
    EXPECT_TRUE(resolver.pickAddress("unknown").empty());
    EXPECT_EQ(resolver.pickAddress("single"), ipv4(1));

    // The first host of several fixes the range at 0 to 8: index 8 is past
    // the addresses and picks the first.
    const std::map<int, int> eight = tally(resolver, "eight", 900);
    ASSERT_EQ(eight.size(), 8u) << "every address comes up";
    EXPECT_GT(eight.at(1), eight.at(2)) << "the first also takes the index past the end";

    // For a later host of two, the indexes 2 to 8 all give its first address.
    const std::map<int, int> two = tally(resolver, "two", 900);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_GT(two.at(1), 4 * two.at(2));
}

TEST(HostResolver, SystemLookupByDefault)
{
    const HostResolver resolver;
    EXPECT_EQ(resolver.pickAddress("127.0.0.1"), tvnsock::Address::ipv4Loopback());
}

} // namespace
} // namespace dravel::fw::net
