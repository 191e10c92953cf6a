// The developer keys of the application section: the main frame's start-up
// read (fields, progress switches, start-up log), the main frame's logger and
// the keys read at every use.
#include "game/app/frame/DebugConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/loader/LoaderEnvironment.h"

namespace mirel::app::frame {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;
using Lines = std::vector<std::string>;

// Each case writes developer keys as text, loads them as the application section, runs the main
// frame's start-up read and then the progress keys, and compares the result with a table. Results
// show up in three places: the frame's own fields, the two game-data roots and the captured log.
// The section name, the loaded configuration and the root pointers are shared by the whole
// process, so the fixture sets them up before a case and clears them afterwards. The last two
// cases skip the start-up read and call the logger and the live key readers directly.
constexpr std::uint64_t kAllWeapons = std::numeric_limits<std::uint64_t>::max();
// Ends at the colon, before the line number, so moving code inside the logging source does not
// break the comparison.
constexpr const char* kLogPrefix = "[zym][info][MainFrame_debugConfig.cpp:";

// The application section "zym2" holding `keys` for one case, with fresh
// game-data roots; everything is put back at the end.
class DebugConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        common_.reset();
        // The progress keys write through these instance pointers, so both roots must be installed
        // before the first read.
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        // Must equal the section name that configure() writes, otherwise the keys are not found.
        DravelConfig::setAppSectionName("zym2");
    }
    void TearDown() override
    {
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
        // The roots are members of the fixture and die with it, so the global pointers must not
        // outlive them.
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }
    // Unloading first means a key left out of `keys` is truly absent and reads as its default.
    // Each key line needs its own newline, because the closing brace is appended directly after
    // the text.
    static void configure(const std::string& keys)
    {
        DravelConfig::unload();
        // A failed assertion leaves only this function; the caller goes on with its own steps.
        ASSERT_TRUE(DravelConfig::load("zym2 {\n" + keys + "}\n"));
    }
    // The start-up read of `keys` on a fresh main frame.
    void loadInto(MainFrame& frame, const std::string& keys)
    {
        configure(keys);
        // Cleared after the load, so later log checks see only lines written by the read itself.
        sink_.clear();
        frame.loadDebugConfig();
        applyDebugProgressKeys();
    }
    // The captured "print loaded debug config" lines, from their key on.
    Lines loggedKeys() const
    {
        Lines out;
        for (const std::string& text : sink_.texts()) {
            const std::size_t at = text.find("print loaded debug config ");
            if (at != std::string::npos) {
                // 26 is the length of the searched text including its trailing space, which leaves
                // for example "launch_jump_route: 2".
                std::string line = text.substr(at + 26);
                if (!line.empty() && line.back() == '\n') {
                    line.pop_back();
                }
                out.push_back(line);
            }
        }
        return out;
    }

    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    // Holds the log threshold at info for the whole case; a test that needs another level nests
    // its own threshold, which ends before this one.
    dravel::test::ScopedLogThreshold infoLog_{orlet::OlLogLevel::Info};
    dravel::test::CapturingSink sink_;
};

TEST_F(DebugConfig, LaunchNeedsDayOrIndex)
{
    // A jump needs the switch on, a route, and a day or an index. If one is missing, all four
    // numbers stay -1, even those that were given: day 3 with index 1 but no route yields nothing.
    // Route 0 and index 0 are real values, so -1 alone marks an absent one.
    const struct {
        const char* keys;
        bool jump;
        std::int32_t route, day, index, line;
    } cases[] = {
        {"debug_launch_jump: true\nlaunch_jump_route: 2\n", false, -1, -1, -1, -1},
        {"debug_launch_jump: true\nlaunch_jump_route: 2\nlaunch_jump_day: 3\n", true, 2, 3, -1, -1},
        {"debug_launch_jump: true\nlaunch_jump_route: 0\nlaunch_jump_index: 0\nlaunch_jump_line: 9\n", true, 0, -1, 0,
         9},
        {"debug_launch_jump: true\nlaunch_jump_day: 3\nlaunch_jump_index: 1\n", false, -1, -1, -1, -1},
        {"debug_launch_jump: off\nlaunch_jump_route: 2\nlaunch_jump_day: 3\n", false, -1, -1, -1, -1},
        {"debug_launch_jump: true\nlaunch_jump_route: 1\nlaunch_jump_day: 2\nlaunch_jump_index: 4\n"
         "launch_jump_line: 7\n",
         true, 1, 2, 4, 7},
    };
    // One frame serves all rows, so a refused row after an accepted one also shows that the
    // earlier numbers are cleared.
    MainFrame frame(1280, 720);
    for (const auto& c : cases) {
        loadInto(frame, c.keys);
        EXPECT_EQ(frame.launchJump(), c.jump) << c.keys;
        EXPECT_EQ(frame.launchRoute(), c.route) << c.keys;
        EXPECT_EQ(frame.launchDay(), c.day) << c.keys;
        EXPECT_EQ(frame.launchIndex(), c.index) << c.keys;
        EXPECT_EQ(frame.launchLine(), c.line) << c.keys;
    }
}

TEST_F(DebugConfig, DivideEightKeepsOne)
{
    // The value is a power of two: 3 gives 1 << 3 = 8, and 7 gives the largest divisor, 128.
    // Values outside 0 to 7 fall back to 1 with a warning, while an absent key (nullptr) gives 1
    // silently.
    const struct {
        const char* value;
        std::int32_t divisor;
        bool warned;
    } cases[] = {
        {nullptr, 1, false}, {"0", 1, false}, {"1", 2, false}, {"3", 8, false},
        {"7", 128, false},   {"8", 1, true},  {"31", 1, true}, {"-1", 1, true},
    };
    for (const auto& c : cases) {
        // The loader's setting outlives the frame, so it is reset to keep one row's divisor out of
        // the next.
        loader::environment::setResolutionDivide(0);
        MainFrame frame(1280, 720);
        const std::string value = c.value != nullptr ? c.value : "";
        loadInto(frame, c.value != nullptr ? "resolution_divide: " + value + "\n" : "");
        EXPECT_EQ(frame.resolutionDivisor_, c.divisor) << value;
        EXPECT_EQ(sink_.contains("[zym][warn][MainFrame_debugConfig.cpp:"), c.warned) << value;
        EXPECT_EQ(sink_.contains("resolution_divide " + value + " ignored"), c.warned) << value;
        // The loader's threads and the text layer read the divisor the frame
        // published.
        EXPECT_EQ(loader::environment::resolutionDivisor(), c.divisor) << value;
    }
    // The setter applies the same upper limit when called directly, without the frame's check in
    // front of it.
    loader::environment::setResolutionDivide(8);
    EXPECT_EQ(loader::environment::resolutionDivisor(), 1) << "setting 8";
    // TearDown does not touch this setting, so it is put back here.
    loader::environment::setResolutionDivide(0);
}

TEST_F(DebugConfig, TimeScaleAndDefaults)
{
    // Zero, negative, infinite and unreadable rates all become 1, whereas a finite rate that is
    // too large is lowered to 16. The doubling switch is separate: with a rate of -1 it still
    // turns on, and the rate itself stays 1.
    const struct {
        const char* keys;
        float rate;
        bool doubled;
    } cases[] = {
        {"", 1.0f, false},
        {"debug_speed_rate: 0.5\n", 0.5f, false},
        {"debug_speed_rate: -1\ndebug_high_speed: yes\n", 1.0f, true},
        {"debug_speed_rate: inf\n", 1.0f, false},
        {"debug_speed_rate: 0\ndebug_high_speed: off\n", 1.0f, false},
        {"debug_speed_rate: abc\n", 1.0f, false},
        // Held to the largest rate: 1e300 reads as the largest float.
        {"debug_speed_rate: 16\n", 16.0f, false},
        {"debug_speed_rate: 16.5\n", 16.0f, false},
        {"debug_speed_rate: 1e300\n", 16.0f, false},
    };
    MainFrame frame(1280, 720);
    for (const auto& c : cases) {
        loadInto(frame, c.keys);
        EXPECT_FLOAT_EQ(frame.speedRate(), c.rate) << c.keys;
        EXPECT_EQ(frame.doubleSpeed(), c.doubled) << c.keys;
    }

    // A second read starts from the defaults, and the debug top stays off.
    loadInto(frame,
             "debug_speed_rate: 3\ndebug_high_speed: true\ndebug_launch_jump: true\n"
             "launch_jump_route: 1\nlaunch_jump_day: 1\n");
    // Makes sure the frame really holds non-default values; otherwise the checks after the second
    // read would prove nothing.
    ASSERT_TRUE(frame.launchJump());
    // The configuration stays loaded, but without a section name none of its keys can be found.
    DravelConfig::setAppSectionName("");
    sink_.clear();
    frame.loadDebugConfig();
    EXPECT_FLOAT_EQ(frame.speedRate(), 1.0f);
    EXPECT_FALSE(frame.doubleSpeed());
    EXPECT_FALSE(frame.launchJump());
    EXPECT_EQ(frame.launchRoute(), -1);
    EXPECT_FALSE(frame.debugTopEnabled());
    EXPECT_EQ(frame.resolutionDivisor_, 1);
    EXPECT_TRUE(loggedKeys().empty()) << "no application section, no lines";
}

TEST_F(DebugConfig, WeaponLockAndOpenStatus)
{
    // Weapon n is bit n - 1: locking 3 clears bit 2 (mask 4) and sets every other bit. Only 1 to
    // 17 lock a weapon; 0 and 18 still set the whole mask but clear nothing. An absent or empty
    // key leaves the stored mask alone.
    const struct {
        const char* keys;
        std::uint64_t mask;
    } cases[] = {
        {"", 0x5},
        {"debug_lock_weapon: 3\n", kAllWeapons & ~std::uint64_t{4}},
        {"debug_lock_weapon: 1\n", kAllWeapons & ~std::uint64_t{1}},
        {"debug_lock_weapon: 17\n", kAllWeapons & ~(std::uint64_t{1} << 16)},
        {"debug_lock_weapon: 0\n", kAllWeapons},
        {"debug_lock_weapon: 18\n", kAllWeapons},
        {"debug_lock_weapon: \n", 0x5},
    };
    MainFrame frame(1280, 720);
    for (const auto& c : cases) {
        // Written before every read, so a row that expects 0x5 shows the mask was left untouched
        // and not merely rebuilt.
        product_.system.weaponlist = 0x5;
        loadInto(frame, c.keys);
        EXPECT_EQ(product_.system.weaponlist, c.mask) << c.keys;
    }

    // Baseline for the checks below: none of the weapon rows may have opened the routes or set the
    // byte.
    EXPECT_FALSE(common_.system.isAllRoutesClear());
    EXPECT_EQ(common_.frameValue10, 0);
    loadInto(frame, "debug_open_status_full: on\n");
    EXPECT_TRUE(common_.system.isAllRoutesClear());
    EXPECT_TRUE(product_.system.prologueflag);
    EXPECT_EQ(product_.system.brummelstamp, kAllWeapons);
    EXPECT_EQ(common_.frameValue10, 1) << "the debug-jump allowance byte";
}

TEST_F(DebugConfig, ProgressKeysTakeOnlyZeroOrOne)
{
    MainFrame frame(1280, 720);
    // The roots are not reset between the reads of this test, so each read starts from the flags
    // the previous one left.
    loadInto(frame, "set_clear_kestle: 1\nset_clear_pelora_normal: 1\nset_saw_prologue: 1\n");
    EXPECT_TRUE(common_.system.isGameClear(0));
    EXPECT_TRUE(common_.system.isGameClear(4)) << "pelora normal is route 4";
    EXPECT_FALSE(common_.system.isGameClear(3));
    EXPECT_TRUE(product_.system.prologueflag);
    EXPECT_FALSE(product_.system.lastepflag);

    // The value 2 is tried on flags that are already set, so it would show if it cleared them.
    loadInto(frame,
             "set_clear_kestle: 2\nset_clear_pelora_true: 1\nset_clear_yunn_true: 1\nset_saw_prologue: 2\n"
             "set_saw_lastepisode: 1\n");
    EXPECT_TRUE(common_.system.isGameClear(0)) << "2 changes nothing";
    EXPECT_TRUE(common_.system.isGameClear(3)) << "pelora true is route 3";
    EXPECT_TRUE(common_.system.isGameClear(2));
    EXPECT_FALSE(common_.system.isGameClear(1));
    EXPECT_TRUE(product_.system.prologueflag);
    EXPECT_TRUE(product_.system.lastepflag);

    loadInto(frame, "set_clear_kestle: 0\nset_clear_yunn_good: -1\nset_saw_lastepisode: 0\nset_saw_prologue:\n");
    EXPECT_FALSE(common_.system.isGameClear(0)) << "0 unmarks";
    EXPECT_FALSE(product_.system.lastepflag);
    EXPECT_TRUE(product_.system.prologueflag) << "an empty value is absent";

    // Without the game-data roots the keys change nothing and nothing breaks.
    gamedata::zym::GameDataRoot::setInstance(nullptr);
    gamedata::cmn::GameDataRoot::setInstance(nullptr);
    loadInto(frame, "set_clear_kestle: 1\nset_saw_prologue: 0\ndebug_open_status_full: on\ndebug_lock_weapon: 3\n");
    // The key asked for 0, and the detached root still holds true, so nothing was written to it.
    EXPECT_TRUE(product_.system.prologueflag);
}

TEST_F(DebugConfig, StartUpLogListsPresentKeysInOrder)
{
    MainFrame frame(1280, 720);
    // Written out of order, with an empty value and a key outside the list.
    loadInto(frame,
             "debug_speed_rate: 0.5\nset_clear_pelora_true: 1\nlaunch_jump_route: 2\n"
             "debug_launch_jump: false\naspect_fix: 16:10\ndebug_menu_start:\ndebug_cursor_visibled: on\n"
             "debug_open_status_full: no\nstory_debug: true\ndebug_flag_yunn: x\nreset_savedata: 1\n");
    // The order comes from the logger's own list, not from the text. Values are printed as their
    // key's type: "no" becomes false, 1 becomes true for a switch, "x" becomes 0 for a number, and
    // a rate gets six decimals. The empty key and the one outside the list are left out.
    const Lines expected = {
        "debug_open_status_full: false", "debug_launch_jump: false",   "launch_jump_route: 2",
        "reset_savedata: true",          "debug_flag_yunn: 0",         "aspect_fix: 16:10",
        "debug_cursor_visibled: true",   "debug_speed_rate: 0.500000", "set_clear_pelora_true: 1",
    };
    EXPECT_EQ(loggedKeys(), expected);
    for (const std::string& text : sink_.texts()) {
        if (text.find("print loaded debug config") != std::string::npos) {
            // Searching backwards from position 0 can match only at the start, so this is a
            // "begins with" test.
            EXPECT_EQ(text.rfind(kLogPrefix, 0), 0U) << text;
        }
    }
    // The cursor key is only logged.
    EXPECT_FALSE(frame.launchJump());
    EXPECT_FLOAT_EQ(frame.speedRate(), 0.5f);

    const dravel::test::ScopedLogThreshold warnOnly(orlet::OlLogLevel::Warn);
    sink_.clear();
    // The same keys are still loaded, so only the raised threshold can explain the missing lines.
    printLoadedDebugConfig();
    EXPECT_TRUE(loggedKeys().empty()) << "dropped above info";
}

TEST_F(DebugConfig, MainFrameLoggerLevels)
{
    // With the threshold at debug, a dropped line is due to its level number and not to the
    // filter.
    const dravel::test::ScopedLogThreshold everything(orlet::OlLogLevel::Debug);
    const struct {
        std::int32_t level;
        const char* name;
        bool passed;
    } cases[] = {
        {100, "debug", true}, {200, "info", true}, {300, "warn", true}, {400, "error", true},
        {800, "???", true},   {250, "???", false}, {500, "???", false}, {0, "???", false},
    };
    for (const auto& c : cases) {
        sink_.clear();
        // The percent sign sits in the argument, so the text would be damaged if the finished
        // message were used as a format again.
        logMainFrame(c.level, 42, "value %s", "100%");
        const auto entries = sink_.entries();
        // Must stop the test on a mismatch, because entries[0] is read next.
        ASSERT_EQ(entries.size(), c.passed ? 1U : 0U) << c.level;
        if (c.passed) {
            EXPECT_EQ(static_cast<std::int32_t>(entries[0].level), c.level);
            EXPECT_EQ(
                entries[0].text.rfind(std::string("[zym][") + c.name + "][MainFrame_debugConfig.cpp:42]value 100%", 0),
                0U)
                << entries[0].text;
        }
    }
    const dravel::test::ScopedLogThreshold errorsOnly(orlet::OlLogLevel::Error);
    sink_.clear();
    logMainFrame(300, 1, "below the threshold");
    EXPECT_TRUE(sink_.entries().empty());
}

// Keys read at every use: a reloaded configuration applies at the next read.
TEST_F(DebugConfig, LiveKeysAreReadAtEveryUse)
{
    EXPECT_TRUE(debug::textFadeinDebug()) << "before any configuration";
    // An optional keeps "not configured" apart from "configured as off", which is checked below.
    EXPECT_FALSE(debug::dispKsName().has_value());
    configure(
        "text_fadein_debug: false\ndebug_open_gallery_music: yes\ndisp_ks_name: off\ndebug_flag_pelora: 12\n"
        "sound_play_log: on\ntext_al_fadein_debug:\n");
    EXPECT_FALSE(debug::textFadeinDebug());
    EXPECT_TRUE(debug::textAlFadeinDebug()) << "an empty value keeps the default";
    EXPECT_TRUE(debug::debugOpenGalleryMusic());
    EXPECT_FALSE(debug::debugOpenGalleryMovie());
    ASSERT_TRUE(debug::dispKsName().has_value());
    EXPECT_FALSE(*debug::dispKsName());
    EXPECT_EQ(debug::debugFlagPelora(), 12);
    EXPECT_TRUE(debug::soundPlayLog(false));

    // This load replaces the whole section, so the keys set before are absent again and return to
    // their defaults.
    configure("debug_open_gallery_music: no\n");
    EXPECT_FALSE(debug::debugOpenGalleryMusic());
    EXPECT_TRUE(debug::textFadeinDebug());
    EXPECT_FALSE(debug::dispKsName().has_value());
    EXPECT_EQ(debug::debugFlagPelora(), 0);
    EXPECT_FALSE(debug::soundPlayLog(false)) << "scene objects: off without the key";
    // The argument is the answer used when the key is absent; a key that is present overrides it,
    // as the `on` above did for false.
    EXPECT_TRUE(debug::soundPlayLog(true)) << "the runtime's sounds: on without the key";
}

} // namespace
} // namespace mirel::app::frame
