// The bridge manager without sockets: queues, intake, reply delivery, the
// connect steps and the two-pass stop.
#include "fw/r2vel/R2velManager_local.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "CapturingSink.h"

namespace {

using dravel::fw::debug::R2velManager;
using dravel::fw::debug::R2velPacket;
using dravel::fw::debug::RecvContext;
using dravel::fw::debug::RecvList;

// An entry as the intake keeps it, with an empty direct packet. In these tests state 0 stands for
// a command not yet answered and 1 for an answered one.
std::shared_ptr<RecvContext> context(std::uint32_t sequence, int state)
{
    auto entry = std::make_shared<RecvContext>();
    entry->packet = std::make_shared<R2velPacket>("cmd", static_cast<std::int32_t>(sequence), nullptr, 0, true);
    entry->state = state;
    return entry;
}

// The sequence numbers in list order, so a comparison checks both which entries stayed and where
// the new one was put.
std::vector<std::uint32_t> sequences(const RecvList& list)
{
    std::vector<std::uint32_t> numbers;
    for (const auto& entry : list) {
        numbers.push_back(entry->packet->sequence());
    }
    return numbers;
}

// Counts log texts that contain `needle`; a text holding it twice counts once.
int countContaining(const dravel::test::CapturingSink& sink, const std::string& needle)
{
    const std::vector<std::string> texts = sink.texts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&needle](const std::string& text) {
        return text.find(needle) != std::string::npos;
    }));
}

// Runs the intake on a prepared list and compares what is left. The direct path differs from the
// relayed one in keeping older commands that still wait for their answer.
TEST(R2vel, DirectIntakeKeepsUnanswered)
{
    struct Case {
        const char* what;
        bool direct;
        std::vector<std::pair<std::uint32_t, int>> kept; // sequence, state
        std::uint32_t incoming;
        std::vector<std::uint32_t> after;
        bool resend;
    };
    // With 5 unanswered and 6 answered, an incoming 7 leaves {7} on the relayed path but {5, 7} on
    // the direct one. An incoming 3 lies below both 10 and 11 and empties even the direct list,
    // although 11 is unanswered.
    const Case cases[] = {
        {"relayed: a newer number drops every older one", false, {{5, 0}, {6, 1}}, 7, {7}, false},
        {"direct: only answered ones", true, {{5, 0}, {6, 1}}, 7, {5, 7}, false},
        {"a number below all clears the list", true, {{10, 1}, {11, 0}}, 3, {3}, false},
        {"a repeat asks for its acknowledgement again", false, {{6, 1}}, 6, {6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecvList list;
        for (const auto& [sequence, state] : c.kept) {
            list.push_back(context(sequence, state));
        }
        auto packet = std::make_shared<R2velPacket>("cmd", static_cast<std::int32_t>(c.incoming), nullptr, 0, true);
        dravel::fw::debug::takeIntoReceived(list, packet, c.direct);
        EXPECT_EQ(sequences(list), c.after);
        // The `after` list of each case contains the incoming number, so this looks up either the
        // new entry or, for a repeat, the one that was there before.
        const auto& same = *std::find_if(list.begin(), list.end(),
                                         [&c](const auto& entry) { return entry->packet->sequence() == c.incoming; });
        EXPECT_EQ(same->resendAck != 0, c.resend);
        EXPECT_EQ(same->packet == packet, !c.resend) << "a repeat is dropped, not stored";
    }
}

// A path takes 63 unsent requests, and the 64th switches it off and drops everything it held. Both
// paths go through the same steps, since they differ in which ready flag falls and in whether the
// connect step changes.
TEST(R2vel, QueueOverflowAt64th)
{
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct" : "relayed");
        dravel::test::CapturingSink sink;
        // No send thread runs, as if it were stalled.
        R2velManager bridge(false);
        R2velManager::Local& local = bridge.local();
        local.connected = true;
        local.directReady = true;
        // A marker value: an overflow of the direct path must leave it at 99, while one of the
        // relayed path sets the step to 1.
        local.connectStep = 99;
        local.peerAddress = tvnsock::Address::ipv4Loopback();
        dravel::fw::debug::R2velPath& path = direct ? local.direct : local.relayed;
        // One received command is put in beforehand, so the later check shows that the overflow
        // clears the receive list too.
        path.recvList.push_back(context(1, 0));
        int replies = 0;
        const auto send = [&] {
            const auto onReply = [&replies](const char*, const std::uint8_t*, std::int32_t) { ++replies; };
            direct ? bridge.sendCommandDirect("c", nullptr, 0, false, onReply)
                   : bridge.sendCommand("c", nullptr, 0, false, onReply);
        };
        // Nothing takes entries out, so these stay queued and pending together, and the path is
        // exactly one request short of its overflow.
        for (int i = 0; i < 63; ++i) {
            send();
        }
        EXPECT_FALSE(path.disconnected);
        EXPECT_EQ(path.count, 63);
        EXPECT_EQ(path.pendingList.size(), 63u);

        send();
        EXPECT_TRUE(path.disconnected);
        EXPECT_EQ(path.count, 0);
        EXPECT_EQ(path.head, path.tail);
        EXPECT_TRUE(path.pendingList.empty());
        EXPECT_TRUE(path.recvList.empty());
        EXPECT_EQ(direct ? local.directReady.load() : local.connected.load(), false);
        EXPECT_EQ(local.connectStep.load(), direct ? 99 : 1);

        // An update hands out at most one reply, and a second one gives a repeated disconnect line
        // the chance to show up in the count of 1 below.
        bridge.update(0.0f);
        bridge.update(0.0f);
        EXPECT_EQ(replies, 0) << "dropped requests are never answered";
        EXPECT_EQ(countContaining(sink, direct ? "[r2vel](direct) disconnected" : "[r2vel] disconnected"), 1);
        send();
        EXPECT_EQ(path.count, 0) << "a path switched off sends nothing";
    }
}

// Acknowledges two requests before any update, so the number of replies per update is set by
// `update` and not by when the answers came in. The same two updates also carry the ping timer
// past its limit.
TEST(R2vel, UpdateDeliversOneReplyPerFrameAndPings)
{
    R2velManager bridge(false);
    R2velManager::Local& local = bridge.local();
    local.connected = true;
    std::vector<std::string> delivered;
    for (const char* name : {"first", "second"}) {
        bridge.sendCommand(name, nullptr, 0, false,
                           [&delivered, name](const char* command, const std::uint8_t*, std::int32_t) {
                               delivered.push_back(std::string(name) + ":" + command);
                           });
    }
    // The loop walks `pendingList` while `onAck` runs, so it relies on `onAck` leaving the entries
    // in the list; the callbacks run later, from `update`.
    for (const auto& request : local.relayed.pendingList) {
        local.onAck(local.relayed,
                    std::make_shared<R2velPacket>("_ack", static_cast<std::int32_t>(request->packet->sequence()),
                                                  nullptr, 0, false));
    }
    const std::uint16_t queuedBefore = local.relayed.count;
    bridge.update(1.0f);
    EXPECT_EQ(delivered, std::vector<std::string>{"first:_ack"});
    EXPECT_EQ(local.relayed.count, queuedBefore) << "a dt of exactly 1.0 sends no ping";
    // The timer goes from 1.0 to 1.5, which is above the limit, so one ping is queued. It then
    // restarts at 0 and not at the 0.5 left over.
    bridge.update(0.5f);
    EXPECT_EQ(delivered, (std::vector<std::string>{"first:_ack", "second:_ack"}));
    EXPECT_EQ(local.relayed.count, queuedBefore + 1) << "the ping";
    // The bridge is fresh and no send thread takes entries out, so the count before the ping is
    // also the index of the slot the ping lands in.
    EXPECT_EQ(local.relayed.queue[queuedBefore]->commandName(), "_ping");
    EXPECT_EQ(local.pingTimer, 0.0f) << "the excess is dropped";
}

// A bridge made with `true` starts nothing: `startThreads` returns 1 at once, there is no direct
// port, and both `connect` calls return 1 with the step still 0 and no receive thread. Stopping it
// still takes the two passes, 0 first and 1 from then on.
TEST(R2vel, ConnectWithoutHostAndReleaseEnvironment)
{
    R2velManager release(true);
    EXPECT_EQ(release.startThreads(), 1);
    EXPECT_EQ(release.localPort_direct(), 0);
    EXPECT_EQ(release.connect("", "ABC"), 1);
    EXPECT_EQ(release.connect(nullptr, nullptr), 1);
    EXPECT_EQ(release.local().connectStep.load(), 0);
    EXPECT_FALSE(release.local().relayed.recvThread.joinable());
    EXPECT_EQ(release.doTerminate(), 0);
    EXPECT_EQ(release.doTerminate(), 1);
    EXPECT_EQ(release.doTerminate(), 1);
}

// Sends 1500 bytes as two parts, 1008 and 492 bytes of data, through the dispatch. The handler
// must run once, with the joined message, and its text must be the reply to the last part.
TEST(R2vel, LongCommandReassembledForItsHandler)
{
    R2velManager bridge(false);
    R2velManager::Local& local = bridge.local();
    std::vector<std::uint8_t> received;
    int calls = 0;
    bridge.registerHandler(
        "CFG", [&](const char*, const std::uint8_t* body, std::int32_t size, std::vector<std::uint8_t>& reply) {
            ++calls;
            received.assign(body, body + size);
            dravel::fw::debug::setReplyText(reply, "ok");
        });
    // Registered under the same name before any command runs, so if it replaced the first handler
    // the last part would end up here and fail the test.
    bridge.registerHandler("CFG", [](const char*, const std::uint8_t*, std::int32_t, std::vector<std::uint8_t>&) {
        FAIL() << "a second registration must not replace the first";
    });
    std::vector<std::uint8_t> message(1500);
    for (std::size_t i = 0; i < message.size(); ++i) {
        message[i] = static_cast<std::uint8_t>(i);
    }
    dravel::fw::debug::LongMessage sender;
    sender.assign("CFG", message.data(), 1500, nullptr);
    std::vector<std::uint8_t> reply;
    for (std::int32_t index = 0; index < 2; ++index) {
        sender.partIndex = index;
        std::int32_t size = 0;
        const std::uint8_t* part = sender.buildPart(size);
        reply.clear();
        local.dispatchCommand(local.direct, "CFG", part, size, reply);
        // The index doubles as the expected number of calls: 0 after the first part, which only
        // gets a request for the next, and 1 after the second, which completes the message.
        EXPECT_EQ(calls, index);
    }
    EXPECT_EQ(received, message);
    EXPECT_EQ(reply, (std::vector<std::uint8_t>{'o', 'k', 0}));
    EXPECT_TRUE(local.direct.longRecv.command.empty()) << "a delivered message is not kept";

    reply.assign(3, 1);
    reply.clear();
    local.dispatchCommand(local.direct, "NOPE", reinterpret_cast<const std::uint8_t*>("x"), 1, reply);
    EXPECT_TRUE(reply.empty()) << "a command without a handler gets an empty reply";
}

// The first part of a long message announcing 1 MiB, as a local process can
// send it in one 80-byte datagram under any name.
std::vector<std::uint8_t> firstPartOfAMebibyte()
{
    // The total in the part header is 1048576, while the part itself carries no more than the
    // first 1008 bytes. That gap lets the tests tell memory taken for the announced size from
    // memory taken for what arrived.
    std::vector<std::uint8_t> message(1u << 20, 'm');
    dravel::fw::debug::LongMessage sender;
    sender.assign("x", message.data(), static_cast<std::int32_t>(message.size()), nullptr);
    std::int32_t size = 0;
    const std::uint8_t* part = sender.buildPart(size);
    // Copied out here, so that no pointer from `buildPart` is used after `sender` is gone.
    return {part, part + size};
}

// Unfinished long messages keep memory only for registered commands, one a
// path, as large as their parts so far, and not past their time-out.
TEST(R2vel, UnfinishedLongMessagesBounded)
{
    using dravel::fw::debug::LongMessage;
    R2velManager bridge(false);
    R2velManager::Local& local = bridge.local();
    int calls = 0;
    for (const char* name : {"CFG", "GUI"}) {
        bridge.registerHandler(
            name, [&](const char*, const std::uint8_t*, std::int32_t, std::vector<std::uint8_t>&) { ++calls; });
    }
    const std::vector<std::uint8_t> part = firstPartOfAMebibyte();
    const auto partSize = static_cast<std::int32_t>(part.size());
    std::vector<std::uint8_t> reply;
    // A reference to the path's single reassembly slot, so each check below reads its present
    // state, whichever command owns it.
    const LongMessage& kept = local.direct.longRecv;

    // 800 names without a handler: no reassembly at all.
    for (int i = 0; i < 800; ++i) {
        reply.clear();
        local.dispatchCommand(local.direct, ("X" + std::to_string(i)).c_str(), part.data(), partSize, reply);
        EXPECT_TRUE(reply.empty());
    }
    EXPECT_TRUE(kept.command.empty());
    // A capacity of 0, and not just an empty vector, shows that no memory was set aside for any of
    // the 800 names.
    EXPECT_EQ(kept.data.capacity(), 0u);

    // A registered name keeps what its parts brought, not the total.
    local.dispatchCommand(local.direct, "CFG", part.data(), partSize, reply);
    // The request for the next part plus its closing NUL.
    EXPECT_EQ(reply.size(), dravel::fw::debug::kNextPartRequest.size() + 1);
    EXPECT_EQ(kept.command, "CFG");
    EXPECT_EQ(kept.data.size(), std::size_t(LongMessage::kPartSize));
    // Room for growth is allowed, but less than four parts, 4032 bytes, against the announced 1
    // MiB.
    EXPECT_LT(kept.data.capacity(), 4u * LongMessage::kPartSize);

    // A second unfinished message replaces the first: one a path.
    reply.clear();
    local.dispatchCommand(local.direct, "GUI", part.data(), partSize, reply);
    EXPECT_FALSE(reply.empty());
    EXPECT_EQ(kept.command, "GUI");
    EXPECT_LT(kept.data.capacity(), 4u * LongMessage::kPartSize);
    // A plain command of another name leaves it be.
    local.dispatchCommand(local.direct, "CFG", reinterpret_cast<const std::uint8_t*>("x"), 1, reply);
    // The one-byte body has no part header, so it goes straight to the CFG handler while GUI's
    // message stays unfinished.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kept.command, "GUI");

    // Kept within its time-out, dropped after it.
    R2velManager::Local::dropStaleLongMessage(
        local.direct, local.direct.longRecvLastPart + dravel::fw::debug::kLongMessagePartTimeout);
    // The time is passed in, so no waiting is needed. An age of exactly the time-out still counts
    // as within it; one second more drops the message.
    EXPECT_EQ(kept.command, "GUI");
    R2velManager::Local::dropStaleLongMessage(
        local.direct,
        local.direct.longRecvLastPart + dravel::fw::debug::kLongMessagePartTimeout + std::chrono::seconds(1));
    EXPECT_TRUE(kept.command.empty());
    // The buffer itself has to be released; clearing the vector would leave its capacity in place.
    EXPECT_EQ(kept.data.capacity(), 0u);

    // A later part of the dropped message starts nothing.
    dravel::fw::debug::LongMessage sender;
    // 3000 bytes make parts of 1008, 1008 and 984, so index 1 is a middle part. Without the first
    // one it gets an empty reply and starts no reassembly, and the handler is not called.
    std::vector<std::uint8_t> message(3000, 'm');
    sender.assign("GUI", message.data(), 3000, nullptr);
    sender.partIndex = 1;
    std::int32_t size = 0;
    const std::uint8_t* second = sender.buildPart(size);
    reply.clear();
    local.dispatchCommand(local.direct, "GUI", second, size, reply);
    EXPECT_TRUE(reply.empty());
    EXPECT_TRUE(kept.command.empty());
    EXPECT_EQ(calls, 1);
}

// Stops a bridge with all four threads running. The first `doTerminate` sets the stop request and
// returns 0 with the threads still joinable; the second joins them and returns 1, as does each
// later call.
TEST(R2vel, TerminateTwoPass)
{
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    // The scale is global to the process, so it is set back to 1.0 once the bridge is gone.
    dravel::fw::debug::setR2velWaitScale(0.05);
    dravel::test::CapturingSink sink;
    {
        R2velManager bridge(false);
        R2velManager::Local& local = bridge.local();
        // Nothing answers on this port, so the handshake keeps cycling.
        local.serverPorts = {9};
        // `startThreads` returns 0 until the direct side is up and is therefore called repeatedly.
        // The deadline keeps a failed start from hanging the test, and the assertion after the
        // loop reports it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (bridge.startThreads() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(local.directReady.load());
        // Listening: on the first of 61000...61900 that is free, or on any
        // free port when the players and probes the machine runs beside
        // this test hold them all.
        EXPECT_NE(bridge.localPort_direct(), 0);
        EXPECT_EQ(bridge.connect("127.0.0.1", "ABC"), 0);
        ASSERT_TRUE(local.relayed.recvThread.joinable());

        EXPECT_EQ(bridge.doTerminate(), 0);
        EXPECT_TRUE(local.stopRequested.load());
        EXPECT_TRUE(local.direct.recvThread.joinable()) << "the first pass only asks";
        EXPECT_EQ(bridge.doTerminate(), 1);
        for (const std::thread* thread : {&local.relayed.recvThread, &local.relayed.sendThread,
                                          &local.direct.recvThread, &local.direct.sendThread}) {
            EXPECT_FALSE(thread->joinable());
        }
        EXPECT_EQ(bridge.doTerminate(), 1);
    }
    dravel::fw::debug::setR2velWaitScale(1.0);
    EXPECT_EQ(countContaining(sink, ".join>"), 0) << "quick joins are not logged";
}

} // namespace
