// The tool's standard requests: connect, the configuration transfer, reboot
// and shutdown, run through the bridge's dispatch as the direct path runs
// them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "CapturingSink.h"
#include "R2velFakeTool.h"
#include "R2velHandlerBridge.h"
#include "TempDir.h"
#include "dravel/fw/config/DravelConfig.h"
#include "fw/db/DurableFile.h"

namespace {

using dravel::test::R2velHandlerBridge;
namespace DravelConfig = dravel::fw::util::DravelConfig;

// The NUL is added as a counted string; appending the literal "\0" would add nothing.
std::string withNul(const std::string& serial, const std::string& rest)
{
    return serial + std::string(1, '\0') + rest;
}

// The engine's configuration file in a folder of the test's own.
class R2velCmd : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_.file("data/dravel.config");
        // The configuration is one instance for the whole process, so the path is redirected
        // before the unload. Whatever an earlier test loaded is dropped, and the next load reads
        // from this test's folder.
        DravelConfig::getInstance().setPath(path_);
        DravelConfig::unload();
    }
    void TearDown() override
    {
        // The hook outlives the test that set it. Left in place, it would make the file writes of
        // later tests fail.
        dravel::fw::db::DurableFile::setStepHook({});
        DravelConfig::unload();
        DravelConfig::getInstance().setPath("");
    }
    std::string fileText() const { return dir_.read("data/dravel.config"); }

    dravel::test::TempDir dir_;
    std::string path_;
    // Declared before sink_, so the threshold is set before the sink exists and is put back after
    // the sink is gone.
    const dravel::test::ScopedLogThreshold threshold_{orlet::OlLogLevel::Debug};
    dravel::test::CapturingSink sink_;
};

TEST_F(R2velCmd, ConnectBodyOverrides)
{
    struct Case {
        const char* what;
        std::string body;
        const char* serial;
        const char* recvPort;
        const char* logPort;
    };
    // The body is the serial, a NUL, then "recvport=" with an optional ",logport=". The receive
    // value runs to the next comma or the end, which is why "recvport=1logport=2" gives
    // "1logport=2" and no log port.
    const Case cases[] = {
        {"both overrides", withNul("ABCDEFGH", "recvport=60100,logport=60200"), "ABCDEFGH", "60100", "60200"},
        {"receive port only", withNul("ABCDEFGH", "recvport=60100"), "ABCDEFGH", "60100", ""},
        {"serial only", "ABCDEFGH", "ABCDEFGH", "", ""},
        {"serial and its NUL", withNul("ABCDEFGH", ""), "ABCDEFGH", "", ""},
        {"log port needs a receive port before it", withNul("S", "logport=7000"), "S", "", ""},
        {"log port needs the comma", withNul("S", "recvport=1logport=2"), "S", "1logport=2", ""},
        {"an empty receive value", withNul("S", "recvport=,logport=9"), "S", "", "9"},
        {"text after the log port is ignored", withNul("S", "recvport=1,logport=2,x=3"), "S", "1", "2"},
        {"overrides end at a NUL", withNul("S", withNul("recvport=1", "junk")), "S", "1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
        dravel::test::CapturingSink sink;
        // A new bridge and sink for each case, so neither an override nor a log line from the case
        // before can satisfy a check.
        R2velHandlerBridge tool;
        auto& local = tool.local();
        EXPECT_EQ(tool.reply("STDREQ_Connect", c.body), "ok");
        EXPECT_EQ(local.requestedSerial, c.serial);
        EXPECT_EQ(local.recvPortOverride, c.recvPort);
        EXPECT_EQ(local.logPortOverride, c.logPort);
        EXPECT_EQ(local.requestedHost, "127.0.0.1") << "the tool's address when no server is known";
        EXPECT_EQ(local.serverAddress, tvnsock::Address::ipv4Loopback());
        EXPECT_TRUE(local.reconnectRequested);
        EXPECT_TRUE(sink.contains(std::string("DBT direct connect success : host=127.0.0.1 recport=") + c.recvPort +
                                  " logport=" + c.logPort + " serial=" + c.serial));
    }
}

TEST_F(R2velCmd, ConnectRefusalsAndSteps)
{
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    {
        R2velHandlerBridge tool;
        // A connected bridge answers before it looks at the body, so the serial stays empty.
        tool.local().connected = true;
        EXPECT_EQ(tool.reply("STDREQ_Connect", "S"), "already");
        EXPECT_TRUE(tool.local().requestedSerial.empty());
        EXPECT_TRUE(sink.contains("DBT direct connect is through(already connected)"));
    }
    {
        R2velHandlerBridge tool;
        // With neither a server nor the tool's own address known there is no host to connect to.
        // The refusal comes before any state is changed.
        tool.local().peerAddress = tvnsock::Address();
        EXPECT_EQ(tool.reply("STDREQ_Connect", "S"), "ng");
        EXPECT_TRUE(tool.local().requestedSerial.empty());
        EXPECT_FALSE(tool.local().reconnectRequested);
        EXPECT_TRUE(sink.contains("DBT direct connect failed(DBT address unknown)"));
    }
    struct Step {
        std::int8_t before;
        std::int8_t after;
        bool reconnect;
    };
    // Each row is the step before, the step after, and whether a reconnect is requested. 99 and 2
    // both go back to 1, but 2 does so without a reconnect; 0 and 1 stay and do request one. The
    // reply is "ok" in each case, so only the state shows the difference.
    for (const Step step : {Step{99, 1, true}, Step{2, 1, false}, Step{0, 0, true}, Step{1, 1, true}}) {
        SCOPED_TRACE(static_cast<int>(step.before));
        R2velHandlerBridge tool;
        tool.local().connectStep = step.before;
        EXPECT_EQ(tool.reply("STDREQ_Connect", "S"), "ok");
        EXPECT_EQ(tool.local().connectStep.load(), step.after);
        EXPECT_EQ(tool.local().reconnectRequested, step.reconnect);
    }
    // A known server keeps its address; the host is its text.
    R2velHandlerBridge tool;
    tvnsock::Address server = tvnsock::Address::ipv4Loopback();
    server.address[3] = 7;
    tool.local().serverAddress = server;
    EXPECT_EQ(tool.reply("STDREQ_Connect", "S"), "ok");
    EXPECT_EQ(tool.local().requestedHost, "127.0.0.7");
}

TEST_F(R2velCmd, ConnectPointsTheHandshakeAtTheOverrides)
{
    // Shortens the bridge's waits to a tenth so that the handshake fits the timeouts below. The
    // scale is global and is set back at the end of the test.
    dravel::fw::debug::setR2velWaitScale(0.1);
    dravel::test::R2velFakeServer server;
    ASSERT_TRUE(server.ok());
    auto logSocket = tvnsock::Socket::create(0);
    // Port 0 lets the system pick a free port, which getLocalAddress() then reads back. The socket
    // stays open so that nothing else takes the port during the test.
    ASSERT_EQ(logSocket->bind(tvnsock::Address::ipv4Loopback(), 0), 0);
    tvnsock::Address own;
    std::uint16_t logPort = 0;
    logSocket->getLocalAddress(own, logPort);
    // The handshake advances inside update(), so the test has to play the frame loop. Each round
    // reports 16 ms to the bridge but sleeps 2 ms. The final done() also counts a success that
    // came with the last round.
    const auto updateUntil = [](R2velHandlerBridge& tool, const std::function<bool()>& done,
                                std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            tool.bridge().update(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    {
        // Nothing answers on the bridge's own candidate.
        R2velHandlerBridge tool;
        // With port 9 as the one candidate, a finished handshake proves that the port from the
        // body was used.
        tool.local().serverPorts = {9};
        const std::string body =
            withNul("XYZ", "recvport=" + std::to_string(server.commandPort()) + ",logport=" + std::to_string(logPort));
        EXPECT_EQ(tool.reply("STDREQ_Connect", body), "ok");
        EXPECT_TRUE(updateUntil(tool, [&] { return tool.local().handshakeDone.load(); }));
        EXPECT_EQ(tool.local().commandPort.load(), server.commandPort());
        EXPECT_EQ(tool.local().logPort.load(), logPort) << "the log port given, not the command port + 1";
        const std::vector<dravel::test::R2velWirePacket> packets = server.packets();
        // front() on an empty vector is undefined, so the test stops here if nothing arrived.
        ASSERT_FALSE(packets.empty());
        // The length of 4 brings the NUL into the comparison: the id must end right after "XYZ".
        EXPECT_EQ(packets.front().tag.substr(0, 4), std::string("XYZ\0", 4)) << "the serial is the device id";
    }
    {
        // A port that would wrap into another is no override: the handshake
        // stays on the candidates and never reaches the server.
        R2velHandlerBridge tool;
        tool.local().serverPorts = {9};
        // Cut to 16 bits, this would be the server's port again: 40000 becomes 105536, and 105536
        // - 65536 = 40000. A parser that lets the value wrap would reach the server and be caught
        // below.
        const std::string wrapped = std::to_string(65536 + server.commandPort());
        EXPECT_EQ(tool.reply("STDREQ_Connect", withNul("XYZ", "recvport=" + wrapped)), "ok");
        const std::size_t before = server.packets().size();
        // The first flush would go out at once; a few rounds are waited for.
        EXPECT_FALSE(updateUntil(
            tool, [&] { return tool.local().handshakeDone.load(); }, std::chrono::milliseconds(500)));
        EXPECT_EQ(server.packets().size(), before);
    }
    dravel::fw::debug::setR2velWaitScale(1.0);
}

// A text of `size` bytes that parses as the engine section with one key.
std::string configText(std::size_t size, const std::string& value)
{
    // The '#' turns the padding into a comment, so any length parses. With a three-letter value
    // the text is 31 bytes up to and including the '#'. A size of 30 therefore drops just the '#',
    // while one below 29 would cut off the closing brace.
    std::string text = "dravel {\n    probe_key: " + value + "\n}\n#";
    text.resize(size, 'x');
    return text;
}

TEST_F(R2velCmd, SendCfgLongMessage)
{
    // The old value is loaded first, so that reading "new" later proves a reload and not a first
    // load.
    dir_.write("data/dravel.config", configText(40, "old"));
    ASSERT_TRUE(DravelConfig::load());
    const std::string content = configText(3000, "new");

    // Three parts as the tool frames them: the first two ask for the next.
    R2velHandlerBridge tool;
    dravel::fw::debug::LongMessage sender;
    sender.assign("STDREQ_SendCfg", reinterpret_cast<const std::uint8_t*>(content.data()),
                  static_cast<std::int32_t>(content.size()), nullptr);
    std::vector<std::string> replies;
    for (std::int32_t index = 0; index < 3; ++index) {
        // The sender is told which part to build; buildPart() returns its bytes and sets `size`.
        sender.partIndex = index;
        std::int32_t size = 0;
        const std::uint8_t* part = sender.buildPart(size);
        ASSERT_EQ(sender.partCount(), 3);
        // The size is passed along because a part is binary and may hold zero bytes.
        replies.push_back(tool.reply("STDREQ_SendCfg", std::string(reinterpret_cast<const char*>(part), size)));
    }
    const std::string next(dravel::fw::debug::kNextPartRequest);
    // Only the last part completes the message and runs the write, so "ok" comes once, at the end.
    EXPECT_EQ(replies, (std::vector<std::string>{next, next, "ok"}));
    EXPECT_EQ(fileText(), content);
    EXPECT_EQ(DravelConfig::getString("probe_key", ""), "new") << "reloaded at once";
    // The mask leaves the permission bits alone; what remains must be read, write and execute for
    // the owner and nothing for others.
    EXPECT_EQ(std::filesystem::status(path_).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
    EXPECT_TRUE(sink_.contains("dravel.config received from DBT success (path=" + path_ + ")"));

    // A body with a NUL: only the bytes before it.
    EXPECT_EQ(tool.reply("STDREQ_SendCfg", withNul(configText(30, "cut"), "tail")), "ok");
    EXPECT_EQ(fileText(), configText(30, "cut"));
}

TEST_F(R2velCmd, SendCfgFailedWriteKeepsTheOldFile)
{
    const std::string old = configText(50, "old");
    dir_.write("data/dravel.config", old);
    ASSERT_TRUE(DravelConfig::load());
    // Fails the write step and lets the others pass. The old file must survive, which it could not
    // if the new text were written straight over it.
    dravel::fw::db::DurableFile::setStepHook([](dravel::fw::db::DurableFile::Step step) {
        return step == dravel::fw::db::DurableFile::Step::kWrite ? -5 : 0;
    });
    R2velHandlerBridge tool;
    EXPECT_EQ(tool.reply("STDREQ_SendCfg", configText(50, "new")), "ng");
    EXPECT_EQ(fileText(), old);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
    EXPECT_EQ(DravelConfig::getString("probe_key", ""), "old") << "not reloaded";
    EXPECT_TRUE(sink_.contains("dravel.config received from DBT failed (path=" + path_ + ")"));

    // A parent that cannot be made: a file stands where the folder would be.
    dravel::fw::db::DurableFile::setStepHook({});
    // The hook is cleared first, so this "ng" comes from making the folder and not from the
    // simulated write error. "plain" is a regular file, so "plain/sub" cannot exist.
    const std::string blocked = dir_.write("plain", "x") + "/sub/dravel.config";
    DravelConfig::getInstance().setPath(blocked);
    EXPECT_EQ(tool.reply("STDREQ_SendCfg", "a"), "ng");
    EXPECT_TRUE(sink_.contains("dravel.config received from DBT failed (path=" + blocked + ") * create dir failed"));
}

TEST_F(R2velCmd, GetCfgSendsTheFileOnTheNextFrame)
{
    R2velHandlerBridge tool;
    EXPECT_EQ(tool.reply("STDREQ_GetCfg"), "ng");
    EXPECT_TRUE(sink_.contains("dravel.config get from DBT failed (path=" + path_ + ") * file not exist"));
    // An empty file is refused like a missing one, but with a message of its own.
    dir_.write("data/dravel.config", "");
    EXPECT_EQ(tool.reply("STDREQ_GetCfg"), "ng");
    EXPECT_TRUE(sink_.contains("dravel.config received from DBT failed (path=" + path_ + ") * file is empty"));
    EXPECT_FALSE(tool.takeLongMessage("STDCMD_GetCfg")) << "nothing is sent";

    const std::string content = configText(2500, "got");
    dir_.write("data/dravel.config", content);
    EXPECT_EQ(tool.reply("STDREQ_GetCfg", "ignored"), "ok");
    // "ok" means just that the request was noted. The content leaves with a later frame, which
    // takeLongMessage() provides.
    EXPECT_TRUE(tool.local().direct.pendingList.empty()) << "the handler itself sends nothing";
    EXPECT_FALSE(sink_.contains("dravel.config get from DBT complete"));
    // The second argument is the tool's answer to the finished transfer. It comes back in the
    // "complete" line, which is why that line must be absent before this call.
    EXPECT_EQ(tool.takeLongMessage("STDCMD_GetCfg", "thanks"), content);
    EXPECT_TRUE(sink_.contains("dravel.config get from DBT success (path=" + path_ + ")"));
    EXPECT_TRUE(sink_.contains("dravel.config get from DBT complete (thanks)"));
}

TEST_F(R2velCmd, GetCfgUnreadableSaysNg)
{
    // Creating a folder inside it makes the configuration path itself a folder: it exists, so the
    // missing-file check passes, but it cannot be read as a file.
    std::filesystem::create_directories(path_ + "/inside");
    R2velHandlerBridge tool;
    EXPECT_EQ(tool.reply("STDREQ_GetCfg"), "ng");
    EXPECT_TRUE(sink_.contains("dravel.config get from DBT failed (path=" + path_ + ") * file not readable"));
    EXPECT_FALSE(tool.takeLongMessage("STDCMD_GetCfg"));
}

TEST_F(R2velCmd, DelCfgFailureSaysNg)
{
    // A folder that holds something cannot be unlinked.
    std::filesystem::create_directories(path_ + "/inside");
    // Loaded from text, not from the path, so that there is a value in memory which a wrong reload
    // would lose.
    DravelConfig::load("dravel {\n    probe_key: kept\n}\n");
    R2velHandlerBridge tool;
    EXPECT_EQ(tool.reply("STDREQ_DelCfg"), "ng");
    EXPECT_TRUE(sink_.contains("dravel.config deleted from DBT failed (path=" + path_ + ")"));
    EXPECT_FALSE(sink_.contains("deleted from DBT success"));
    EXPECT_EQ(DravelConfig::getString("probe_key", ""), "kept") << "not reloaded";
    // The folder has to go before a file can be written under the same name.
    std::filesystem::remove_all(path_);

    dir_.write("data/dravel.config", configText(40, "gone"));
    ASSERT_TRUE(DravelConfig::reload());
    EXPECT_EQ(tool.reply("STDREQ_DelCfg"), "ok");
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_EQ(DravelConfig::getString("probe_key", "default"), "default") << "back to the defaults";
    EXPECT_TRUE(sink_.contains("dravel.config deleted from DBT success (path=" + path_ + ")"));
    // With the file gone, deleting again is "already" and not the "ng" of a failed unlink.
    EXPECT_EQ(tool.reply("STDREQ_DelCfg"), "already");
    EXPECT_TRUE(sink_.contains("dravel.config deleted from DBT already (path=" + path_ + ")"));
}

TEST_F(R2velCmd, RebootAndShutdownRequestTheExit)
{
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    R2velHandlerBridge tool;
    EXPECT_EQ(tool.reply("STDREQ_Reboot"), "ok") << "also without a log port";
    // 1 stands for a reboot, -1 for a shutdown and 0 for no request. Taking the request clears it,
    // so the second call gives 0.
    EXPECT_EQ(tool.bridge().takeExitRequest(), 1);
    EXPECT_EQ(tool.bridge().takeExitRequest(), 0);

    // With the relayed path's log port known, the two lines go there.
    dravel::test::R2velFakeServer server;
    ASSERT_TRUE(server.ok());
    auto& local = tool.local();
    // The state a handshake would leave is set by hand: an open socket, the server's address and
    // its log port.
    local.socket = tvnsock::Socket::create(0);
    ASSERT_EQ(local.socket->bind(tvnsock::Address::ipv4Loopback(), 0), 0);
    local.serverAddress = tvnsock::Address::ipv4Loopback();
    local.logPort = server.logPort();
    EXPECT_EQ(tool.reply("STDREQ_Reboot"), "ok");
    EXPECT_EQ(tool.reply("STDREQ_Shutdown"), "ok");
    // Reboot set 1 and Shutdown then replaced it with -1, since nothing took the request in
    // between. The log lines are not replaced; both arrive.
    EXPECT_EQ(tool.bridge().takeExitRequest(), -1) << "the later request of a frame holds";
    EXPECT_TRUE(server.waitUntil([&server] { return server.logLines().size() >= 2; }, std::chrono::seconds(3)));
    // The numbers start at 0000 although a reboot was requested before: without a log port that
    // one sent no line and used no number.
    EXPECT_EQ(server.logLines(), (std::vector<std::string>{"[0000] Reboot from DBT", "[0001] Shutdown from DBT"}));
    EXPECT_FALSE(sink.contains("from DBT")) << "the tool's log port only, not the player's log";
    // A pending or taken exit does not stop the bridge from answering other commands.
    EXPECT_EQ(tool.reply("CHGDBG_TScale", "2.0"), "ok");
}

} // namespace
