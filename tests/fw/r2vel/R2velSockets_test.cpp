// The bridge over real loopback sockets and its threads, against the
// stand-in tool and server of tests/support/r2vel. The waits are scaled down;
// every loop has a deadline.
#include "fw/r2vel/R2velManager_local.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CapturingSink.h"
#include "R2velFakeTool.h"

namespace {

using dravel::fw::debug::R2velManager;
using dravel::test::r2velDatagram;
using dravel::test::r2velDirectTag;
using namespace std::chrono_literals;

// Scales the bridge's waits while it lives. The destructor puts back 1.0, not the value found
// before, so two of these must not be nested. The tests declare it ahead of the bridge, so it is
// destroyed after the bridge and the waits stay short during teardown.
class ScaledWaits {
public:
    explicit ScaledWaits(double scale) { dravel::fw::debug::setR2velWaitScale(scale); }
    ~ScaledWaits() { dravel::fw::debug::setR2velWaitScale(1.0); }
};

// Checks the condition before the clock, so a condition that already holds succeeds even with a
// zero timeout. The predicate runs on the calling thread once per pass and is not called again
// after it returns true, which lets callers drain sockets or collect data inside it.
bool within(std::chrono::milliseconds timeout, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Frames of the main thread until `done` holds.
bool updateUntil(R2velManager& bridge, std::chrono::milliseconds timeout, const std::function<bool()>& done)
{
    // The frame runs before the check, so the predicate sees what that frame did, and at least one
    // frame runs. The step is a fixed 0.016 while a pass really sleeps about 2 ms, so the bridge's
    // frame time can run ahead of the wall clock; a second of it takes 63 passes.
    return within(timeout, [&] {
        bridge.update(0.016f);
        return done();
    });
}

std::string tagOf(const std::string& serial)
{
    // The tag on the wire has a fixed width of 16 bytes. "ABC" becomes three letters and thirteen
    // NULs, and the NULs count in the string comparison.
    std::string tag = serial;
    tag.resize(16, '\0');
    return tag;
}

TEST(R2vel, HandshakeCyclesThirteenPorts)
{
    // The built-in list is only compared here. The handshake below runs on ports the system hands
    // out, so the test does not depend on the real ones being free.
    EXPECT_EQ(dravel::fw::debug::kServerCommandPorts,
              (std::array<std::uint16_t, 13>{60000, 60002, 60004, 60008, 60100, 60200, 60300, 60400, 60500, 60600,
                                             60700, 60800, 60900}));
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    const ScaledWaits waits(0.1);
    // Thirteen silent servers stand in for the candidate ports.
    std::vector<std::shared_ptr<tvnsock::Socket>> servers;
    std::vector<std::uint16_t> ports;
    for (int i = 0; i < 13; ++i) {
        auto socket = tvnsock::Socket::create(0);
        ASSERT_EQ(socket->bind(tvnsock::Address::ipv4Loopback(), 0), 0);
        tvnsock::Address own;
        std::uint16_t port = 0;
        socket->getLocalAddress(own, port);
        servers.push_back(socket);
        ports.push_back(port);
    }
    R2velManager bridge(false);
    R2velManager::Local& local = bridge.local();
    // Must be in place before connect(), which is the first call that can start using the
    // candidates.
    local.serverPorts = ports;
    // Zero means not connected yet; the handshake goes on in the background.
    EXPECT_EQ(bridge.connect("127.0.0.1", "ABC"), 0);

    // Two rounds of flushes, recorded in arrival order.
    struct Flush {
        int server;
        std::size_t size;
        dravel::test::R2velWirePacket packet;
        tvnsock::Address from;
        std::uint16_t fromPort;
    };
    std::vector<Flush> flushes;
    std::uint8_t buffer[1088];
    // Each pass takes at most one datagram from each server, lowest index first. Two full rounds
    // are 2 * 13 = 26 flushes; a pass may collect a few more, which the checks below leave alone.
    ASSERT_TRUE(within(5000ms, [&] {
        for (int i = 0; i < 13; ++i) {
            if (servers[i]->waitReadable(0) == 0) {
                Flush flush{i, 0, {}, {}, 0};
                const int received = servers[i]->receiveFrom(buffer, sizeof buffer, flush.from, flush.fromPort);
                flush.size = static_cast<std::size_t>(received);
                flush.packet = *dravel::test::parseR2velDatagram(buffer, flush.size);
                flushes.push_back(flush);
            }
        }
        return flushes.size() >= 26;
    }));
    for (std::size_t i = 0; i < 26; ++i) {
        SCOPED_TRACE(i);
        // Entry 12 comes from the last candidate, and entry 13 is 13 % 13 = 0, the first one
        // again.
        EXPECT_EQ(flushes[i].server, static_cast<int>(i % 13)) << "the candidates in order, round after round";
        EXPECT_EQ(flushes[i].size, 64u);
        EXPECT_EQ(flushes[i].packet.command, "_flush");
        EXPECT_EQ(flushes[i].packet.tag, tagOf("ABC"));
        EXPECT_EQ(flushes[i].packet.sequence, flushes[0].packet.sequence) << "the same number every round";
    }

    // A wrong number does not end the handshake; the right one, from the
    // fifth candidate, does.
    const Flush& target = flushes[4];
    // Both answers can be built before the next flush arrives, because the sequence number does
    // not change between rounds.
    const std::vector<std::uint8_t> wrong = r2velDatagram(tagOf("ABC"), "_ack", target.packet.sequence + 1, {});
    const std::vector<std::uint8_t> right = r2velDatagram(tagOf("ABC"), "_ack", target.packet.sequence, {});
    // Answers whichever flush is next in the fifth server's queue, to the address it came from.
    // The wrong number goes out first, so the bridge meets it while it is still waiting.
    ASSERT_TRUE(within(5000ms, [&] {
        if (servers[4]->waitReadable(0) != 0) {
            return false;
        }
        tvnsock::Address from;
        std::uint16_t port = 0;
        servers[4]->receiveFrom(buffer, sizeof buffer, from, port);
        servers[4]->sendTo(wrong.data(), wrong.size(), from, port);
        servers[4]->sendTo(right.data(), right.size(), from, port);
        return true;
    }));
    // No update() is called in this test, so the handshake has to finish on the bridge's own
    // threads.
    ASSERT_TRUE(within(5000ms, [&] { return local.handshakeDone.load(); }));
    EXPECT_EQ(local.commandPort.load(), ports[4]);
    // The log port is not negotiated separately: it is the command port that answered plus one.
    EXPECT_EQ(local.logPort.load(), ports[4] + 1);
    EXPECT_TRUE(sink.contains("[r2vel] recvfrom_l error 64"));
    EXPECT_TRUE(sink.contains("[r2vel] flush ok addr=127.0.0.1 port=" + std::to_string(ports[4]) +
                              " logport=" + std::to_string(ports[4] + 1)));
    EXPECT_TRUE(sink.contains("[r2vel] socket ok port="));
    bridge.doTerminate();
    // The tests end with two calls because terminating a bridge that has already stopped must be
    // harmless.
    bridge.doTerminate();
}

TEST(R2vel, RelayedConnectPingsAndForwardsLogLines)
{
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    const ScaledWaits waits(0.1);
    dravel::test::R2velFakeServer server;
    ASSERT_TRUE(server.ok());
    R2velManager bridge(false);
    R2velManager::Local& local = bridge.local();
    local.serverPorts = {server.commandPort()};
    bridge.sendLog("", "before the handshake");

    int result = 0;
    // connect() is asked again after each frame and returns zero until the relayed path is up, so
    // its result doubles as the loop condition.
    ASSERT_TRUE(updateUntil(bridge, 5000ms, [&] { return (result = bridge.connect("127.0.0.1", "ABC")) != 0; }));
    EXPECT_EQ(local.connectStep.load(), 99);
    EXPECT_EQ(local.logPort.load(), server.logPort());

    bridge.sendLog("[WRN]", "careful");
    bridge.sendLog("", "second");
    ASSERT_TRUE(server.waitUntil([&] { return server.logLines().size() >= 2; }, 3000ms));
    // The counter starts at 0000 with the first line sent after the connection, so the dropped
    // early line used up no number. The prefix is joined to the text without a space, and an empty
    // prefix leaves just the text.
    EXPECT_EQ(server.logLines(), (std::vector<std::string>{"[0000] [WRN]careful", "[0001] second"}))
        << "nothing before the handshake, then bare text without a NUL";

    // The server's ping is answered with "hage" and a NUL.
    server.sendToPlayer("_ping", 500);
    bridge.update(0.7f);
    // The packet list also holds the player's other traffic, so the answer is picked out by the
    // sequence number 500 that the ping carried.
    ASSERT_TRUE(updateUntil(bridge, 3000ms, [&] {
        for (const auto& packet : server.packets()) {
            if (packet.command == "_ack" && packet.sequence == 500) {
                EXPECT_EQ(packet.body, (std::vector<std::uint8_t>{'h', 'a', 'g', 'e', 0}));
                return true;
            }
        }
        return false;
    }));
    EXPECT_EQ(local.serverPingCount, 1);
    // More than a second of frames sends the player's own ping.
    ASSERT_TRUE(updateUntil(bridge, 3000ms, [&] { return local.pingAckCount > 0; }));
    bridge.doTerminate();
    bridge.doTerminate();
}

TEST(R2vel, DirectCommandsAnsweredOnTheMainThread)
{
    const ScaledWaits waits(0.1);
    R2velManager bridge(false);
    R2velManager::Local& local = bridge.local();
    // The direct path needs only the threads: this test never calls connect(), and no relayed
    // server exists.
    ASSERT_TRUE(within(5000ms, [&] { return bridge.startThreads() != 0; }));
    const std::uint16_t port = bridge.localPort_direct();
    ASSERT_NE(port, 0);
    int runs = 0;
    bridge.registerHandler("COUNT",
                           [&runs](const char*, const std::uint8_t*, std::int32_t, std::vector<std::uint8_t>& reply) {
                               ++runs;
                               dravel::fw::debug::setReplyText(reply, "counted");
                           });
    dravel::test::R2velDirectClient tool;
    // A dropped datagram is given a few of the receive loop's (scaled) waits.
    const auto exchange = [&](const std::vector<std::uint8_t>& datagram, std::chrono::milliseconds wait = 2000ms) {
        // Sends once, then runs frames until a reply arrives or the wait ends; an empty optional
        // means silence. It takes the first datagram that comes in, so a reply must not be left
        // unread for a later call.
        tool.send(port, datagram);
        std::optional<dravel::test::R2velWirePacket> reply;
        updateUntil(bridge, wait, [&] { return (reply = tool.receive(1ms)).has_value(); });
        return reply;
    };

    // As if the relayed path were up: the first direct command comes from a
    // new tool address, which starts the relayed connection over.
    local.connected = true;
    local.connectStep = 99;
    // The command has no handler on purpose: the reset of the relayed connection comes from the
    // tool's address, not from a command being carried out.
    const auto empty = exchange(r2velDatagram(r2velDirectTag(), "NOPE", 1, {}));
    EXPECT_FALSE(local.connected.load());
    EXPECT_EQ(local.connectStep.load(), 1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->command, "_ack");
    EXPECT_EQ(empty->tag, r2velDirectTag());
    EXPECT_TRUE(empty->body.empty()) << "no handler: an empty acknowledgement";

    const auto counted = exchange(r2velDatagram(r2velDirectTag(), "COUNT", 2, {}));
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->sequence, 2u);
    // The sequence number 2 is what marks this as a repeat. The reply still has to carry the first
    // body, although the handler is not called for it.
    const auto repeated = exchange(r2velDatagram(r2velDirectTag(), "COUNT", 2, {}));
    ASSERT_TRUE(repeated) << "a repeat gets its acknowledgement again";
    EXPECT_EQ(repeated->body, counted->body);
    EXPECT_EQ(runs, 1) << "but is not run twice";

    // Malformed or foreign datagrams get no answer at all.
    std::vector<std::uint8_t> oversize = r2velDatagram(r2velDirectTag(), "COUNT", 3, {});
    // The size is stored high byte first: 0x13 * 256 + 0x88 = 4864 + 136 = 5000, far more than the
    // empty body that is really there.
    oversize[37] = 0x13; // body size 5000
    oversize[38] = 0x88;
    EXPECT_FALSE(exchange(oversize, 150ms));
    // One byte short of the 64 that a datagram without a body takes. Silence can only be shown by
    // waiting it out, hence the short wait.
    EXPECT_FALSE(exchange(std::vector<std::uint8_t>(63, 0), 150ms));
    EXPECT_FALSE(exchange(r2velDatagram(tagOf("hogehoge"), "COUNT", 4, {}), 150ms));
    EXPECT_EQ(runs, 1);

    // A long reply goes out part by part; each part's acknowledgement
    // chains the next, and the completion runs on the main thread.
    std::vector<std::uint8_t> message(2100, 'z');
    std::thread::id completedOn;
    int completions = 0;
    bridge.postTask([&] {
        bridge.sendLongMessageDirect("LONG", message.data(), static_cast<int>(message.size()),
                                     [&](const char*, const std::uint8_t*, std::int32_t) {
                                         ++completions;
                                         completedOn = std::this_thread::get_id();
                                     });
    });
    std::vector<std::uint8_t> reassembled;
    // Parts are acknowledged by their own sequence number, and the next frames pick that up.
    // Without the acknowledgement the loop would see no further part and run into its deadline.
    ASSERT_TRUE(updateUntil(bridge, 3000ms, [&] {
        if (auto part = tool.receive(1ms)) {
            EXPECT_EQ(part->command, "LONG");
            // Each part's body starts with 16 bytes that are not message text; they are skipped so
            // that the pieces join up to the original 2100 bytes.
            reassembled.insert(reassembled.end(), part->body.begin() + 16, part->body.end());
            tool.send(port, r2velDatagram(r2velDirectTag(), "_ack", part->sequence, {}));
        }
        return completions > 0;
    }));
    EXPECT_EQ(reassembled, message);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    // One more frame shows that the completion is not delivered a second time.
    bridge.update(0.016f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(local.longSendList_direct.empty());
    bridge.doTerminate();
    bridge.doTerminate();
}

TEST(R2vel, NonLoopbackHostRefused)
{
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    const ScaledWaits waits(0.1);
    R2velManager bridge(false);
    // The address belongs to a range reserved for documentation, so no real host is meant. The
    // refusal is not visible in the result, which is zero as for a pending connection; it shows in
    // the log.
    EXPECT_EQ(bridge.connect("192.0.2.7", "ABC"), 0);
    ASSERT_TRUE(within(3000ms, [&] { return sink.contains("[r2vel] non-loopback host refused 192.0.2.7"); }));
    // Leaves time for a send that should not happen. With waits scaled by 0.1, 50 ms cover what
    // would be 500 ms of normal waiting.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(bridge.local().socketOf(bridge.local().relayed)) << "no relayed socket, nothing sent";
    EXPECT_FALSE(sink.contains("r2vel send to addr"));
    bridge.doTerminate();
    bridge.doTerminate();
}

} // namespace
