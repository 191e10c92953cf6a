#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"
#include "purchase/IdText.h"

namespace {

using purchase::Client;

purchase::AccountRecord accountWithId(std::uint8_t seed)
{
    purchase::AccountRecord record{};
    for (std::size_t i = 0; i < record.size(); ++i) {
        record[i] = static_cast<std::uint8_t>(seed + i);
    }
    return record;
}

purchase::PayloadKey keyOf(std::uint8_t fill)
{
    purchase::PayloadKey key;
    key.fill(fill);
    return key;
}

// The library's one client is shared by the entry functions; every test
// leaves it as a fresh process would find it.
class ClientInstance : public ::testing::Test {
protected:
    ~ClientInstance() override
    {
        Client& client = Client::instance();
        client.abandonRequest();
        client.setStarted(false);
        client.clearAccountState();
        client.setRequestExchange({});
        client.setLogSink({});
        client.setStoreAccess(9, false);
        client.setAccountFileSettings({}, {});
    }

    Client& client_ = Client::instance();
};

TEST(ClientKey, GivesTheKeyOnlyForItsOwnAccount)
{
    Client client;
    std::vector<std::string> lines;
    client.setLogSink([&](const char* text) { lines.emplace_back(text); });
    client.setAccount(accountWithId(1), keyOf(0xAB));

    // Only the 16-byte id decides; the second half of the record may differ.
    purchase::AccountRecord packetRecord = accountWithId(1);
    packetRecord[20] ^= 0xFF;
    std::uint8_t key[purchase::kPayloadKeySize];
    EXPECT_EQ(client.getPacketKey(packetRecord.data(), key), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(key, key + sizeof(key)), std::vector<std::uint8_t>(128, 0xAB));
    EXPECT_TRUE(lines.empty());

    packetRecord[15] ^= 0x01;
    EXPECT_EQ(client.getPacketKey(packetRecord.data(), key), -1);
    EXPECT_EQ(std::vector<std::uint8_t>(key, key + sizeof(key)), std::vector<std::uint8_t>(128, 0));
    EXPECT_EQ(lines, std::vector<std::string>{"********************* ERROR\n"});
}

TEST(ClientKey, StartRegistersTheClientAsProvider)
{
    Client client;
    client.start();
    EXPECT_EQ(purchase::packetEncryptKeyAccess(), &client);
    purchase::registerPacketEncryptKeyAccess(nullptr);
}

TEST(ClientAccountFile, PathNamesHostAndPort)
{
    struct Case {
        const char* root;
        const char* server;
        const char* path;
    };
    const Case cases[] = {
        {"/data", "game.example", "/data/system/account.game.example.dat"},
        {"/data/", "game.example:51515", "/data/system/account.game.example.dat"},
        {"/data", "game.example:0", "/data/system/account.game.example.dat"},
        {"/data", "game.example:8080", "/data/system/account.game.example_08080.dat"},
        {"/data", "10.0.0.1:123", "/data/system/account.10.0.0.1_00123.dat"},
    };
    for (const Case& c : cases) {
        Client client;
        client.setAccountFileSettings(c.root, c.server);
        char path[Client::kPathCapacity];
        client.getAccountFilePath(path);
        EXPECT_STREQ(path, c.path) << c.server;
    }
}

TEST_F(ClientInstance, UserIdTextIsEmptyUntilStarted)
{
    client_.setAccount(accountWithId(0), keyOf(1));
    const char* before = purchase::getUserIdText();
    ASSERT_NE(before, nullptr);
    EXPECT_STREQ(before, "");

    client_.setStarted(true);
    char expected[purchase::kIdTextBufferSize];
    purchase::encodeIdText(accountWithId(0), expected);
    EXPECT_STREQ(purchase::getUserIdText(), expected);
}

TEST_F(ClientInstance, ClearAccountDeletesTheFileAndForgetsTheAccount)
{
    dravel::test::TempDir folder;
    client_.setAccountFileSettings(folder.path().string(), "host:8080");
    const std::string file = folder.write("system/account.host_08080.dat", "account");
    client_.setAccount(accountWithId(3), keyOf(9));

    purchase::clearAccount();

    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(client_.accountRecord(), purchase::AccountRecord{});
    std::uint8_t key[purchase::kPayloadKeySize];
    EXPECT_EQ(client_.getPacketKey(purchase::AccountRecord{}.data(), key), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(key, key + sizeof(key)), std::vector<std::uint8_t>(128, 0));
}

TEST_F(ClientInstance, StorePlatformName)
{
    struct Case {
        int index;
        bool dmm;
        const char* name;
    };
    const Case cases[] = {
        {0, false, "AppStore"}, {2, false, "Linux"},    {8, false, "K-uV"}, {10, false, "Steam"},
        {11, false, "unknown"}, {-1, false, "unknown"}, {3, true, "DMM"},
    };
    EXPECT_STREQ(purchase::getStorePlatformName(), "Null");
    for (const Case& c : cases) {
        client_.setStoreAccess(c.index, c.dmm);
        EXPECT_STREQ(purchase::getStorePlatformName(), c.name) << c.index;
    }
}

TEST_F(ClientInstance, StartAndStopLibrary)
{
    std::vector<std::string> socketLines;
    purchase::startLibrary(0700, [&](const char* text) {
        socketLines.emplace_back(text);
        return 0;
    });
    EXPECT_TRUE(client_.isStarted());
    EXPECT_NE(client_.clock().epoch(), 0);
    EXPECT_EQ(purchase::packetEncryptKeyAccess(), &client_);
    tvnsock::logf("hello\n");

    purchase::stopLibrary();
    EXPECT_FALSE(client_.isStarted());
    tvnsock::logf("after\n");
    EXPECT_EQ(socketLines, std::vector<std::string>{"hello\n"});
    purchase::registerPacketEncryptKeyAccess(nullptr);
}

} // namespace
