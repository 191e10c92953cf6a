// The standby sub-frame over a scripted host: the offline and online roads
// through its steps, the ".uid" file, discovery errors and retries, the
// sign-in time-out, the low-specification dialog and the debug bridge's
// connection.
#include "fw/frame/standby/SubFrameStandby.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "FileBytes.h"
#include "TempDir.h"
#include "dravel/fw/config/DravelConfig.h"
#include "R2velFakeTool.h"
#include "dravel/fw/debug/R2velManager.h"
#include "dravel/fw/menu/MenuApi.h"
#include "fw/r2vel/R2velManager_local.h"
#include "fw/frame/standby/StandbyHost.h"
#include "fw/frame/standby/StandbyUserId.h"
#include "purchase/Entry.h"

namespace dravel::fw::frame::standby {
namespace {

namespace DravelConfig = util::DravelConfig;

// Plays the application for the standby frame: the frame asks it for levels, sign-in state and
// discovery answers, and a test sets the fields below, before or between updates, to choose the
// road taken. Calls with an effect leave a trace, as a counter, the last id set or a list in call
// order, for the checks after the run. The frame is given a pointer to the host, so a field
// changed between two updates counts from the next one. The defaults describe an offline machine
// with nothing to wait for, which ends in a single update.
class ScriptedStandbyHost final : public StandbyHost {
public:
    // A run must leave this name as the configuration's section name; OfflineSkipsDiscovery
    // compares the two.
    const char* applicationName() override { return "zym2"; }
    std::string dataDirectory() const override { return directory; }
    tvn::gui::GuiManager* systemGuiManager() override { return nullptr; }
    int cpuLevel() const override { return cpu; }
    int memoryLevel() const override { return memory; }
    bool isHeadless() const override { return headless; }
    bool isOfflineApplication() const override { return offline; }
    bool debugLogPrintf() const override { return false; }
    bool requestStoreSignIn() override
    {
        ++signInRequests;
        return store;
    }
    bool isStoreSignInPending() const override { return signInPending; }
    void setUserId(std::uint64_t id) override { user = id; }
    std::uint64_t userId() const override { return user; }
    void setOnlineUserId(std::uint64_t id) override { onlineUser = id; }
    void setupConductor(responder::ResponderCommon&) override { ++conductorSetups; }
    // Each call uses up one scripted answer. With {{-5, ""}, {1, "777"}} the first call returns
    // -5, the second returns 1 and fills in "777", and further calls return 0, which the frame
    // takes as still pending. The code is recorded before the empty check, so pending calls are
    // counted as well.
    int queryConductor(const char* code, std::string& answer) override
    {
        queryCodes.emplace_back(code);
        if (answers.empty()) {
            return 0;
        }
        // Must stay a copy: pop_front() destroys the element, and a reference would dangle when
        // `text` is read below.
        auto [status, text] = answers.front();
        answers.pop_front();
        // On an error or a pending status the caller's string stays as it was, so a test cannot
        // pass on text that came with a failure.
        if (status > 0) {
            answer = text;
        }
        return status;
    }
    void closeConductor() override { ++conductorCloses; }
    void handConductorToVersionChecker() override { ++handBacks; }
    void startServerClientLibrary() override { ++libraryStarts; }
    void setClearColour(const Colour& colour) override { clearColours.push_back(colour); }

    std::string directory;
    int cpu = 0;
    int memory = 0;
    bool headless = false;
    // Tests of discovery have to clear this, otherwise no query is made and the scripted answers
    // stay unused.
    bool offline = true;
    bool store = false;
    bool signInPending = false;
    int signInRequests = 0;
    std::uint64_t user = 0;
    // Kept apart from `user` so that a test can tell whether both setters were called with the
    // same id.
    std::uint64_t onlineUser = 0;
    int conductorSetups = 0;
    int conductorCloses = 0;
    int handBacks = 0;
    int libraryStarts = 0;
    // Status and answer of each query; pending once used up.
    std::deque<std::pair<int, std::string>> answers;
    std::vector<std::string> queryCodes;
    std::vector<Colour> clearColours;
};

// Holds one frame over one host, plus the process-wide state the frame reads: the bridge singleton
// and the configuration. Tests that need several runs build their own host and frame on the stack
// and share just that global state.
class Standby : public ::testing::Test {
protected:
    // Runs after `frame_` was built, so the directory and the bridge are in place by
    // onInitialize() but not yet in the frame's constructor.
    void SetUp() override
    {
        host_.directory = dir_.path().string();
        // The release environment's bridge: no direct path, nothing to wait for.
        debug::R2velManager::createInstance(true);
        DravelConfig::unload();
        ASSERT_TRUE(DravelConfig::load("dravel {\n}\n"));
    }
    // The bridge, the loaded configuration and the section name outlive the fixture object.
    // Without this a later test would start with the section name the frame set here.
    void TearDown() override
    {
        debug::R2velManager::releaseInstance();
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
    }

    // Replaces the whole configuration, so the keys of an earlier call do not add up. Every key in
    // `keys` needs its own newline, or the closing brace would land on the last key's line.
    void useConfig(const std::string& keys)
    {
        DravelConfig::unload();
        ASSERT_TRUE(DravelConfig::load("dravel {\n" + keys + "}\n"));
    }

    // Initialises, then updates until the update ends (at most `frames`);
    // the number of updates it took, 0 when it did not end.
    int runUntilDone(int frames = 50, float dt = 0.1f)
    {
        // Zero means "call again", here as in onUpdate() and onTerminate(). This loop has no frame
        // limit, unlike the one below.
        while (frame_.onInitialize() == 0) {
        }
        for (int i = 1; i <= frames; ++i) {
            // Any non-zero result counts as the end, a negative one too; a test that cares about
            // the value calls onUpdate() itself and expects 1.
            if (frame_.onUpdate(dt) != 0) {
                return i;
            }
        }
        return 0;
    }

    void terminate()
    {
        while (frame_.onTerminate() == 0) {
        }
    }

    // The step numbers the log showed, in order.
    static std::vector<int> loggedSteps(const test::CapturingSink& sink)
    {
        std::vector<int> steps;
        for (const std::string& text : sink.texts()) {
            // rfind() with position 0 can match at the start of the text alone, so this is a
            // prefix test that does not search the rest of the line.
            if (text.rfind("standby step ", 0) == 0) {
                // 13 is the length of the prefix with its trailing space. stoi() stops at the
                // first character that is no digit, so text after the number does no harm.
                steps.push_back(std::stoi(text.substr(13)));
            }
        }
        return steps;
    }

    test::TempDir dir_;
    ScriptedStandbyHost host_;
    SubFrameStandby frame_{&host_};
};

// Every step that does not wait runs within the same update, hence the count of 1 for eight logged
// steps. The checks come after terminate(), so the counters cover the frame's whole life.
TEST_F(Standby, OfflineSkipsDiscovery)
{
    // The steps are read back from log text, so the threshold and the sink must both be in place
    // before the frame starts.
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink sink;
    EXPECT_EQ(runUntilDone(), 1) << "nothing to wait for offline";
    terminate();

    EXPECT_EQ(DravelConfig::getAppSectionName(), "zym2");
    EXPECT_EQ(host_.conductorSetups, 0);
    EXPECT_TRUE(host_.queryCodes.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.file(".uid")));
    EXPECT_EQ(host_.user, 0u);
    EXPECT_EQ(host_.libraryStarts, 1);
    // Process-wide: the first standby of the test process offered it.
    EXPECT_TRUE(std::string_view(purchase::productConfigPath()).ends_with("/root/product.conf"));
    EXPECT_EQ(host_.handBacks, 1) << "discovery goes back to the version checker";
    // Steps 1, 3 and 5 to 8 are absent on this road. Renumbering the frame's steps or rewording
    // their log line breaks this check.
    EXPECT_EQ(loggedSteps(sink), (std::vector<int>{0, 2, 4, 9, 10, 11, 12, 13}));
}

// Fewer than eight bytes count as no id, so discovery runs and the file is written anew. From
// eight bytes on, the first eight are the id, lowest byte first: 8, 7, ... 1 gives
// 0x0102030405060708, and the two 9s behind it are ignored.
TEST_F(Standby, ShortUidFileIsAbsent)
{
    struct Case {
        test::Bytes file;
        bool queried;
        std::uint64_t id; // the id read, when not queried
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7}, true, 0},
        {{}, true, 0},
        {{8, 7, 6, 5, 4, 3, 2, 1}, false, 0x0102030405060708u},
        {{8, 7, 6, 5, 4, 3, 2, 1, 9, 9}, false, 0x0102030405060708u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.size());
        // A new directory for each case, since a queried case leaves a valid ".uid" that would
        // spare the next one its query.
        test::TempDir dir;
        ScriptedStandbyHost host;
        host.directory = dir.path().string();
        host.offline = false;
        // Given to the cases that should not ask as well: a needless query then shows up in the
        // query count.
        host.answers = {{1, "12345"}};
        test::writeBytes(dir.file(".uid"), c.file);
        SubFrameStandby frame(&host);
        while (frame.onInitialize() == 0) {
        }
        int result = 0;
        for (int i = 0; i < 10 && result == 0; ++i) {
            result = frame.onUpdate(0.1f);
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(host.queryCodes.size(), c.queried ? 1u : 0u);
        EXPECT_EQ(host.onlineUser, host.user) << "the online services use the same id";
        if (c.queried) {
            EXPECT_EQ(host.queryCodes.front(), SubFrameStandby::kQueryCode);
            EXPECT_EQ(host.conductorSetups, 1);
            EXPECT_EQ(host.conductorCloses, 1);
            const test::Bytes written = test::readBytes(dir.file(".uid"));
            ASSERT_EQ(written.size(), 8u);
            // The id on disk must equal the one handed to the host, otherwise the next start would
            // come up as a different user.
            EXPECT_EQ(readUserIdFile(dir.file(".uid")), host.user);
            EXPECT_NE(host.user & (std::uint64_t{1} << 62), 0u);
            EXPECT_EQ(host.user & 0xFFFFF, scrambleDiscoveryNumber(12345));
        } else {
            EXPECT_EQ(host.user, c.id);
            EXPECT_EQ(host.conductorSetups, 0);
        }
        while (frame.onTerminate() == 0) {
        }
    }
}

// Traced: -5 shows as -12002 and is answered, -12010 shows unchanged and is answered, 0 is pending
// and opens nothing, and "777 servers" gives the number 777. That makes four queries and two
// dialogs.
TEST_F(Standby, DiscoveryErrorsShowNormalisedAndRetryUntilAnswered)
{
    host_.offline = false;
    host_.answers = {{-5, ""}, {-12010, ""}, {0, ""}, {1, "777 servers"}};
    while (frame_.onInitialize() == 0) {
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> shown;
    int result = 0;
    for (int i = 0; i < 20 && result == 0; ++i) {
        result = frame_.onUpdate(0.1f);
        for (const menu::MenuObject* open : menu::MenuApi::openMenus()) {
            // `decided` is negative until a choice is made. Without that test a dialog that stays
            // open for a frame after its answer would be recorded twice.
            if (open->errorCode != 0 && open->decided < 0) {
                shown.emplace_back(open->errorCode, open->errorNumber);
                menu::MenuApi::decide(open->id, 0);
            }
        }
    }
    EXPECT_EQ(result, 1);
    // Codes outside the server range show as the generic one.
    EXPECT_EQ(shown, (std::vector<std::pair<std::int32_t, std::int32_t>>{{-12002, -12002}, {-12010, -12010}}));
    EXPECT_EQ(host_.queryCodes.size(), 4u);
    EXPECT_EQ(host_.user & 0xFFFFF, scrambleDiscoveryNumber(777));
    // The retries go through the same connection: two errors do not add a second close.
    EXPECT_EQ(host_.conductorCloses, 1);
    terminate();
}

// The same errors as with a screen, but no one can answer a dialog, so the frame must go on
// without a decision. Two failures and one answer take three updates.
TEST_F(Standby, HeadlessClosesTheErrorAtOnceAndAsksAgainNextFrame)
{
    host_.offline = false;
    host_.headless = true;
    host_.answers = {{-1, ""}, {-1, ""}, {1, "5"}};
    // One query a frame: a failing service is not asked again within one update.
    EXPECT_EQ(runUntilDone(), 3);
    EXPECT_EQ(host_.queryCodes.size(), 3u);
    EXPECT_TRUE(menu::MenuApi::openMenus().empty());
    terminate();
}

// The time-out is not fatal: it is logged and the standby still ends. 0.5 has an exact float
// value, so ten frames add up to 5.0 without rounding and the tenth update is a dependable limit.
TEST_F(Standby, StoreSignInIsAwaitedAtMostFiveSeconds)
{
    host_.store = true;
    host_.signInPending = true;
    test::CapturingSink sink;
    // 0.5 s frames: the tenth reaches the limit.
    EXPECT_EQ(runUntilDone(50, 0.5f), 10);
    // The request is made once, not again on each of the ten waiting updates.
    EXPECT_EQ(host_.signInRequests, 1);
    EXPECT_TRUE(sink.contains("the store sign-in did not end within 5 s"));
    terminate();
}

// The pending flag is asked anew on each update. The three frames add up to about 0.3 s, far below
// the limit, so the end comes from the flag and not from the time-out.
TEST_F(Standby, FinishedSignInGoesOnAtOnce)
{
    host_.store = true;
    host_.signInPending = true;
    while (frame_.onInitialize() == 0) {
    }
    EXPECT_EQ(frame_.onUpdate(0.1f), 0);
    EXPECT_EQ(frame_.onUpdate(0.1f), 0);
    host_.signInPending = false;
    EXPECT_EQ(frame_.onUpdate(0.1f), 1);
    terminate();
}

// Either level at kLowSpecLevel opens the dialog: the first half sets the processor's, the second
// the memory's, each with the other at 0.
TEST_F(Standby, LowSpecificationDialogIsAwaitedUnlessHeadless)
{
    host_.cpu = SubFrameStandby::kLowSpecLevel;
    while (frame_.onInitialize() == 0) {
    }
    EXPECT_EQ(frame_.onUpdate(0.1f), 0);
    // The second zero is what shows the waiting; the first update returns zero in the headless
    // case too.
    EXPECT_EQ(frame_.onUpdate(0.1f), 0);
    const std::vector<const menu::MenuObject*> open = menu::MenuApi::openMenus();
    ASSERT_EQ(open.size(), 1u);
    menu::MenuApi::decide(open.front()->id, 0);
    EXPECT_EQ(frame_.onUpdate(0.1f), 1);
    EXPECT_TRUE(menu::MenuApi::openMenus().empty()) << "the answered dialog was asked to close";
    terminate();

    ScriptedStandbyHost headless;
    headless.directory = dir_.path().string();
    headless.memory = SubFrameStandby::kLowSpecLevel;
    headless.headless = true;
    SubFrameStandby frame(&headless);
    while (frame.onInitialize() == 0) {
    }
    EXPECT_EQ(frame.onUpdate(0.1f), 0) << "the dialog opens";
    EXPECT_EQ(frame.onUpdate(0.1f), 1) << "and is not waited for";
    while (frame.onTerminate() == 0) {
    }
}

// Two separate effects are checked: a host name alone makes the frame call connect, while waiting
// for the connection takes the serial as well. A serial without a host does neither.
TEST_F(Standby, BridgeAwaitedOnlyWithHostAndSerial)
{
    struct Case {
        const char* keys;
        bool hostGiven;
        bool waits;
    };
    const Case cases[] = {
        {"r2vel_serial: DEV01\n", false, false},
        {"r2vel_hostname: 127.0.0.1\n", true, false},
        {"r2vel_serial: DEV01\nr2vel_hostname: 127.0.0.1\n", true, true},
    };
    // Process-wide, so it is set back to 1.0 at the end of the test.
    debug::setR2velWaitScale(0.05);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        dravel::test::R2velFakeServer server;
        ASSERT_TRUE(server.ok());
        // Silent from the start, so the bridge cannot connect before the test has seen the frame
        // wait.
        server.setAnswering(false);
        // The fixture's bridge is replaced for each case, so no connection state carries over.
        // `bridge` refers into the new instance and is not to be used after the next release.
        debug::R2velManager::releaseInstance();
        debug::R2velManager::Local& bridge = debug::R2velManager::createInstance(true).local();
        // Has to be set before the frame runs, because the frame's own update starts the
        // connection.
        bridge.serverPorts = {server.commandPort()};
        useConfig(c.keys);
        ScriptedStandbyHost host;
        host.directory = dir_.path().string();
        SubFrameStandby frame(&host);
        while (frame.onInitialize() == 0) {
        }
        EXPECT_EQ(frame.onUpdate(0.1f), c.waits ? 0 : 1);
        EXPECT_EQ(bridge.relayed.recvThread.joinable(), c.hostGiven) << "connect was called with the host";
        if (c.waits) {
            EXPECT_EQ(frame.onUpdate(0.1f), 0) << "no server has answered yet";
            server.setAnswering(true);
            int result = 0;
            // The connection runs on real time and a thread of its own, hence the sleep. The limit
            // of 2000 rounds of 2 ms gives it at least four seconds before the test fails instead
            // of hanging.
            for (int frames = 0; frames < 2000 && result == 0; ++frames) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                debug::R2velManager::getInstance()->update(0.016f);
                result = frame.onUpdate(0.016f);
            }
            EXPECT_EQ(result, 1) << "the standby ends once the bridge is connected";
            EXPECT_EQ(bridge.connectStep.load(), 99);
        }
        while (frame.onTerminate() == 0) {
        }
        // The blue waiting screen only while the tool is awaited, black again after.
        const std::vector<StandbyHost::Colour> expected =
            c.waits ? std::vector<StandbyHost::Colour>{{0.2f, 0.2f, 0.6f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}
                    : std::vector<StandbyHost::Colour>{};
        EXPECT_EQ(host.clearColours, expected);
    }
    // Drops the instance that was pointed at the fake server and leaves a fresh one for TearDown()
    // to release.
    debug::R2velManager::releaseInstance();
    debug::R2velManager::createInstance(true);
    debug::setR2velWaitScale(1.0);
}

} // namespace
} // namespace dravel::fw::frame::standby
