/*
 * Checks how a configuration document is found, loaded, read and let go. The value tests load the
 * text below directly and ask for it as truth values, numbers and strings, where a missing or
 * empty value gives the caller's fallback but an unreadable one does not. The path tests go
 * through the file system: an explicit path wins over the data directory, and a failed load leaves
 * no document. Since the data directory is shared by the whole process, those tests use a fixture
 * that clears it.
 */
#include "dravel/fw/config/ConfigFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "dravel/fw/util/EnginePaths.h"
#include "purchase/MemoryPool.h"

namespace {

using dravel::fw::util::ConfigFile;
namespace EnginePaths = dravel::fw::util::EnginePaths;

// The keys describe their values: mixed case for the truth words, numbers with trailing letters,
// and one key with nothing after the colon.
constexpr char kValues[] =
    "values {\n"
    "    on_mixed: On\n"
    "    yes_upper: YES\n"
    "    true_title: True\n"
    "    off_mixed: Off\n"
    "    no_title: No\n"
    "    false_upper: FALSE\n"
    "    two: 2\n"
    "    zero: 0\n"
    "    word: maybe\n"
    "    number_then_letters: 12abc\n"
    "    letters: abc\n"
    "    signed: -7\n"
    "    real: 2.5e1x\n"
    "    empty:\n"
    "}\n";

// Case does not matter for the words, and a number is true unless it is zero. An unknown word such
// as "maybe" is false and does not give the fallback.
TEST(ConfigFile, TruthValues)
{
    ConfigFile config("values.config");
    ASSERT_TRUE(config.load(kValues));
    struct Case {
        const char* key;
        bool fallback;
        bool expected;
    };
    // The fallback is the opposite of the answer wherever a value is present,
    // so a value that wrongly falls back shows.
    const Case cases[] = {
        {"on_mixed", false, true},  {"yes_upper", false, true}, {"true_title", false, true},
        {"off_mixed", true, false}, {"no_title", true, false},  {"false_upper", true, false},
        {"two", false, true},       {"zero", true, false},      {"word", true, false},
        {"missing", true, true},    {"empty", true, true},      {"missing", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config.getBool("values", c.key, c.fallback), c.expected) << c.key;
    }
}

TEST(ConfigFile, NumbersReadLikeFormattedInput)
{
    ConfigFile config("values.config");
    ASSERT_TRUE(config.load(kValues));
    struct Case {
        const char* section;
        const char* key;
        std::int32_t expected;
    };
    // Reading stops at the first character that cannot belong to the number, so "12abc" gives 12.
    // An unknown or empty section or key name counts as a missing value and gives 99.
    const Case cases[] = {
        {"values", "number_then_letters", 12},
        {"values", "letters", 0}, // present but no number: 0, not the fallback
        {"values", "signed", -7},
        {"values", "missing", 99},
        {"values", "empty", 99},
        {"nosuch", "two", 99},
        {"", "two", 99},
        {"values", "", 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config.getInt(c.section, c.key, 99), c.expected) << c.section << "/" << c.key;
    }
    // "2.5e1x" reads as 2.5 times 10, which is 25; the trailing x is left over.
    EXPECT_FLOAT_EQ(config.getFloat("values", "real", 1.0f), 25.0f);
    EXPECT_FLOAT_EQ(config.getFloat("values", "letters", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(config.getFloat("values", "missing", 1.5f), 1.5f);
}

TEST(ConfigFile, TextsAndRawValues)
{
    ConfigFile config("values.config");
    // Lookups are allowed before any load and find nothing.
    EXPECT_EQ(config.findValue("values", "two"), nullptr);
    EXPECT_EQ(config.getString("values", "two", "none"), "none");

    ASSERT_TRUE(config.load(kValues));
    EXPECT_EQ(config.getString("values", "word", "none"), "maybe");
    EXPECT_EQ(config.getString("values", "empty", "none"), "none");
    // The raw value is the text as written, not a number.
    EXPECT_STREQ(config.findValue("values", "two"), "2");
    // A key without a value gives null, not an empty text, so callers cannot tell it from an
    // absent key.
    EXPECT_EQ(config.findValue("values", "empty"), nullptr);
    EXPECT_EQ(config.findValue("", "two"), nullptr);

    EXPECT_TRUE(config.release());
    // The first release had a document to give back; the second finds none and says so. Lookups
    // then give their fallback, as before a load.
    EXPECT_FALSE(config.release());
    EXPECT_EQ(config.getInt("values", "two", 5), 5);
}

class ConfigFilePaths : public ::testing::Test {
protected:
    // Runs even when a test stops at a failed ASSERT, so no directory set here reaches a later
    // test.
    void TearDown() override { EnginePaths::clearDataDirectory(); }
};

TEST_F(ConfigFilePaths, ExplicitPathThenTheDataPathOfTheDataDirectory)
{
    ConfigFile config("dravel.config");
    EnginePaths::setDataDirectory("/opt/game");
    EXPECT_EQ(config.resolvePath(), "/opt/game/data/dravel.config");
    // A trailing slash is not doubled in the result. The path is worked out at each call, so the
    // new directory counts at once for the same object.
    EnginePaths::setDataDirectory("/srv/other/");
    EXPECT_EQ(config.resolvePath(), "/srv/other/data/dravel.config");

    config.setPath("/etc/explicit.config");
    EXPECT_EQ(config.resolvePath(), "/etc/explicit.config");
}

TEST_F(ConfigFilePaths, LoadsTheResolvedFileAndReleasesTheOldDocument)
{
    dravel::test::TempDir dir;
    dir.write("data/game.config", "s {\n    k: first\n}\n");
    EnginePaths::setDataDirectory(dir.path().string());

    // Taken before the ConfigFile exists and compared after its scope has closed, so a document
    // that was not returned would leave fewer free bytes.
    const std::size_t freeBefore = purchase::MemoryPool::instance().stats().freePayloadBytes;
    {
        ConfigFile config("game.config");
        ASSERT_TRUE(config.load());
        EXPECT_EQ(config.getString("s", "k", ""), "first");

        dir.write("data/game.config", "s {\n    k: second\n}\n");
        // Loading again without a release replaces the first document, which has to go back to the
        // pool by itself.
        ASSERT_TRUE(config.load());
        EXPECT_EQ(config.getString("s", "k", ""), "second");
    }
    // Every document went back to the library pool.
    EXPECT_EQ(purchase::MemoryPool::instance().stats().freePayloadBytes, freeBefore);
}

TEST_F(ConfigFilePaths, MissingFileOrDirectoryLeavesNoDocument)
{
    dravel::test::TempDir dir;
    // A directory's size on ext4 is the largest 64-bit value.
    std::filesystem::create_directory(dir.path() / "folder.config");
    for (const char* name : {"absent.config", "folder.config"}) {
        ConfigFile config(name);
        config.setPath(dir.file(name));
        EXPECT_FALSE(config.load()) << name;
        EXPECT_FALSE(config.isLoaded()) << name;
        // The fallback is true, the opposite of what a present but unknown word would give.
        EXPECT_TRUE(config.getBool("s", "k", true)) << name;
    }
}

TEST_F(ConfigFilePaths, EmptyFileIsAValidFileWithoutSections)
{
    dravel::test::TempDir dir;
    ConfigFile config("empty.config");
    config.setPath(dir.write("empty.config", ""));
    // An empty file loads successfully, unlike an absent one, although lookups give the fallback
    // in both cases.
    EXPECT_TRUE(config.load());
    EXPECT_TRUE(config.isLoaded());
    EXPECT_EQ(config.getInt("s", "k", 7), 7);
}

} // namespace
