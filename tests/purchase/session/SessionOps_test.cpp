// The polled operations: their gates, the version status, the account keys,
// the refresh token and the payload offsets the server reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ServerClientServer.h"
#include "SessionFixture.h"
#include "dravel/fw/util/BigEndian.h"

namespace dravel::test::session {
namespace {

using purchase::Client;
namespace be = fw::be;

// Each test begins with a running library and an account the server knows, so only the tested
// operations appear in the server's command list. Tests then poll an operation and read the bytes
// the server received: payloadOf cuts off the header and textAt reads one fixed-width text field.
class SessionOps : public SessionFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.ok());
        start(server_.address());
        client_.setAccount(net::ServerClientServer::accountFor("ops"));
    }

    // The payload of the last request with `command` as the server opened it.
    std::vector<std::uint8_t> payloadOf(int command) const
    {
        // A packet no longer than its 64-byte header gives an empty payload. Callers check the
        // size before they read at offsets, so a request that never came fails there.
        std::vector<std::uint8_t> packet = server_.lastRequest(command);
        return packet.size() > 64 ? std::vector<std::uint8_t>(packet.begin() + 64, packet.end())
                                  : std::vector<std::uint8_t>{};
    }

    static std::string textAt(const std::vector<std::uint8_t>& payload, std::size_t offset, std::size_t size)
    {
        const char* text = reinterpret_cast<const char*>(payload.data() + offset);
        // A text may fill its field without a terminating zero, so the length is bounded by the
        // field's size. The field itself must lie inside the payload; that is up to the caller.
        return std::string(text, strnlen(text, size));
    }

    net::ServerClientServer server_{net::ServerClientScript{}};
};

TEST_F(SessionOps, VersionStatusTable)
{
    // Local: app ap_000.001.0000, base bs_500.000.0000 (the application's),
    // the running kernel's version and nt_000.000.0000.
    const std::string app = "ap_000.001.0000";
    const std::string base = "bs_500.000.0000";
    // Lower than any running kernel's version, so this row value never asks for a system update,
    // while "9999.0" always does.
    const std::string os = "0.5";
    const std::string notice = "nt_000.000.0000";
    struct Case {
        std::vector<std::string> server;
        int status;
    };
    // When several versions are newer, one status wins: system (3), then base (2), then app (1),
    // then notice (4). The second row has all four newer and gives 3; the fourth has app and
    // notice newer and gives 1. Older server versions, as in the last row, give 0.
    const Case cases[] = {
        {{app, base, "9999.0", notice}, 3},
        {{"ap_009.000.0000", "bs_600.000.0000", "9999.0", "nt_009.000.0000"}, 3},
        {{"ap_009.000.0000", "bs_600.000.0000", os, "nt_009.000.0000"}, 2},
        {{"ap_009.000.0000", base, os, "nt_009.000.0000"}, 1},
        {{app, base, os, "nt_000.000.0001"}, 4},
        {{app, base, os, notice}, 0},
        {{"ap_000.000.9999", "bs_400.000.0000", os, "nt"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server[0] + " " + c.server[1] + " " + c.server[2] + " " + c.server[3]);
        net::ServerClientScript script;
        script.versions = c.server;
        script.store = "https://store.invalid/" + c.server[0];
        script.time = 1700000000;
        server_.setScript(script);
        // -1 is not a status in the table, so a status that was never written cannot pass for a
        // result.
        int status = -1;
        EXPECT_EQ(poll([&] { return client_.getStoreUrl(&status); }), 1);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(client_.storeUrl(), script.store);
        EXPECT_TRUE(app_.logged("get store url <" + script.store + ">\n"));
        EXPECT_EQ(client_.serverVersions()[2], c.server[2]);
    }
    EXPECT_EQ(client_.clock().serverTime(), 1700000000);
    // The request: system and app versions, then the account's extra bytes.
    const std::vector<std::uint8_t> payload = payloadOf(8);
    // Two 32-byte version fields and a 4-byte number, which is 0 here because the account has no
    // extra bytes: 32 + 32 + 4 = 68.
    ASSERT_EQ(payload.size(), 68u);
    EXPECT_EQ(textAt(payload, 0, 32), client_.osVersion());
    EXPECT_EQ(textAt(payload, 32, 32), app);
    EXPECT_EQ(be::get32(payload.data() + 64), 0u);
}

TEST_F(SessionOps, SecondOperationBusy)
{
    net::ServerClientScript script;
    // The first request goes unanswered, so the operation is still pending while the others are
    // refused. The second try is answered and lets it finish.
    script.drop = 1;
    server_.setScript(script);
    client_.setWaitScale(kLostAnswerWaitScale);
    int status = -1;
    ASSERT_EQ(client_.getStoreUrl(&status), 0);
    bool linked = true;
    EXPECT_EQ(client_.findAccountKey("k", &linked), Client::kErrorBusy);
    EXPECT_EQ(client_.runTask(
                  0, [] {}, [] {}),
              Client::kErrorBusy);
    EXPECT_EQ(client_.currentOperation(), 8);
    // The same code shares the operation; it ends, then the other may run.
    EXPECT_EQ(poll([&] { return client_.getStoreUrl(&status); }), 1);
    EXPECT_EQ(client_.currentOperation(), Client::kNoOperation);
    EXPECT_EQ(poll([&] { return client_.findAccountKey("k", &linked); }), 1);
}

TEST_F(SessionOps, GatesComeFirst)
{
    int status = -1;
    // SetUp has already started the library, so it is stopped here to reach the closed state.
    purchase::stopLibrary();
    // Closed: nothing is queued.
    EXPECT_EQ(Client().getStoreUrl(&status), Client::kErrorSessionClosed);
    char key[256];
    char* keys[] = {key};
    // Asking for zero keys succeeds even with the library stopped, so the empty count is handled
    // before the session is looked at.
    EXPECT_EQ(client_.listAccountKeys(keys, 0), 1);
    const char* names[25] = {};
    int values[25] = {};
    start(server_.address());
    // A request has room for 24 pairs: at 12 bytes each they fill the 288 bytes in front of the
    // count. The names are all null, so the number must be refused before any name is read.
    EXPECT_EQ(client_.sendNamedValues(names, values, 25), Client::kErrorTooManyValues);
    EXPECT_EQ(client_.currentOperation(), Client::kNoOperation);
    // This application allows no environment check.
    EXPECT_EQ(client_.checkEnvironment(), Client::kErrorEnvironmentRefused);
    EXPECT_TRUE(server_.commands().empty());
}

TEST_F(SessionOps, AccountKeys)
{
    net::ServerClientScript script;
    script.keys = {"tvn_dev_one", "gc_dev_two", "st_dev_three", "kv_dev_four"};
    server_.setScript(script);
    bool linked = true;
    EXPECT_EQ(poll([&] { return client_.findAccountKey("tvn_dev_none", &linked); }), 1);
    // An unknown key is not an error: the call still returns 1 and the answer is in the flag,
    // which starts as true so that a missing write would show.
    EXPECT_FALSE(linked);
    EXPECT_EQ(textAt(payloadOf(74), 0, 256), "tvn_dev_none");
    EXPECT_EQ(poll([&] { return client_.findAccountKey("gc_dev_two", &linked); }), 1);
    EXPECT_TRUE(linked);

    char first[256] = {};
    char second[256] = {};
    char* keys[] = {first, second};
    // The result is the number of keys copied. The server has four, but the array holds two, so
    // the first two are taken in the server's order.
    EXPECT_EQ(poll([&] { return client_.listAccountKeys(keys, 2); }), 2);
    EXPECT_STREQ(first, "tvn_dev_one");
    EXPECT_STREQ(second, "gc_dev_two");

    // Registering moves the session to the key's account, on disk too.
    const purchase::AccountRecord before = client_.account();
    EXPECT_EQ(poll([&] { return client_.registerAccountKey("st_dev_three"); }), 1);
    const purchase::AccountRecord after = net::ServerClientServer::accountFor("key st_dev_three");
    const purchase::AccountRecord now = client_.account();
    EXPECT_EQ(std::memcmp(&now, &after, sizeof after), 0);
    EXPECT_NE(std::memcmp(&before, &after, sizeof after), 0);
    const std::string file = dataFile("system/account.127.0.0.1_" + std::to_string(server_.port()) + ".dat");
    // The file is the record's raw bytes, the same as in memory, so a change to the record's
    // layout also changes the stored format.
    EXPECT_EQ(fileText(file), std::string(reinterpret_cast<const char*>(&after), sizeof after));
    EXPECT_EQ(client_.appVersion(), "ap_000.001.0000");
    // Requests now travel under the new account.
    EXPECT_EQ(poll([&] { return client_.linkAccountKey("kv_dev_four"); }), 1);
    const std::vector<std::uint8_t> link = server_.lastRequest(70);
    // Bytes 32 to 47 of the packet header carry the account id.
    EXPECT_EQ(std::memcmp(link.data() + 32, after.accountId, 16), 0);
}

TEST_F(SessionOps, PayloadOffsets)
{
    const std::string token(1400, 't');
    EXPECT_EQ(poll([&] { return client_.storeRefreshToken(token.c_str()); }), 1);
    std::vector<std::uint8_t> payload = payloadOf(82);
    ASSERT_EQ(payload.size(), 1308u);
    EXPECT_EQ(be::get32(payload.data()), 1u);
    // The token field is 1304 bytes wide, but only 1301 characters are sent, so a zero always
    // follows the text. The number before it is 1 and brings the payload to 1308 bytes.
    EXPECT_EQ(textAt(payload, 4, 1304), token.substr(0, 1301));

    char loaded[16];
    EXPECT_EQ(poll([&] { return client_.loadRefreshToken(loaded, sizeof loaded); }), 1);
    // The loaded token is cut to the caller's buffer: 15 characters and the terminating zero in 16
    // bytes.
    EXPECT_EQ(std::string(loaded), token.substr(0, 15));

    EXPECT_EQ(poll([&] { return client_.registerProfile("a name longer than thirty-one chars", "JPNX", "id"); }), 1);
    payload = payloadOf(90);
    ASSERT_EQ(payload.size(), 584u);
    // Texts are cut to one character less than their field: 31 of 32 for the name and 3 of 4 for
    // "JPNX".
    EXPECT_EQ(textAt(payload, 0, 32), "a name longer than thirty-one c");
    EXPECT_EQ(textAt(payload, 32, 4), "JPN");
    EXPECT_EQ(textAt(payload, 40, 32), "id");

    const char* names[] = {"alpha", "exactly8"};
    const int values[] = {7, -2};
    EXPECT_EQ(poll([&] { return client_.sendNamedValues(names, values, 2); }), 1);
    payload = payloadOf(54);
    ASSERT_EQ(payload.size(), 320u);
    EXPECT_EQ(textAt(payload, 0, 8), "alpha");
    EXPECT_EQ(be::get32(payload.data() + 8), 7u);
    // Each pair takes 12 bytes, an 8-byte name and a 4-byte value, so the second starts at 12 and
    // its value at 20. This name fills its field with no zero after it and is therefore compared
    // by length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(payload.data() + 12), 8), "exactly8");
    EXPECT_EQ(be::get32(payload.data() + 20), static_cast<std::uint32_t>(-2));
    EXPECT_EQ(be::get32(payload.data() + 288), 2u);
    // The top bit must be clear, so the number is not negative when read as a signed 32-bit value.
    EXPECT_LT(be::get32(payload.data() + 312), 0x80000000u);
}

TEST_F(SessionOps, AbandonTakesOnlyItsOwnCode)
{
    net::ServerClientScript script;
    // Dropping the first request keeps the operation pending long enough to see that it cannot be
    // abandoned yet.
    script.drop = 1;
    server_.setScript(script);
    client_.setWaitScale(kLostAnswerWaitScale);
    ASSERT_EQ(client_.runTask(
                  116, [] {}, [] {}),
              0);
    // Queued or waiting for the answer (the first is dropped): kept.
    EXPECT_FALSE(client_.abandonOperation(116));
    // This waits for the result without collecting it. Calling runTask again would take the result
    // and free the operation, leaving nothing to abandon. The queue must also be empty and the
    // worker idle.
    ASSERT_EQ(poll([&] {
                  return client_.taskResult() != 0 && client_.queuedCount() == 0 && !client_.isWorkerBusy() ? 1 : 0;
              }),
              1);
    EXPECT_FALSE(client_.abandonOperation(8));
    EXPECT_TRUE(client_.abandonOperation(116));
    EXPECT_EQ(client_.currentOperation(), Client::kNoOperation);
    // The next call starts anew.
    EXPECT_EQ(poll([&] {
                  // Returning 1 here means a request was sent and answered again, as the abandoned
                  // result is gone.
                  return client_.runTask(
                      116, [] {}, [] {});
              }),
              1);
}

} // namespace
} // namespace dravel::test::session
