// The effective server environment and the server-client library's address
// with the developer overrides of "dravel.config".
#include "fw/frame/ServerEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dravel/fw/config/ConfigFile.h"

namespace dravel::test {
namespace {

using fw::frame::ServerEnvironment;

// Answers from public fields at each call, so a test can change the environment between two
// queries on the same object.
class FakeEnvironmentHost final : public ServerEnvironment::Host {
public:
    const std::string& serverEnv() const override { return env; }
    const std::string& serverEnvEx() const override { return envEx; }
    bool debugMode() const override { return debug; }
    // Null means there is no patch environment, which differs from an empty one. The pointer
    // refers into the optional and holds only until patch is reassigned.
    const std::string* patchEnvironment() const override { return patch ? &*patch : nullptr; }
    const std::string& purchaseServerAddress() const override { return address; }

    std::string env = "rel";
    std::string envEx;
    bool debug = false;
    std::optional<std::string> patch;
    std::string address = "198.51.100.7:7000";
};

// The environment is declared last because it is built from the other two; they must exist before
// it and outlive it.
class ServerEnvironmentTest : public ::testing::Test {
protected:
    FakeEnvironmentHost frame;
    fw::util::ConfigFile config{"dravel.config"};
    ServerEnvironment environment{frame, config};
};

TEST_F(ServerEnvironmentTest, EffectiveEnvironment)
{
    // The order of precedence is the explicit override, then a recognised development name with
    // "dev" put in front, then a patch environment that is not empty, then the plain name. So "qa"
    // with patch "rel2" gives "devqa", while "stg" gives way to the patch environment.
    const struct {
        const char* env;
        const char* envEx;
        std::optional<std::string> patch;
        const char* expected;
    } cases[] = {
        {"plan", "stg", std::nullopt, "stg"}, // the explicit override wins over everything
        {"rel", "dev", "rel2", "dev"},         {"qa", "", "rel2", "devqa"},
        {"prog", "", std::nullopt, "devprog"}, {"QA", "", "patchenv", "patchenv"}, // not recognised in upper case
        {"QA", "", std::nullopt, "QA"},        {"rel", "", "", "rel"}, // an empty patch environment does not count
        {"stg", "", "patchenv", "patchenv"},
    };
    for (const auto& c : cases) {
        FakeEnvironmentHost f;
        f.env = c.env;
        f.envEx = c.envEx;
        f.patch = c.patch;
        // A new object for each case, because a development name found by one query is kept for
        // later ones.
        ServerEnvironment fresh(f, config);
        EXPECT_EQ(fresh.getServerEnv(), c.expected) << c.env << " / " << c.envEx;
    }
}

TEST_F(ServerEnvironmentTest, DevelopmentNameIsKeptFromTheFirstQuery)
{
    frame.env = "qa";
    EXPECT_EQ(environment.getServerEnv(), "devqa");
    frame.env = "plan";
    // "plan" counts as a development name too, and gets the name kept from "qa" instead of one of
    // its own.
    EXPECT_EQ(environment.getServerEnv(), "devqa");
    frame.env = "rel";
    // The kept name serves development environments alone; "rel" is still answered from the host.
    EXPECT_EQ(environment.getServerEnv(), "rel");
}

TEST_F(ServerEnvironmentTest, AddressOverrides)
{
    // The override needs debug mode and both keys in the "dravel" section. A host without a port,
    // or with an empty one, leaves the host's address unchanged as a whole; a port that is not a
    // number still counts and becomes 0.
    const struct {
        bool debug;
        const char* configText;
        const char* expected;
    } cases[] = {
        {false, "dravel {\n override_purchase_host: 127.0.0.1\n override_purchase_port: 5000\n}\n",
         "198.51.100.7:7000"},
        {true, "dravel {\n override_purchase_host: 127.0.0.1\n override_purchase_port: 5000\n}\n", "127.0.0.1:5000"},
        {true, "dravel {\n override_purchase_host: 127.0.0.1\n}\n", "198.51.100.7:7000"},
        {true, "dravel {\n override_purchase_host: 127.0.0.1\n override_purchase_port:\n}\n", "198.51.100.7:7000"},
        {true, "dravel {\n override_purchase_host: localhost\n override_purchase_port: abc\n}\n", "localhost:0"},
        {true, "dravel {\n override_purchase_port: 5000\n}\n", "198.51.100.7:7000"},
        {true, "other {\n override_purchase_host: 127.0.0.1\n override_purchase_port: 5000\n}\n", "198.51.100.7:7000"},
    };
    for (const auto& c : cases) {
        frame.debug = c.debug;
        // Loading replaces the earlier text: the third case has no port, and the 5000 of the
        // second does not linger.
        ASSERT_TRUE(config.load(c.configText));
        EXPECT_EQ(environment.getPurchaseServerAddress(), c.expected) << c.configText;
    }
}

TEST_F(ServerEnvironmentTest, AddressFollowsAReloadAtOnce)
{
    frame.debug = true;
    EXPECT_EQ(environment.getPurchaseServerAddress(), "198.51.100.7:7000") << "no configuration loaded";
    ASSERT_TRUE(config.load("dravel {\n override_purchase_host: 127.0.0.1\n override_purchase_port: 5000\n}\n"));
    // The address is worked out at each query and, unlike the development name, not kept.
    EXPECT_EQ(environment.getPurchaseServerAddress(), "127.0.0.1:5000");
    ASSERT_TRUE(config.load("dravel {\n override_purchase_host: 127.0.0.2\n override_purchase_port: 6000\n}\n"));
    EXPECT_EQ(environment.getPurchaseServerAddress(), "127.0.0.2:6000");
    config.release();
    EXPECT_EQ(environment.getPurchaseServerAddress(), "198.51.100.7:7000");
}

// Here each value is overridden by itself, unlike the purchase address, which needs host and port
// together: overriding the protocol alone leaves host and port from the patch configuration.
TEST_F(ServerEnvironmentTest, GameServerFromOverridesElseThePatchEnvironment)
{
    fw::util::ConfigFile patch{"patch"};
    // The host value holds two names joined by a bar and is expected back unsplit.
    ASSERT_TRUE(patch.load("gm {\n ht: a.invalid|b.invalid\n pr: https\n po: 443\n}\n"));
    const struct {
        bool debug;
        const char* configText;
        // May be null: with no override either, the result is empty strings and port 0.
        const fw::util::ConfigFile* patch;
        const char* host;
        const char* protocol;
        int port;
    } cases[] = {
        {false, "dravel {\n override_game_host: 127.0.0.1\n}\n", &patch, "a.invalid|b.invalid", "https", 443},
        {true, "dravel {\n override_game_host: 127.0.0.1\n override_game_port: 8080\n}\n", &patch, "127.0.0.1", "https",
         8080},
        {true, "dravel {\n override_game_protocol: org\n}\n", &patch, "a.invalid|b.invalid", "org", 443},
        {true, "dravel {\n}\n", nullptr, "", "", 0},
    };
    for (const auto& c : cases) {
        frame.debug = c.debug;
        ASSERT_TRUE(config.load(c.configText));
        const fw::frame::GameServerAddress address = environment.getGameServerInfo(c.patch);
        EXPECT_EQ(address.host, c.host) << c.configText;
        EXPECT_EQ(address.protocol, c.protocol) << c.configText;
        EXPECT_EQ(address.port, c.port) << c.configText;
    }
}

} // namespace
} // namespace dravel::test
