// The request exchange against the loopback server: the account fetch, the
// two tries, answers that must be dropped, the stream framing and the
// server's status, over datagrams and a stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ServerClientServer.h"
#include "SessionFixture.h"
#include "dravel/fw/util/BigEndian.h"

namespace dravel::test::session {
namespace {

using purchase::Client;

// Tests set the server's script, start the library and send requests through connectionCheck or
// runTask. The script may be replaced while the server runs, and it applies to the requests that
// follow. googletest builds a new fixture for each test, so the server's command list starts empty
// and can be compared as a whole.
class SessionExchange : public SessionFixture {
protected:
    // Starts the library against `server_` with an account the server knows,
    // so no account request comes first.
    void startWithAccount()
    {
        start(server_.address());
        client_.setAccount(net::ServerClientServer::accountFor("exchange"));
    }

    // Sends command 0 with two empty callbacks and polls it to its end. The result is 1 on
    // success, otherwise a negative error or the server's status.
    int connectionCheck()
    {
        return poll([this] {
            return client_.runTask(
                0, [] {}, [] {});
        });
    }

    net::ServerClientServer server_{net::ServerClientScript{}};
};

TEST_F(SessionExchange, FirstRequestFetchesAndStoresTheAccount)
{
    ASSERT_TRUE(server_.ok());
    for (const bool tcp : {false, true}) {
        SCOPED_TRACE(tcp ? "stream" : "datagrams");
        start(server_.address());
        client_.setTcpMode(tcp);
        const std::string file = dataFile("system/account.127.0.0.1_" + std::to_string(server_.port()) + ".dat");
        // Both the file and the account in memory have to go. Otherwise the second pass would use
        // the account stored by the first and send one request instead of two.
        std::filesystem::remove(file);
        client_.clearAccountState();
        const std::size_t before = server_.commands().size();
        EXPECT_EQ(connectionCheck(), 1);
        // The list runs on over both passes, so the test counts from its earlier length: first the
        // account request, 6, then the check itself.
        EXPECT_EQ(server_.commands().size(), before + 2);
        EXPECT_EQ(server_.commands()[before], 6);
        EXPECT_EQ(std::filesystem::file_size(file), purchase::kAccountRecordSize);
        EXPECT_TRUE(purchase::checkAccountRecord(client_.account()));
        purchase::stopLibrary();
    }
}

TEST_F(SessionExchange, ExtendedAccountRequestForAnotherProduct)
{
    ASSERT_TRUE(server_.ok());
    // With another product, command 68 replaces the plain account request 6. Both settings are
    // made before the library starts.
    app_.ownProduct = false;
    app_.environment = "staging-long";
    start(server_.address());
    EXPECT_EQ(connectionCheck(), 1);
    EXPECT_EQ(server_.commands(), (std::vector<int>{68, 0}));
    const std::vector<std::uint8_t> request = server_.lastRequest(68);
    ASSERT_EQ(request.size(), 64u + 16u);
    EXPECT_EQ(fw::be::get32(request.data() + 64), 0u);
    EXPECT_EQ(fw::be::get32(request.data() + 68), 900u);
    // The environment name has twelve characters but its field only eight, so it is cut to
    // "staging-" without a terminating zero. That fills the 16-byte payload: 4 + 4 + 8.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 72), 8), "staging-");
    EXPECT_TRUE(purchase::checkAccountRecord(client_.account()));
}

TEST_F(SessionExchange, NoAnswerTwoSendsThenMinus3)
{
    ASSERT_TRUE(server_.ok());
    net::ServerClientScript script;
    // Exactly as many drops as the client has tries, so the first check fails and the third
    // request is the first one answered. The account is set beforehand, as an account request
    // would use up one of the drops.
    script.drop = 2;
    server_.setScript(script);
    waitScale_ = kLostAnswerWaitScale;
    startWithAccount();
    EXPECT_EQ(connectionCheck(), Client::kErrorNoAnswer);
    EXPECT_EQ(server_.commands(), (std::vector<int>{0, 0}));
    EXPECT_TRUE(app_.logged("server error at response -3\n"));
    // The session is free again and the next request is answered.
    EXPECT_EQ(connectionCheck(), 1);
}

TEST_F(SessionExchange, OtherCommandIgnored)
{
    ASSERT_TRUE(server_.ok());
    // An answer with another code, and (over datagrams) one from a port the
    // request did not go to, each carrying status -99, come first.
    struct Case {
        const char* name;
        bool otherFirst;
        bool stray;
    };
    for (const Case& c : {Case{"other command", true, false}, Case{"other port", false, true}}) {
        SCOPED_TRACE(c.name);
        net::ServerClientScript script;
        script.otherFirst = c.otherFirst;
        script.stray = c.stray;
        server_.setScript(script);
        startWithAccount();
        // Had the client accepted the false answer, the result would be its status, -99. Getting 1
        // shows that it went on waiting for the right one.
        EXPECT_EQ(connectionCheck(), 1);
        EXPECT_EQ(server_.commands().back(), 0);
        purchase::stopLibrary();
    }
}

TEST_F(SessionExchange, StreamLength1409GivesMinus11)
{
    ASSERT_TRUE(server_.ok());
    net::ServerClientScript script;
    // One byte more than the 1408 the client accepts, so the length is refused at the exact limit.
    script.announce = 1409;
    server_.setScript(script);
    startWithAccount();
    client_.setTcpMode(true);
    EXPECT_EQ(connectionCheck(), Client::kErrorBadAnswer);
    EXPECT_TRUE(app_.logged("recv data size error 1409/1408\n"));
    // A fresh connection carries the next request.
    server_.setScript(net::ServerClientScript{});
    EXPECT_EQ(connectionCheck(), 1);
}

TEST_F(SessionExchange, NegativeStatusIsTheResult)
{
    ASSERT_TRUE(server_.ok());
    net::ServerClientScript script;
    // Only command 116 gets this status. The client passes it through unchanged rather than
    // mapping it to one of its own errors.
    script.statuses[116] = -42;
    server_.setScript(script);
    startWithAccount();
    EXPECT_EQ(poll([this] {
                  return client_.runTask(
                      116, [] {}, [] {});
              }),
              -42);
    EXPECT_TRUE(app_.logged("server error at response -42\n"));
}

TEST_F(SessionExchange, UnreachableServerEndsWithMinus3AndNoAccount)
{
    // A port pair nobody listens on: the server's own, once it is gone.
    std::string address;
    {
        // The inner scope destroys the server and releases its ports, while the address remains as
        // text for the client to try.
        net::ServerClientServer gone{net::ServerClientScript{}};
        ASSERT_TRUE(gone.ok());
        address = gone.address();
    }
    waitScale_ = kLostAnswerWaitScale;
    start(address);
    EXPECT_EQ(connectionCheck(), Client::kErrorNoAnswer);
    EXPECT_TRUE(purchase::isAccountAbsent(client_.account()));
    EXPECT_TRUE(app_.logged("waitPacket error <-11403> trycount = 5\n"));
    EXPECT_FALSE(std::filesystem::exists(dataFile("system/account.127.0.0.1_" + address.substr(10) + ".dat")));
}

TEST_F(SessionExchange, AbortEndsTheWait)
{
    ASSERT_TRUE(server_.ok());
    net::ServerClientScript script;
    // Far more drops than the client has tries, so no answer can end the request before the abort
    // does.
    script.drop = 100;
    server_.setScript(script);
    startWithAccount();
    // Full-length waits keep the request pending until the abort arrives. With shortened ones it
    // could run out of tries first and end with -3.
    client_.setWaitScale(1.0);
    ASSERT_EQ(client_.runTask(
                  0, [] {}, [] {}),
              0);
    client_.requestAbort();
    EXPECT_EQ(poll([this] {
                  return client_.runTask(
                      0, [] {}, [] {});
              }),
              Client::kErrorAborted);
}

} // namespace
} // namespace dravel::test::session
