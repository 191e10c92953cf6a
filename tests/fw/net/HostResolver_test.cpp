// The address pick of the online services over a scripted lookup: none, one,
// and a random one of several, whose draw keeps the range of the first host
// of several addresses; and the installed pick as the address choice of each
// online connection.
#include "fw/net/HostResolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "DiscoveryResponder.h"
#include "ServerClientServer.h"
#include "SessionFixture.h"
#include "dravel/fw/debug/R2velManager.h"
#include "purchase/Socket.h"
#include "responder/Context.h"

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

// The hosts an installed resolver was asked for, answered from a table the
// system resolver does not know ("*.test" names).
class InstalledLookup {
public:
    explicit InstalledLookup(std::map<std::string, tvnsock::Address> hosts) : hosts_(std::move(hosts))
    {
        HostResolver::install(HostResolver([this](const std::string& host, std::vector<tvnsock::Address>& out) {
            std::lock_guard lock(mutex_);
            asked_.push_back(host);
            const auto found = hosts_.find(host);
            if (found == hosts_.end()) {
                return tvnsock::kErrorHostNotFound;
            }
            out.push_back(found->second);
            return 1;
        }));
    }
    ~InstalledLookup() { HostResolver::uninstall(); }
    InstalledLookup(const InstalledLookup&) = delete;
    InstalledLookup& operator=(const InstalledLookup&) = delete;

    int timesAsked(const std::string& host) const
    {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(asked_.begin(), asked_.end(), host));
    }

private:
    const std::map<std::string, tvnsock::Address> hosts_;
    mutable std::mutex mutex_;
    std::vector<std::string> asked_;
};

bool within(std::chrono::milliseconds timeout, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

tvnsock::Address documentationAddress()
{
    tvnsock::Address address;
    address.family = tvnsock::Address::kFamilyIpv4;
    address.address = {192, 0, 2, 9};
    return address;
}

} // namespace
} // namespace dravel::fw::net

namespace dravel::test::hostresolver {
namespace {

using fw::net::documentationAddress;
using fw::net::InstalledLookup;
using fw::net::within;
using namespace std::chrono_literals;
// The session tests' start and stop of the process-wide purchase session,
// borrowed by a case of the resolver's suite.
class Session : public session::SessionFixture {
public:
    using SessionFixture::start;
    purchase::Client& client() { return client_; }
    static int pollUntilAnswered(const std::function<int()>& operation) { return poll(operation); }

private:
    void TestBody() override {}
};

// The session, the discovery context and the debug bridge each reach a host
// only the installed resolver knows, at the address it picked.
TEST(HostResolver, EveryOnlineConnectionPicksThroughIt)
{
    net::ServerClientServer sessionServer{net::ServerClientScript{}};
    ASSERT_TRUE(sessionServer.ok());
    net::DiscoveryScript script;
    script.answer = "pt {\nht:h\n};\n";
    net::DiscoveryResponder discovery(script);
    ASSERT_TRUE(discovery.ok());
    InstalledLookup lookup({{"session.test", tvnsock::Address::ipv4Loopback()},
                            {"discovery.test", tvnsock::Address::ipv4Loopback()},
                            {"bridge.test", documentationAddress()}});

    Session session;
    session.start("session.test:" + std::to_string(sessionServer.port()));
    session.client().setAccount(net::ServerClientServer::accountFor("spread"));
    EXPECT_EQ(Session::pollUntilAnswered([&] {
                  return session.client().runTask(
                      0, [] {}, [] {});
              }),
              1);
    EXPECT_EQ(lookup.timesAsked("session.test"), 1);
    EXPECT_FALSE(sessionServer.commands().empty());

    responder::Context::setWaitScale(0.25);
    responder::Configuration configuration;
    std::snprintf(configuration.host, sizeof(configuration.host), "%s", "discovery.test");
    configuration.portlow = discovery.port();
    configuration.porthigh = discovery.port();
    responder::Context context(configuration);
    std::string answer;
    EXPECT_EQ(Session::pollUntilAnswered([&] { return context.query("q", answer); }), 1);
    responder::Context::setWaitScale(1.0);
    EXPECT_EQ(answer, "pt {\nht:h\n};\n");
    EXPECT_EQ(lookup.timesAsked("discovery.test"), 1);

    // The bridge refuses the picked address, which is not on this machine.
    const ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    CapturingSink sink;
    fw::debug::R2velManager bridge(false);
    EXPECT_EQ(bridge.connect("bridge.test", "ABC"), 0);
    EXPECT_TRUE(within(10s, [&] { return sink.contains("[r2vel] non-loopback host refused 192.0.2.9"); }));
    EXPECT_EQ(lookup.timesAsked("bridge.test"), 1);
    bridge.doTerminate();
    bridge.doTerminate();
}

} // namespace
} // namespace dravel::test::hostresolver
