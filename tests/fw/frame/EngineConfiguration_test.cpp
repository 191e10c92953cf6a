/*
 * Checks how the root frame turns its build marker and the dravel.config file into settings. Each
 * test goes through one helper, which writes both files to a temporary directory, builds a frame
 * over them and has it read its configuration. The marker's environment decides the defaults, the
 * keys then override them, and a release marker leaves the file unread. The loaded configuration,
 * the debug flags and the log threshold belong to the process rather than the frame, so the tests
 * reset them between cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/frame/BuildMarker.h"
#include "dravel/fw/frame/BuildMarkerConstants.h"
#include "TestRootFrame.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "orlet/OlLogger.h"

namespace dravel {
namespace {

using fw::frame::MainFrameLocal;

// A root frame over a marker of one environment and a given dravel.config.
class EngineConfiguration : public ::testing::Test {
protected:
    // Drops a configuration that an earlier test may have left loaded.
    void SetUp() override { fw::util::DravelConfig::unload(); }
    void TearDown() override
    {
        // The frame is destroyed explicitly here; as a fixture member it would otherwise outlive
        // the media bridge released next.
        frame_.reset();
        fw::media::MediaManager::release();
        // A dev configuration switches assertions to throwing; later tests
        // must not inherit it.
        fw::setDebugMode(false);
        fw::setDispDebugString(false);
    }

    // Builds a fresh frame for one marker and one set of keys and lets it read them. The returned
    // reference is valid only until the next call or TearDown, since both destroy the frame.
    MainFrameLocal& read(std::string_view marker, std::string_view keys)
    {
        const auto digest = fw::frame::computeBuildMarker(fw::frame::BuildMarkerConstants::kProjects.front(), marker);
        // The digest is raw bytes and may contain zeros, so the string is built with an explicit
        // length.
        dir_.write("inf.dat", std::string(reinterpret_cast<const char*>(digest.data()), digest.size()));
        // The keys go inside the dravel block as they are, so callers end each line with a newline
        // to keep the closing brace on its own line.
        dir_.write("data/dravel.config", "dravel {\n" + std::string(keys) + "}\n");
        frame_.reset(); // one root frame at a time, as in the process
        frame_ = test::makeRootFrame(dir_.file(""), dir_.file(""));
        // Start-up makes the media bridge (and the sound library) just before.
        fw::media::MediaManager::create(dir_.file(""));
        // A value other than 0 is planted so that the tests can see the read set the boot state to
        // 0.
        frame_->bootState_ = 7;
        frame_->readEngineConfiguration();
        return *frame_;
    }

    test::TempDir dir_;
    test::RootFramePtr frame_;
};

TEST_F(EngineConfiguration, ReleaseBuildReleasesTheFileUnread)
{
    // A configuration is already loaded before the frame exists, so finding none afterwards shows
    // that the release path drops it as well as ignoring the file.
    fw::util::DravelConfig::load("dravel {\n debug_mode: true\n}\n");
    // Every key here asks for something other than the release value, so a single key that got
    // through would fail a check below.
    MainFrameLocal& frame = read("rel",
                                 "server_env: qa\ndisp_debug_string: true\ndebug_mode: true\nmousepad: false\n"
                                 "debug_speed_rate: 3\n");
    EXPECT_FALSE(fw::util::DravelConfig::getInstance().isLoaded());
    EXPECT_EQ(frame.serverenv_, "rel");
    EXPECT_FALSE(frame.dispDebugString_);
    EXPECT_FALSE(frame.debugMode_);
    EXPECT_FALSE(frame.debugLogPrintf_);
    EXPECT_TRUE(frame.mousepad_);
    EXPECT_FLOAT_EQ(frame.speedRate_, 1.0f);
    EXPECT_FALSE(fw::isDebugMode());
    EXPECT_EQ(frame.bootState_, 0);
}

TEST_F(EngineConfiguration, DefaultsComeFromTheMarkerNotTheFile)
{
    struct Case {
        const char* marker;
        bool dev;
    };
    // The key changes serverenv_ but not the defaults: with marker dev and server_env rel, the
    // frame reports rel and still has its debug options on.
    for (const Case c : {Case{"dev", true}, Case{"stg", false}, Case{"qa", false}}) {
        SCOPED_TRACE(c.marker);
        // SetUp runs once per test, not per case, so the previous case's configuration has to be
        // unloaded here.
        fw::util::DravelConfig::unload();
        MainFrameLocal& frame = read(c.marker, "server_env: rel\n");
        EXPECT_EQ(frame.serverenv_, "rel");
        EXPECT_EQ(frame.dispDebugString_, c.dev);
        EXPECT_EQ(frame.dispDebugMenu_, c.dev);
        EXPECT_EQ(frame.debugMode_, c.dev);
        EXPECT_EQ(fw::isDebugMode(), c.dev);
        EXPECT_EQ(fw::isDispDebugString(), c.dev);
        EXPECT_TRUE(frame.debugLogPrintf_);
        EXPECT_TRUE(frame.networkingMark_);
        EXPECT_TRUE(frame.accessingMark_);
        EXPECT_FALSE(frame.enablePatch_);
        EXPECT_TRUE(frame.enableDatabasePackMonitor_);
        EXPECT_EQ(frame.bootState_, 0);
        // The flag is shared by the process, so the dev case must not leave it on for the next
        // marker.
        fw::setDebugMode(false);
    }
}

TEST_F(EngineConfiguration, KeysOverrideTheirDefaults)
{
    // The stg marker has the debug options off by default, so the keys that switch them on are
    // visible. The switches are also spelled in several ways: true, yes, on and false, off, no, 0.
    MainFrameLocal& frame = read("stg",
                                 "disp_debug_string: true\ndisp_debug_menu: yes\ndebug_log_printf: off\n"
                                 "networking_mark: false\naccessing_mark: 0\nenable_patch: on\n"
                                 "enable_database_pack_monitor: no\ndisp_debug_mode: 258\ndebug_heap_info_mode: 3\n"
                                 "debug_speed_rate: 2.5\nserver_env_ex: plan\npatch_platform: air\n"
                                 "debug_projectname: com.example.other\ndebug_sound_log: true\ngui_texture_low: true\n"
                                 "save_storage_reliable: true\n");
    EXPECT_TRUE(frame.dispDebugString_);
    EXPECT_TRUE(frame.dispDebugMenu_);
    EXPECT_FALSE(frame.debugLogPrintf_);
    EXPECT_FALSE(frame.networkingMark_);
    EXPECT_FALSE(frame.accessingMark_);
    EXPECT_TRUE(frame.enablePatch_);
    EXPECT_FALSE(frame.enableDatabasePackMonitor_);
    // 258 is 256 + 2, so the low 8 bits hold 2.
    EXPECT_EQ(frame.dispDebugMode_, 2); // kept in 8 bits
    // The stored 2 is not zero, yet it does not count as the debug display mode being on.
    EXPECT_FALSE(fw::isDispDebugMode());
    EXPECT_EQ(frame.debugHeapInfoMode_, 3);
    EXPECT_FLOAT_EQ(frame.speedRate_, 2.5f);
    EXPECT_EQ(frame.serverenv_, "stg");
    EXPECT_EQ(frame.serverenvex_, "plan");
    EXPECT_EQ(frame.patchPlatform_, "air");
    EXPECT_EQ(frame.projectname_, "com.example.other");
    EXPECT_TRUE(frame.guiTextureLow_);
    EXPECT_TRUE(frame.saveStorageReliable_);
    // This setting lands in the sound library's manager, not in the frame, so that manager has to
    // exist before the configuration is read.
    EXPECT_TRUE(tvn::sound::SoundManager::getInstance()->debugLog());
}

TEST_F(EngineConfiguration, EmptyTextValuesAndNonPositiveRatesKeepTheCurrentValue)
{
    // Zero, a negative number and text that is no number are all ignored, leaving the rate at 1.
    for (const char* rate : {"0", "-2", "abc"}) {
        SCOPED_TRACE(rate);
        fw::util::DravelConfig::unload();
        // The first two keys are present but have no value: the environment stays the marker's stg
        // and the platform stays win.
        MainFrameLocal& frame =
            read("stg", std::string("server_env:\npatch_platform:\ndebug_speed_rate: ") + rate + "\n");
        EXPECT_EQ(frame.serverenv_, "stg");
        EXPECT_EQ(frame.patchPlatform_, "win");
        EXPECT_FLOAT_EQ(frame.speedRate_, 1.0f);
    }
}

TEST_F(EngineConfiguration, SpeedRatesHeldToTheLargest)
{
    // 1e300 reads as the largest float.
    for (const char* rate : {"16.5", "1e300"}) {
        SCOPED_TRACE(rate);
        fw::util::DravelConfig::unload();
        MainFrameLocal& frame = read("stg", std::string("debug_speed_rate: ") + rate + "\n");
        // A rate that is too large is cut to the limit, unlike a rate of zero or less, which is
        // ignored.
        EXPECT_FLOAT_EQ(frame.speedRate_, fw::util::DravelConfig::kMaxSpeedRate);
    }
}

TEST_F(EngineConfiguration, MousepadOffForcesAutoswitchOff)
{
    struct Case {
        const char* keys;
        bool mousepad;
        bool autoswitch;
    };
    // The dependency runs one way: without the mousepad even an explicit autoswitch of true is
    // overruled, while autoswitch off leaves the mousepad on. With no keys both are on.
    const Case cases[] = {
        {"mousepad: false\nautoswitch_mousepad: true\n", false, false},
        {"mousepad: false\n", false, false},
        {"autoswitch_mousepad: false\n", true, false},
        {"", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        fw::util::DravelConfig::unload();
        MainFrameLocal& frame = read("stg", c.keys);
        EXPECT_EQ(frame.mousepad_, c.mousepad);
        EXPECT_EQ(frame.autoswitchMousepad_, c.autoswitch);
    }
}

TEST_F(EngineConfiguration, LogLevelThreshold)
{
    const test::ScopedLogThreshold restore(123);
    // Numbers such as 350 are taken as they are and names are mapped, as warn is to 300. Names are
    // matched in lower case, so Warn is not 300 but ends at 100, as does the negative number.
    const std::pair<const char*, int> cases[] = {
        {"350", 350}, {"warn", 300}, {"critical", 800}, {"verbose", 100}, {"-5", 100}, {"Warn", 100},
    };
    for (const auto& [text, threshold] : cases) {
        SCOPED_TRACE(text);
        fw::util::DravelConfig::unload();
        // 123 is not the expected result of any case, so a matching threshold must have been set
        // by the read.
        orlet::OlLogger::setThreshold(123);
        read("stg", std::string("log_level_threshold: ") + text + "\n");
        EXPECT_EQ(orlet::OlLogger::getThreshold(), threshold);
    }
    fw::util::DravelConfig::unload();
    orlet::OlLogger::setThreshold(123);
    read("stg", "");
    EXPECT_EQ(orlet::OlLogger::getThreshold(), 123) << "a missing key keeps the threshold";
}

} // namespace
} // namespace dravel
