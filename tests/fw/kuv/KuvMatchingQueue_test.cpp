// The matching queue against a real broker on loopback over verified TLS:
// announcements reach the service's side, its messages become rooms on the
// thread that steps the client, refusals and unverified brokers are errors
// in the broker's or the verification's words, and leaving sends what
// waits and closes.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AmqpPeer.h"
#include "CapturingSink.h"
#include "HttpTestCertificate.h"
#include "KuvTestClient.h"
#include "MessageBroker.h"
#include "NetworkScope.h"
#include "dravel/fw/net/AmqpClient.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/PackRegistry.h"
#include "../util/pack/PackTestSupport.h"

namespace dravel::test {
namespace {

using fw::kuv::KuvRoom;
using fw::net::AmqpClient;
using fw::net::AmqpSettings;
using Clock = std::chrono::steady_clock;

constexpr const char* kUser = "game-server";
// Distinctive on purpose of the search in expectFailure: a log line that contains this text can
// only have taken it from the settings.
constexpr const char* kPassword = "Mq-Secret-7f3e";
// Doubles as the contents id of the client, so the same "cid" appears in the queue names, the
// routing key "cid." and the messages.
constexpr const char* kVhost = "cid";
constexpr auto kWait = std::chrono::seconds(30);

// Made at the first call and then shared, so the broker's certificate and the bundles the tests
// write come from the same authority. A separately built HttpTestCertificate has another authority
// and does not verify this broker.
const HttpTestCertificate& brokerCertificate()
{
    static const HttpTestCertificate made;
    return made;
}

// The message announces four members but lists two, so the room has to fill the other two places
// itself. The room id is pasted in unescaped and must not contain quotes or backslashes.
std::string completedText(const std::string& roomId)
{
    return R"({"method":"MATCHING_COMPLETE","params":{"contentsId":"cid","roomId":")" + roomId +
           R"(","matchingId":"mid","establishMember":4,"members":[{"user":{"uuid":"u-1","kuid":"11"}},)"
           R"({"user":{"uuid":"u-2","kuid":"12"}}]}})";
}

// Calls `step` until `done` or the bound; false, with what was waited for
// logged, on the time-out.
bool waitFor(const char* what, const std::function<bool()>& done, const std::function<void()>& step = {})
{
    // The condition is tested before the time, so one that already holds succeeds without a single
    // step.
    const Clock::time_point deadline = Clock::now() + kWait;
    while (!done()) {
        if (Clock::now() > deadline) {
            // Records a failure without leaving the test. Callers that go on to index a result
            // must therefore assert the return value or the size themselves.
            ADD_FAILURE() << "not within " << kWait.count() << " s: " << what;
            return false;
        }
        // Runs on the caller's thread, so handlers called from update or deliverEvents run on the
        // test's own thread.
        if (step) step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// One broker serves the whole suite, while the peer, network, configuration and host are new for
// each test. Because broker state outlives a test, queue names are built from the test's name so
// that messages do not reach the wrong one.
class Amqp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The broker knows this single login with its vhost and the exchange "matching"; the
        // refusal tests depend on every other user or vhost being unknown.
        broker_ = new MessageBroker(brokerCertificate(), {{kUser, kPassword, kVhost}}, {"matching"});
    }
    static void TearDownTestSuite()
    {
        delete broker_;
        broker_ = nullptr;
    }

    void SetUp() override
    {
        // A failed assertion here makes GoogleTest skip the test body, so the tests can take a
        // running broker and a connected peer for granted.
        ASSERT_TRUE(broker_->ready()) << broker_->failure();
        ASSERT_TRUE(peer_.connect(broker_->port(), broker_->caFile(), kUser, kPassword, kVhost)) << peer_.error();
    }

    // The network started with `authority` as the data path's bundle.
    void startNetwork(const HttpTestCertificate& authority = brokerCertificate())
    {
        // The bundle is written before the network starts. SetUp leaves this to the tests, because
        // some of them need another authority or a bundle that lies in a pack.
        authority.writeCaBundle(network_.dataPath());
        network_.start();
    }

    // A live-service client whose matching queue is on the broker under
    // `host`, with a server environment (and so a queue) of the test's own.
    std::unique_ptr<fw::kuv::KuvManagerImpl> makeKuvClient(const std::string& host)
    {
        // Held by the fixture so that the settings outlast this method and stay in force for as
        // long as the returned client is used in the test.
        config_ = std::make_unique<ScopedEngineConfig>(kuvHostLines("127.0.0.1:9") + "kuv_mq_host: " + host + ":" +
                                                       std::to_string(broker_->port()) + "\n");
        // Set before the client is built. The test's name becomes part of the queue name, which
        // keeps each test on a queue of its own.
        host_.effectiveEnv = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        auto client = std::make_unique<fw::kuv::KuvManagerImpl>(host_);
        client->setContentsId(kVhost);
        return client;
    }

    // The name the client gives its queue, for looking it up from the peer's side. With an
    // environment "E" it is "to_game_server_matching_E:cid..E".
    std::string queueOf() const
    {
        return "to_game_server_matching_" + host_.effectiveEnv + ":cid.." + host_.effectiveEnv;
    }

    // For tests that drive AmqpClient itself, without the live-service client around it.
    AmqpSettings directSettings(const std::string& host) const
    {
        AmqpSettings settings;
        settings.host = host;
        settings.port = broker_->port();
        settings.vhost = kVhost;
        settings.user = kUser;
        settings.password = kPassword;
        settings.heartbeat = 30;
        settings.queue = std::string("direct-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        settings.exchange = "matching";
        // The client publishes with the key its own queue is bound by, so its messages come back
        // to it. The tests use this echo as proof that the connection, login and queue all work.
        settings.routingKey = settings.queue;
        return settings;
    }

    static MessageBroker* broker_;
    // Plays the service: a connection of its own to the same vhost, independent of the client
    // under test.
    AmqpPeer peer_;
    net::NetworkScope network_;
    std::unique_ptr<ScopedEngineConfig> config_;
    KuvTestHost host_;
};

MessageBroker* Amqp::broker_ = nullptr;

// One call of a client's handler, with the thread it ran on, so that delivery on the stepping
// thread can be checked.
struct Received {
    AmqpClient::Event event;
    std::string text;
    std::thread::id thread;
};

TEST_F(Amqp, PublishAndConsumeOverTlsBroker)
{
    startNetwork();
    // Bound before the room is announced, since a broker drops a message that no queue is bound
    // for. An empty name means that the binding failed.
    const std::string serviceQueue = peer_.bindQueue("matching", "cid.");
    ASSERT_FALSE(serviceQueue.empty()) << peer_.error();
    // By name: the host name is what the certificate is checked against.
    auto client = makeKuvClient("localhost");
    std::vector<std::shared_ptr<KuvRoom>> matched;
    std::vector<std::thread::id> callbackThreads;
    // The handler only records; the checks follow on the test's thread once the wait is over.
    client->joinMatchingQueue(kUser, kPassword, [&](const std::shared_ptr<KuvRoom>& room) {
        matched.push_back(room);
        callbackThreads.push_back(std::this_thread::get_id());
    });
    auto room = std::make_shared<KuvRoom>();
    room->roomId = "r-7";
    room->matchingId = "mid-7";
    client->openRoom(room, "127.0.0.1", {7000, 7001});

    // The client is not stepped during this wait, so the announcement has to go out without any
    // call of update.
    const std::optional<std::string> announced = peer_.receive(kWait);
    ASSERT_TRUE(announced.has_value()) << "no OPEN_ROOM within " << kWait.count() << " s";
    // Compared as exact text, spaces included. The first of the given ports, 7000, also stands
    // alone as serverPort, while serverPorts carries the whole list.
    EXPECT_EQ(*announced, R"({"jsonrpc": "2.0","method": "OPEN_ROOM","params": {"contentsId": "cid","roomId": "r-7",)"
                          R"("matchingId": "mid-7","toClient": {"serverIPAddress": "127.0.0.1","serverPort": 7000,)"
                          R"("serverPorts": [7000,7001]}}})");

    // The service completes a matching: it reaches the client's queue and
    // becomes a room for the host on the thread that steps the client.
    ASSERT_TRUE(peer_.publish("matching", "cid.", completedText("m-1")));
    waitFor(
        "the matched room", [&] { return !matched.empty(); }, [&] { client->update(0.016f); });
    // Stops the test before the indexing below if the wait ran out.
    ASSERT_EQ(matched.size(), 1u);
    EXPECT_EQ(callbackThreads[0], std::this_thread::get_id());
    EXPECT_EQ(matched[0]->roomId, "m-1");
    EXPECT_EQ(matched[0]->matchingId, "mid");
    // Members 0 and 1 come from the message; 2 and 3 are added to reach the establishMember of 4
    // and are marked as CPU.
    ASSERT_EQ(matched[0]->members.size(), 4u);
    EXPECT_EQ(matched[0]->members[1]->uuid, "u-2");
    EXPECT_TRUE(matched[0]->members[2]->isCpu && matched[0]->members[3]->isCpu);
    EXPECT_TRUE(client->getRooms().empty()) << "the room belongs to the host";
}

// Each failure ends the client with one failure event in the broker's or
// the library's words, logged as an error, and the password nowhere.
void expectFailure(AmqpClient& client, std::vector<Received>& received, const CapturingSink& log,
                   const std::string& words)
{
    // The list must be empty on entry, or an older event would end the wait at once. The caller
    // also opens its sink before building the client, so that no line of the connection attempt is
    // missed.
    waitFor(
        "the failure event", [&] { return !received.empty(); }, [&] { client.deliverEvents(); });
    // Leaves only this helper when it fails, not the test that called it.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].event, AmqpClient::kEventFailed);
    EXPECT_NE(received[0].text.find(words), std::string::npos) << received[0].text;
    EXPECT_EQ(received[0].thread, std::this_thread::get_id());
    bool logged = false;
    for (const CapturingSink::Entry& entry : log.entries()) {
        EXPECT_EQ(entry.text.find(kPassword), std::string::npos) << entry.text;
        // Both wrong passwords in the refusal test begin with this text, so one search covers
        // them.
        EXPECT_EQ(entry.text.find("Wrong-"), std::string::npos) << entry.text;
        // The words must stand in a line of level Error; the same text at a lower level does not
        // count.
        if (entry.level == orlet::OlLogLevel::Error && entry.text.find(words) != std::string::npos) logged = true;
    }
    EXPECT_TRUE(logged) << "no error line with \"" << words << "\"";
}

TEST_F(Amqp, RefusedLoginReported)
{
    startNetwork();
    struct Case {
        const char* name;
        const char* user;
        const char* password;
        const char* vhost;
        const char* words;
    };
    // The first two cases fail at the login. In the third the login is right and only the vhost is
    // unknown, so the name of the vhost is what the reported text is searched for.
    for (const Case& row : {Case{"wrong password", kUser, "Wrong-Pw-93x", kVhost, "ACCESS_REFUSED"},
                            Case{"unknown user", "nobody", "Wrong-Pw-11", kVhost, "ACCESS_REFUSED"},
                            Case{"unknown vhost", kUser, kPassword, "elsewhere", "elsewhere"}}) {
        SCOPED_TRACE(row.name);
        CapturingSink log;
        AmqpSettings settings = directSettings("127.0.0.1");
        settings.user = row.user;
        settings.password = row.password;
        settings.vhost = row.vhost;
        std::vector<Received> received;
        AmqpClient client(settings, [&](AmqpClient::Event event, const std::string& text) {
            received.push_back({event, text, std::this_thread::get_id()});
        });
        // Leaves a message waiting while the login is refused; the failure must still be the only
        // event delivered.
        client.publish("dropped");
        expectFailure(client, received, log, row.words);
    }
}

TEST_F(Amqp, DownBrokerReported)
{
    startNetwork();
    CapturingSink log;
    // The broker's port on an address it does not listen on.
    AmqpSettings settings = directSettings("127.0.0.3");
    std::vector<Received> received;
    AmqpClient client(settings, [&](AmqpClient::Event event, const std::string& text) {
        received.push_back({event, text, std::this_thread::get_id()});
    });
    // No broker takes part in this failure, so the words are those of the client library.
    expectFailure(client, received, log, "connect: a socket error occurred");
}

TEST_F(Amqp, UnverifiedBrokerRefused)
{
    const HttpTestCertificate otherAuthority;
    struct Case {
        const char* name;
        const HttpTestCertificate* authority;
        const char* host;
        const char* words;
    };
    // Each case breaks one condition only. The first uses an address that the certificate covers
    // but trusts another authority; the second trusts the right authority but connects to an
    // address missing from the certificate.
    for (const Case& row :
         {Case{"signed by another authority", &otherAuthority, "127.0.0.1",
               "self-signed certificate in certificate chain"},
          Case{"another name than the certificate's", &brokerCertificate(), "127.0.0.2", "IP address mismatch"}}) {
        SCOPED_TRACE(row.name);
        // A network for each case, since each needs its own bundle. The fixture's network is not
        // started in this test.
        net::NetworkScope network;
        row.authority->writeCaBundle(network.dataPath());
        network.start();
        CapturingSink log;
        std::vector<Received> received;
        AmqpClient client(directSettings(row.host), [&](AmqpClient::Event event, const std::string& text) {
            received.push_back({event, text, std::this_thread::get_id()});
        });
        expectFailure(client, received, log, row.words);
    }
}

TEST_F(Amqp, VerifiesAgainstAPackedBundle)
{
    ensurePackTableMixed();
    TempDir folder;
    // Holds the authority's certificate under the path root/ssl/cacert.pem. startNetwork is not
    // used here because it would write the bundle as a plain file.
    const std::string pack =
        makePack(folder, "src", {{"root/ssl/cacert.pem", brokerCertificate().caPem()}}, "ssl.pack");
    fw::util::addFileUtilPackSharedPath(network_.dataPath());
    // Added before the network starts, so the bundle can be found through the pack from the
    // beginning.
    fw::util::FileUtil::addPackFile(pack, nullptr, false);
    network_.start();
    ASSERT_EQ(fw::net::CurlManager::getCaFile(), "") << "the bundle is read from the pack";
    std::vector<Received> received;
    AmqpClient client(directSettings("127.0.0.1"), [&](AmqpClient::Event event, const std::string& text) {
        received.push_back({event, text, std::this_thread::get_id()});
    });
    client.publish("through");
    waitFor(
        "the client's own announcement", [&] { return !received.empty(); }, [&] { client.deliverEvents(); });
    // Taken out before the assertions that follow, so that a failure there does not leave the pack
    // registered for later tests.
    fw::util::FileUtil::removePackFileEntry(pack);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].event, AmqpClient::kEventMessage) << received[0].text;
    // The echo can only arrive over a verified connection, so it proves that the packed bundle was
    // used.
    EXPECT_EQ(received[0].text, "through");
}

TEST_F(Amqp, ChannelClosedByTheBrokerReported)
{
    startNetwork();
    CapturingSink log;
    AmqpSettings settings = directSettings("127.0.0.1");
    // An exchange of this test's own, because deleting "matching" would break the tests that share
    // the broker.
    settings.exchange = "matching-gone";
    ASSERT_TRUE(peer_.declareExchange(settings.exchange)) << peer_.error();
    std::vector<Received> received;
    AmqpClient client(settings, [&](AmqpClient::Event event, const std::string& text) {
        received.push_back({event, text, std::this_thread::get_id()});
    });
    client.publish("through");
    // waitingEvents counts without delivering. The echo shows that the session is fully up, so the
    // failure that follows belongs to a running connection and not to the setup.
    ASSERT_TRUE(waitFor("the client's own announcement", [&] { return client.waitingEvents() >= 1; }));
    client.deliverEvents();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].event, AmqpClient::kEventMessage);
    // Publishing to an exchange that went away makes the broker close the
    // client's channel in mid-session.
    ASSERT_TRUE(peer_.deleteExchange(settings.exchange)) << peer_.error();
    // expectFailure waits for a first event and accepts exactly one, so the echo has to go.
    received.clear();
    client.publish("nowhere");
    expectFailure(client, received, log, "404 NOT_FOUND");
}

TEST_F(Amqp, LeaveSendsWhatWaitsThenCloses)
{
    startNetwork();
    // Bound before the client announces anything; otherwise the broker would have nowhere to keep
    // the two messages.
    ASSERT_FALSE(peer_.bindQueue("matching", "cid.").empty()) << peer_.error();
    auto client = makeKuvClient("127.0.0.1");
    client->joinMatchingQueue(kUser, kPassword, {});
    auto room = std::make_shared<KuvRoom>();
    room->roomId = "r-9";
    client->openRoom(room, "127.0.0.1", {7100});
    client->closeRoom(room);
    // Very likely before the connection is even up.
    client->leaveMatchingQueue();
    // The client gives up its queue object at once, while the announcements may still be on their
    // way.
    EXPECT_FALSE(client->hasMatchingQueue());

    // Received in the order sent: the opening first, then the closing. Both must arrive although
    // the client is never stepped.
    const std::optional<std::string> opened = peer_.receive(kWait);
    const std::optional<std::string> closed = peer_.receive(kWait);
    ASSERT_TRUE(opened && closed) << "the announcements sent before the leave did not all arrive";
    EXPECT_NE(opened->find("\"OPEN_ROOM\""), std::string::npos) << *opened;
    EXPECT_EQ(*closed, R"({"jsonrpc": "2.0","method": "CLOSE_ROOM","params": {"contentsId": "cid","roomId": "r-9"}})");
    EXPECT_EQ(peer_.consumerCount(queueOf()), 0) << "the leave closes the connection";
}

TEST_F(Amqp, LeavingInTheHandlerDropsTheRest)
{
    startNetwork();
    AmqpSettings settings = directSettings("127.0.0.1");
    std::vector<std::string> delivered;
    // Declared apart from its creation because the handler captures it by reference and destroys
    // it.
    std::unique_ptr<AmqpClient> client;
    client = std::make_unique<AmqpClient>(settings, [&](AmqpClient::Event event, const std::string& text) {
        EXPECT_EQ(event, AmqpClient::kEventMessage) << text;
        // The text is copied before the reset, since it may belong to the client that is about to
        // go.
        delivered.push_back(text);
        // Destroys the client from inside its own deliverEvents. That call must therefore not
        // touch the client again once the handler returns, nor hand out the messages still
        // waiting.
        client.reset();
    });
    // The client's queue exists once its announcement comes back through it.
    client->publish("ready");
    ASSERT_TRUE(waitFor("the client's own announcement", [&] { return client->waitingEvents() >= 1; }));
    for (const char* text : {"first", "second", "third"})
        ASSERT_TRUE(peer_.publish("matching", settings.routingKey, text));
    // "ready" and the three from the peer. All four must be queued before the single delivery, or
    // nothing would be left to drop and the test would prove nothing.
    ASSERT_TRUE(waitFor("all four messages waiting", [&] { return client->waitingEvents() >= 4; }));
    client->deliverEvents();
    EXPECT_EQ(client, nullptr);
    EXPECT_EQ(delivered, std::vector<std::string>{"ready"});
}

} // namespace
} // namespace dravel::test
