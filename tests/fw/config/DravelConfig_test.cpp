/*
 * Checks the process-wide configuration holder, which reads one file with a section for the engine
 * and one for the application. Engine lookups work as soon as the file is loaded, while
 * application lookups give their fallbacks until a section has been named. Because the holder
 * outlives each test, the fixture puts a fresh file in place before a test and unloads it
 * afterwards. The tests load the file themselves, as they also cover what happens on a second
 * load, a reload and an unload.
 */
#include "dravel/fw/config/DravelConfig.h"

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "TempDir.h"
#include "dravel/fw/util/EnginePaths.h"

namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;
namespace EnginePaths = dravel::fw::util::EnginePaths;

// Serves the engine fixture as <data directory>/data/dravel.config and leaves
// the process-wide holder as it found it: unloaded, no application section.
class DravelConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_.write("data/dravel.config", dravel::test::readFixture("config/engine/dravel.config"));
        EnginePaths::setDataDirectory(dir_.path().string());
    }
    // Without the unload the next test's load() would keep this test's document and never read its
    // own file.
    void TearDown() override
    {
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
        EnginePaths::setDataDirectory("");
    }

    // Lives as long as the fixture object, so the file is there for the whole test and its
    // TearDown().
    dravel::test::TempDir dir_;
};

// Does without the fixture, so no file is put in place; merely asking for the holder must not load
// anything.
TEST(DravelConfigStart, HolderIsEmptyBeforeAnyLoad)
{
    EXPECT_EQ(DravelConfig::getInstance().name(), "dravel.config");
    EXPECT_FALSE(DravelConfig::getInstance().isLoaded());
    EXPECT_EQ(DravelConfig::kEngineSection, "dravel");
    EXPECT_TRUE(DravelConfig::getAppSectionName().empty());
    EXPECT_FALSE(DravelConfig::hasValue("server_env"));
    EXPECT_TRUE(DravelConfig::isValueEmpty("server_env"));
}

TEST_F(DravelConfigTest, EngineSectionLookups)
{
    ASSERT_TRUE(DravelConfig::load());
    // The file's "dev" differs from the fallback, so a lookup that found nothing would show.
    EXPECT_EQ(DravelConfig::getString("server_env", "rel"), "dev");
    EXPECT_TRUE(DravelConfig::getBool("debug_mode", false));
    EXPECT_TRUE(DravelConfig::hasValue("log_level_threshold"));
    // Present with an empty value counts as missing.
    EXPECT_FALSE(DravelConfig::hasValue("disp_debug_string"));
    EXPECT_TRUE(DravelConfig::isValueEmpty("disp_debug_string"));
    // The value is empty, so the answer is the fallback, true, and not a false read from an empty
    // text.
    EXPECT_TRUE(DravelConfig::getBool("disp_debug_string", true));
    // Keys of the application section are not in the engine section.
    EXPECT_FALSE(DravelConfig::hasValue("developer_support"));
}

TEST_F(DravelConfigTest, ApplicationSectionOnlyOnceNamed)
{
    ASSERT_TRUE(DravelConfig::load());
    // The file does contain this key, but without a section name there is nowhere to look, so the
    // answers are the fallbacks.
    EXPECT_FALSE(DravelConfig::hasAppValue("resolution_divide"));
    EXPECT_EQ(DravelConfig::getAppInt("resolution_divide", -1), -1);
    EXPECT_EQ(DravelConfig::getAppRawValue("developer_support"), nullptr);

    // Naming the section after the load is enough; the document is not read again.
    DravelConfig::setAppSectionName("mirel");
    EXPECT_TRUE(DravelConfig::hasAppValue("resolution_divide"));
    EXPECT_EQ(DravelConfig::getAppInt("resolution_divide", -1), 2);
    EXPECT_FLOAT_EQ(DravelConfig::getAppFloat("frame_rate", 0.0f), 59.94f);
    EXPECT_TRUE(DravelConfig::getAppBool("developer_support", false));
    EXPECT_FALSE(DravelConfig::getAppBool("use_stored_debug_log", true));
    // The raw form keeps the file's word, which getAppBool() reads as true.
    EXPECT_STREQ(DravelConfig::getAppRawValue("developer_support"), "yes");
}

TEST_F(DravelConfigTest, LoadsOnceAndReloadReadsTheFileAgain)
{
    ASSERT_TRUE(DravelConfig::load());
    dir_.write("data/dravel.config", "dravel {\n    server_env: stg\n}\n");

    // Succeeds without looking at the changed file, so the value is still "dev".
    EXPECT_TRUE(DravelConfig::load());
    EXPECT_EQ(DravelConfig::getString("server_env", ""), "dev");

    EXPECT_TRUE(DravelConfig::reload());
    EXPECT_EQ(DravelConfig::getString("server_env", ""), "stg");
    // A reload replaces the whole document and merges nothing: a key that only the old file had is
    // gone.
    EXPECT_FALSE(DravelConfig::hasValue("debug_mode"));
}

TEST_F(DravelConfigTest, UnloadLeavesEveryDefault)
{
    ASSERT_TRUE(DravelConfig::load());
    EXPECT_TRUE(DravelConfig::unload());
    // False means that there was nothing left to unload.
    EXPECT_FALSE(DravelConfig::unload());
    EXPECT_EQ(DravelConfig::getString("server_env", "rel"), "rel");

    // A reload of a file that has gone leaves nothing loaded.
    std::filesystem::remove(dir_.file("data/dravel.config"));
    // Reload reports the failed read, and lookups keep giving their fallbacks.
    EXPECT_FALSE(DravelConfig::reload());
    EXPECT_FALSE(DravelConfig::hasValue("server_env"));
}

} // namespace
