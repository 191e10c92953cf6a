// The discovery conductor against the loopback responder: the one-second
// cache, the UDP-to-TCP fall-back and the transport handed to the session,
// a second question waiting, and release.
#include "dravel/fw/util/Conductor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "CapturingSink.h"
#include "DiscoveryResponder.h"
#include "purchase/Client.h"
#include "responder/Context.h"
#include "responder/Responder.h"

// The fixture carries the suite's name, so it stands apart from the class.
namespace dravel::fw::util::conductor_test {
namespace {

using test::net::DiscoveryResponder;
using test::net::DiscoveryScript;

class LoopbackClient final : public responder::ResponderClient {
public:
    explicit LoopbackClient(std::uint16_t port) : port_(port) {}
    void configure(responder::Configuration& configuration) override
    {
        std::snprintf(configuration.host, sizeof(configuration.host), "127.0.0.1");
        configuration.portlow = configuration.porthigh = port_;
    }

private:
    std::uint16_t port_;
};

DiscoveryScript answering(std::string text, bool udpOff = false)
{
    DiscoveryScript script;
    script.answer = std::move(text);
    script.udpOff = udpOff;
    return script;
}

class Conductor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A quarter of the real waits: short, yet long enough for an answer on a
        // loaded machine under the thread sanitizer.
        responder::Context::setWaitScale(0.25);
        sessionWasTcp_ = purchase::Client::instance().tcpMode();
        purchase::Client::instance().setTcpMode(false);
    }
    void TearDown() override
    {
        responder::Context::setWaitScale(1.0);
        purchase::Client::instance().setTcpMode(sessionWasTcp_);
    }

    // Calls query until it answers non-zero (ten seconds at most); the calls.
    int runQuery(const char* name, std::string& answer, bool forceTcp = false, int* calls = nullptr)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int result = 0;
        int count = 0;
        while (result == 0 && std::chrono::steady_clock::now() < deadline) {
            result = conductor_.query(name, answer, forceTcp);
            ++count;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (calls != nullptr) {
            *calls = count;
        }
        return result;
    }

    // A responder for `script` that the conductor is set up to ask.
    DiscoveryResponder& startServer(DiscoveryScript script)
    {
        server_ = std::make_unique<DiscoveryResponder>(std::move(script));
        EXPECT_TRUE(server_->ok());
        client_ = std::make_unique<LoopbackClient>(server_->port());
        conductor_.setup(*client_);
        return *server_;
    }

    std::unique_ptr<DiscoveryResponder> server_;
    std::unique_ptr<LoopbackClient> client_;
    std::int64_t clock_ = 1'000'000'000'000;
    util::Conductor conductor_{[this] { return clock_; }};
    bool sessionWasTcp_ = false;
};

TEST_F(Conductor, SameQuestionCachedOneSecond)
{
    DiscoveryResponder& server = startServer(answering("A"));
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink log;

    std::string answer;
    int calls = 0;
    EXPECT_EQ(runQuery("q", answer, false, &calls), 1);
    EXPECT_EQ(answer, "A");
    EXPECT_GE(calls, 3) << "start, exchange and finish";
    EXPECT_TRUE(log.contains("Conductor::query <> init q"));
    EXPECT_TRUE(log.contains("Conductor::query udp success 1"));
    EXPECT_TRUE(log.contains("Conductor::query end 1"));

    // Within the second: answered from the cache at the first call.
    clock_ += util::Conductor::kCacheNs;
    answer.clear();
    EXPECT_EQ(conductor_.query("q", answer, false), 1);
    EXPECT_EQ(answer, "A");
    EXPECT_TRUE(log.contains("Conductor::query init end 1"));
    EXPECT_EQ(server.requestCount(), 1);

    // Just over it: a new exchange. Meanwhile another question waits.
    clock_ += 1;
    EXPECT_EQ(conductor_.query("q", answer, false), 0);
    log.clear();
    std::string other = "untouched";
    EXPECT_EQ(conductor_.query("r", other, false), 0);
    EXPECT_TRUE(log.contains("Conductor::query wait r"));
    EXPECT_EQ(other, "untouched");
    EXPECT_EQ(runQuery("q", answer), 1);
    EXPECT_EQ(server.requestCount(), 2);

    // Failures are cached the same way.
    DiscoveryScript failing;
    failing.status = -7;
    server.setScript(failing);
    EXPECT_EQ(runQuery("f", answer), -7);
    const int asked = server.requestCount();
    EXPECT_EQ(conductor_.query("f", answer, false), -7);
    EXPECT_EQ(server.requestCount(), asked);
}

TEST_F(Conductor, UdpFailTcpSuccessSwitchesSession)
{
    DiscoveryResponder& server = startServer(answering("A", true));
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink log;

    std::string answer;
    EXPECT_EQ(runQuery("q1", answer), 1);
    EXPECT_EQ(answer, "A");
    EXPECT_TRUE(log.contains("Conductor::query udp failed -12003"));
    EXPECT_TRUE(log.contains("Conductor::query tcp success 1"));
    EXPECT_EQ(server.exchanges(), (std::vector<std::string>{"udp q1", "udp q1", "udp q1", "udp q1", "tcp q1"}));
    EXPECT_TRUE(purchase::Client::instance().tcpMode());
    EXPECT_TRUE(purchase::Client::instance().reconnectNeeded());

    // TCP answered last, so the next question starts there.
    clock_ += 2 * util::Conductor::kCacheNs;
    log.clear();
    EXPECT_EQ(runQuery("q2", answer), 1);
    EXPECT_TRUE(log.contains("Conductor::query 2 tcpmode 1"));
    EXPECT_EQ(server.exchanges().back(), "tcp q2");
}

TEST_F(Conductor, ForcedTcpFailureStartsOverUdp)
{
    DiscoveryScript silent;
    silent.silent = true;
    DiscoveryResponder& server = startServer(silent);

    std::string answer = "kept";
    // The server closes the stream without a word: a failed receive.
    EXPECT_EQ(runQuery("q", answer, true), responder::Context::kErrorBadAnswer);
    EXPECT_TRUE(answer.empty());
    EXPECT_EQ(server.exchanges(), std::vector<std::string>(4, "tcp q"));
    EXPECT_FALSE(purchase::Client::instance().tcpMode());

    server.setScript(answering("B"));
    clock_ += 2 * util::Conductor::kCacheNs;
    EXPECT_EQ(runQuery("q", answer), 1);
    EXPECT_EQ(server.exchanges().back(), "udp q");
}

TEST_F(Conductor, ReleasedConductorAsksNobody)
{
    DiscoveryResponder server(answering("A"));
    ASSERT_TRUE(server.ok());
    LoopbackClient client(server.port());
    const std::size_t before = util::Conductor::liveContexts();
    conductor_.setup(client);
    EXPECT_EQ(util::Conductor::liveContexts(), before + 1);
    conductor_.release();
    EXPECT_EQ(util::Conductor::liveContexts(), before);

    std::string answer = "kept";
    EXPECT_EQ(conductor_.query("q", answer, false), 0);
    EXPECT_EQ(answer, "kept");
    EXPECT_EQ(conductor_.query("q", answer, false), 0);
    EXPECT_TRUE(answer.empty());
    EXPECT_EQ(server.requestCount(), 0);

    conductor_.setup(client);
    clock_ += 2 * util::Conductor::kCacheNs;
    EXPECT_EQ(runQuery("q", answer), 1);
    EXPECT_EQ(answer, "A");
}

TEST(ConductorText, UnescapeNoticeText)
{
    std::string text = "a\bb\ac\n";
    util::Conductor::unescapeNoticeText(text);
    EXPECT_EQ(text, "a\nb c\n");
}

} // namespace
} // namespace dravel::fw::util::conductor_test
