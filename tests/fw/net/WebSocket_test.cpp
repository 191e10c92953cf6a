// The WebSocket client against the loopback secure WebSocket server of
// tests/support/net/ (one server for the suite) and a listener that never
// answers. Every wait has a deadline, so a fault fails instead of hanging.
#include "dravel/fw/net/WebSocket.h"

#include <pthread.h>

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "HttpTestCertificate.h"
#include "NetworkScope.h"
#include "SilentTcpListener.h"
#include "WebSocketTestServer.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/PackRegistry.h"
#include "../util/pack/PackTestSupport.h"

namespace dravel::test::net {

using fw::net::kWebSocketConnectionEnded;
using fw::net::kWebSocketInitFailed;
using fw::net::kWebSocketNotConnected;
using fw::net::kWebSocketSendFailed;
using Socket = fw::net::WebSocket;

class WebSocket : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        certificate_ = new HttpTestCertificate;
        server_ = new WebSocketTestServer(*certificate_);
        server_->setScript("/greet", {{"ready"}, true, false, false, {}, {}});
        server_->setScript("/three", {{"first", "second", "third"}, false, true, false, {}, {}});
        server_->setScript("/bye", {{"bye"}, false, true, false, {}, {}});
        server_->setScript("/refuse", {{}, false, false, true, {}, {}});
        // Floods one message past the receive queue's bounds, by count and
        // by bytes (then the server's close answer does not wait behind a
        // backlog), and one of pings followed by a message.
        WebSocketTestScript many;
        many.echo = false;
        many.floodMessages = static_cast<int>(fw::net::kWebSocketQueueMessages) + 1;
        many.floodBytes = 16;
        server_->setScript("/flood-count", many);
        WebSocketTestScript large;
        large.echo = false;
        large.floodBytes = std::size_t{1} << 20;
        large.floodMessages = static_cast<int>(fw::net::kWebSocketQueueBytes / large.floodBytes) + 1;
        server_->setScript("/flood-bytes", large);
        WebSocketTestScript pings;
        pings.floodPings = 2000;
        pings.greeting = {"after the pings"};
        server_->setScript("/pings", pings);
        WebSocketTestScript pingFlood;
        pingFlood.floodPings = kPingFlood;
        pingFlood.greeting = {"after the pings"};
        server_->setScript("/ping-flood", pingFlood);
    }
    static void TearDownTestSuite()
    {
        delete server_;
        delete certificate_;
    }

    // The network started over a data path that trusts the test authority.
    void trustTestAuthority()
    {
        certificate_->writeCaBundle(scope_.dataPath());
        scope_.start();
    }

    static bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds bound = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    static void start(Socket& socket) { socket.thread() = std::thread(&Socket::runConnection, &socket); }

    // Waits for the connection thread to end by itself and joins it; left
    // running, the socket's destructor closes and joins it.
    static testing::AssertionResult ends(Socket& socket)
    {
        if (!waitUntil([&] { return socket.result() != 0; })) {
            return testing::AssertionFailure() << "the connection thread did not end within 10 s";
        }
        socket.thread().join();
        return testing::AssertionSuccess();
    }

    static std::string receiveOne(Socket& socket, std::chrono::seconds bound = std::chrono::seconds(10))
    {
        std::string message;
        if (!waitUntil([&] { return socket.receive(message) == 1; }, bound)) {
            ADD_FAILURE() << "no message came within " << bound.count() << " s";
        }
        return message;
    }

    static constexpr int kPingFlood = 100000;

    static HttpTestCertificate* certificate_;
    static WebSocketTestServer* server_;
    NetworkScope scope_;
};

HttpTestCertificate* WebSocket::certificate_ = nullptr;
WebSocketTestServer* WebSocket::server_ = nullptr;

TEST_F(WebSocket, CallsWithoutConnection)
{
    Socket socket("not a url");
    std::string message = "kept";
    std::vector<std::string> messages;
    EXPECT_EQ(socket.controller().send("x"), kWebSocketNotConnected);
    EXPECT_EQ(socket.receive(message), kWebSocketNotConnected);
    EXPECT_EQ(message, "kept");
    EXPECT_EQ(socket.controller().receiveAll(messages), kWebSocketNotConnected);
    EXPECT_FALSE(socket.isConnected());

    // The library makes no connection of an unusable URL: connect gives 0.
    socket.runConnection();
    EXPECT_EQ(socket.result(), kWebSocketConnectionEnded);
    EXPECT_FALSE(socket.isConnected());
}

TEST_F(WebSocket, EchoOverLoopbackTls)
{
    trustTestAuthority();
    Socket socket(server_->url("/greet"));
    socket.controller().addHeader("X-Token", "a");
    socket.controller().addHeader("X-Client", "dravel");
    socket.controller().addHeader("X-Token", "b");
    const std::size_t handshakesBefore = server_->handshakes().size();
    start(socket);
    ASSERT_EQ(receiveOne(socket), "ready");
    char name[16] = {};
    pthread_getname_np(socket.thread().native_handle(), name, sizeof name);
    EXPECT_STREQ(name, "dravel.websocke");

    std::string message = "kept";
    std::vector<std::string> messages;
    EXPECT_EQ(socket.receive(message), 0);
    EXPECT_EQ(message, "kept");
    EXPECT_EQ(socket.controller().receiveAll(messages), 0);
    EXPECT_EQ(socket.controller().send("one"), 0);
    EXPECT_EQ(socket.controller().send("two"), 0);
    EXPECT_EQ(receiveOne(socket), "one");
    EXPECT_EQ(receiveOne(socket), "two");

    const auto handshakes = server_->handshakes();
    ASSERT_EQ(handshakes.size(), handshakesBefore + 1);
    const auto& headers = handshakes.back();
    auto header = [&](const std::string& name) {
        for (const auto& [key, value] : headers)
            if (key == name) return value;
        return std::string();
    };
    // Repeated names join in the order they were added.
    EXPECT_EQ(header("X-Token"), "a, b");
    EXPECT_EQ(header("X-Client"), "dravel");

    socket.controller().close();
    ASSERT_TRUE(ends(socket));
    EXPECT_EQ(socket.result(), kWebSocketConnectionEnded);
}

TEST_F(WebSocket, UnknownCertificateRefused)
{
    // No bundle under the data path: the system's authorities, which do not
    // know the test authority.
    scope_.start();
    const int openedBefore = server_->opened();
    Socket socket(server_->url("/greet"));
    start(socket);
    ASSERT_TRUE(waitUntil([&] { return !socket.isConnected() && socket.result() != 0; }))
        << "the refused connection did not end within 10 s";
    socket.thread().join();
    EXPECT_EQ(socket.result(), kWebSocketConnectionEnded);
    EXPECT_EQ(server_->opened(), openedBefore);
    std::string message;
    EXPECT_EQ(socket.receive(message), kWebSocketNotConnected);
}

// A bundle that lives only in a mounted pack goes into the TLS store as its
// bytes.
TEST_F(WebSocket, VerifiesAgainstAPackedBundle)
{
    ensurePackTableMixed();
    TempDir folder;
    const std::string pack = makePack(folder, "src", {{"root/ssl/cacert.pem", certificate_->caPem()}}, "ssl.pack");
    fw::util::addFileUtilPackSharedPath(scope_.dataPath());
    fw::util::FileUtil::addPackFile(pack, nullptr, false);
    scope_.start();
    ASSERT_EQ(fw::net::CurlManager::getCaFile(), "");
    Socket socket(server_->url("/greet"));
    start(socket);
    EXPECT_EQ(receiveOne(socket), "ready");
    socket.controller().close();
    EXPECT_TRUE(ends(socket));
    fw::util::FileUtil::removePackFileEntry(pack);
}

TEST_F(WebSocket, ReceiveAllInArrivalOrder)
{
    trustTestAuthority();
    Socket socket(server_->url("/three"));
    start(socket);
    // The server closes after its three messages; what arrived before the
    // close stays readable.
    ASSERT_TRUE(ends(socket));
    EXPECT_FALSE(socket.isConnected());
    std::vector<std::string> messages{"earlier"};
    EXPECT_EQ(socket.controller().receiveAll(messages), 3);
    EXPECT_EQ(messages, (std::vector<std::string>{"earlier", "first", "second", "third"}));
    EXPECT_EQ(socket.controller().receiveAll(messages), kWebSocketNotConnected);
    EXPECT_EQ(messages.size(), 4u);
}

TEST_F(WebSocket, SendAfterServerClose)
{
    trustTestAuthority();
    const int openedBefore = server_->opened();
    Socket socket(server_->url("/bye"));
    start(socket);
    // The server's close releases the connection, whether or not the
    // polling loop has ended yet.
    ASSERT_TRUE(waitUntil([&] { return server_->opened() > openedBefore && !socket.isConnected(); }))
        << "the server's close did not release the connection within 10 s";
    EXPECT_EQ(socket.controller().send("late"), kWebSocketNotConnected);
    std::string message;
    EXPECT_EQ(socket.receive(message), 1);
    EXPECT_EQ(message, "bye");
    EXPECT_EQ(socket.receive(message), kWebSocketNotConnected);
    ASSERT_TRUE(ends(socket));
    EXPECT_EQ(socket.result(), kWebSocketConnectionEnded);
}

TEST_F(WebSocket, SecondConnectFailsInit)
{
    trustTestAuthority();
    const int openedBefore = server_->opened();
    const std::size_t handshakesBefore = server_->handshakes().size();
    Socket socket(server_->url("/refuse"));
    start(socket);
    ASSERT_TRUE(ends(socket));
    EXPECT_EQ(socket.result(), kWebSocketConnectionEnded);
    EXPECT_EQ(server_->handshakes().size(), handshakesBefore + 1);
    EXPECT_EQ(server_->opened(), openedBefore);
    EXPECT_FALSE(socket.isConnected());

    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    CapturingSink log;
    EXPECT_EQ(socket.controller().connect(socket.url()), kWebSocketInitFailed);
    EXPECT_TRUE(log.contains("websocket init failed <"));
}

// A server that sends faster than the owner reads is cut off at the receive
// queue's bounds, so the queue never holds more than they allow; control
// frames write no line each.
TEST_F(WebSocket, ReceiveQueueBounded)
{
    trustTestAuthority();
    const struct {
        const char* path;
        int status;
    } cases[] = {{"/flood-count", 1008}, {"/flood-bytes", 1009}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::size_t closedBefore = server_->closeCodes(c.path).size();
        Socket socket(server_->url(c.path));
        start(socket);
        // Only the client's close ends these connections: the server keeps
        // them open after its flood.
        ASSERT_TRUE(
            waitUntil([&] { return server_->closeCodes(c.path).size() > closedBefore; }, std::chrono::seconds(120)))
            << "the server saw no end of the flooded connection within 120 s";
        EXPECT_EQ(server_->closeCodes(c.path).back(), c.status);
        ASSERT_TRUE(ends(socket));
        std::vector<std::string> messages;
        ASSERT_GT(socket.controller().receiveAll(messages), 0);
        std::size_t bytes = 0;
        for (const std::string& message : messages) bytes += message.size();
        EXPECT_LE(messages.size(), fw::net::kWebSocketQueueMessages);
        EXPECT_LE(bytes, fw::net::kWebSocketQueueBytes);
    }

    testing::internal::CaptureStdout();
    Socket socket(server_->url("/pings"));
    start(socket);
    const std::string message = receiveOne(socket);
    socket.controller().close();
    const bool ended = ends(socket);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(message, "after the pings");
    EXPECT_TRUE(ended);
    EXPECT_EQ(printed.find("[control]"), std::string::npos) << printed.substr(0, 200);
}

// A flood of empty pings comes in faster than the client's pongs go out
// (about 3,500 frames waited before the bound): the client leaves pings
// unanswered while its send queue is full instead of queueing a pong for
// every one. The library's buffered amount counts no empty pong.
TEST_F(WebSocket, SendQueueBounded)
{
    trustTestAuthority();
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    CapturingSink log;
    Socket socket(server_->url("/ping-flood"));
    start(socket);
    ASSERT_EQ(receiveOne(socket, std::chrono::seconds(120)), "after the pings");
    // Sent behind every pong the client answered: its echo comes once the
    // server has read them all.
    ASSERT_EQ(socket.controller().send("last"), 0);
    ASSERT_EQ(receiveOne(socket, std::chrono::seconds(120)), "last");
    const int pongs = server_->pongs("/ping-flood");
    socket.controller().close();
    EXPECT_TRUE(ends(socket));
    EXPECT_GT(pongs, 0);
    EXPECT_LT(pongs, kPingFlood);
    EXPECT_TRUE(log.contains("websocket send queue full"));
}

TEST_F(WebSocket, CloseEndsPollingLoop)
{
    trustTestAuthority();
    SilentTcpListener listener;
    Socket socket("wss://127.0.0.1:" + std::to_string(listener.port()) + "/");
    start(socket);
    // Connected as soon as the connection exists, long before any answer;
    // the library refuses to send before its handshake.
    ASSERT_TRUE(waitUntil([&] { return socket.isConnected(); })) << "no connection made within 10 s";
    EXPECT_EQ(socket.controller().send("early"), kWebSocketSendFailed);
    EXPECT_EQ(socket.result(), 0);

    socket.controller().close();
    ASSERT_TRUE(ends(socket));
    EXPECT_EQ(socket.result(), kWebSocketConnectionEnded);
    // Close itself leaves the connection in place.
    EXPECT_TRUE(socket.isConnected());
}

} // namespace dravel::test::net
