// Name resolution through the loader: roots, the image scale by memory size,
// empty names and the developer override folder.
#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "LoaderTestData.h"
#include "game/app/loader/Loader.h"

namespace {

using mirel::app::loader::imageScaleForMemoryText;
using mirel::app::loader::Loader;
using mirel::app::loader::test::GameData;
namespace env = mirel::app::loader::environment;

// Up to and including 2100 MB images load at half scale, from 2101 MB at full scale. A text
// without the "MB" ending, or with nothing before it, gives full scale, while "abcMB" is treated
// like a small memory.
TEST(Resolve, ImageScaleByMemoryText)
{
    struct Case {
        const char* text;
        float scale;
    };
    const Case cases[] = {
        {"2100MB", 0.5f}, {"512MB", 0.5f}, {"2101MB", 1.0f}, {"16384MB", 1.0f},
        {"2048", 1.0f},   {"MB", 1.0f},    {"", 1.0f},       {"abcMB", 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(imageScaleForMemoryText(c.text), c.scale) << c.text;
    }

    GameData data;
    // Has to follow GameData, whose constructor sets 8192MB, and precede the loader. 2000 is below
    // the limit, so the scale is 0.5.
    env::setPhysicalMemoryText("2000MB");
    EXPECT_EQ(Loader().getImageScale(), 0.5f);
}

TEST(Resolve, RootsFollowTheDataPath)
{
    GameData data;
    Loader loader;
    // dataPath() already ends in "data", and the root adds a second "data" folder below it.
    EXPECT_EQ(loader.getResourceRoot(), data.dataPath() + "/root/data/tolvan/release/root/resident/");
}

TEST(Resolve, EmptyBaseOrExtensionIsAnError)
{
    GameData data;
    data.writePack("img", {{"a", "", "x"}});
    Loader loader;
    loader.buildFileDatabase();
    dravel::test::CapturingSink sink;
    EXPECT_EQ(loader.resolveEntry("", "png"), nullptr);
    EXPECT_TRUE(sink.contains("basename() or extname(png) is empty"));
    EXPECT_TRUE(sink.contains("[zym][error][Loader.cpp:"));
    // An entry without an extension never resolves.
    EXPECT_EQ(loader.resolveResource("a"), nullptr);
    // The entry is in the database, so the null result above comes from the empty extension and
    // not from a missing pack.
    EXPECT_NE(loader.lookupEntry(1, "a"), nullptr);
}

TEST(Resolve, ResourceSplitsAtLastDot)
{
    GameData data;
    data.writePack("img", {{"a.b", "png", "x"}});
    Loader loader;
    loader.buildFileDatabase();
    dravel::test::CapturingSink sink;
    // Splitting at the first dot would give "A" and "B.png" and find nothing. The lookup also
    // ignores case, while the log keeps the spelling of the request.
    ASSERT_NE(loader.resolveResource("A.B.png"), nullptr);
    EXPECT_TRUE(sink.contains("load <A.B> ext <png>"));
}

TEST(Resolve, DebugResourcesOnlyWithDeveloperSupport)
{
    GameData data;
    const std::string top = data.writeData("debug/resource/bg01.png", "top");
    // Two folders deep, to show that the scan descends into subfolders.
    const std::string deep = data.writeData("debug/resource/sub/inner/se01.ogg", "deep");
    {
        // The scan runs while the loader is constructed, so the files and the sink must both exist
        // before it.
        dravel::test::CapturingSink sink;
        Loader loader;
        EXPECT_TRUE(sink.contains("DETECT DEBUG RESOURCE: se01 <ogg>"));
        std::string path;
        ASSERT_TRUE(loader.findDebugResource("BG01.webp", path)) << "the extension is not part of the key";
        EXPECT_EQ(path, top);
        // A name in quotes is found even with parameters after it; only the quoted part is looked
        // up.
        ASSERT_TRUE(loader.findDebugResource("\"se01.ogg\" volume=50", path));
        EXPECT_EQ(path, deep);
        EXPECT_FALSE(loader.findDebugResource("bg02.png", path));
        // A name of 204 characters is simply not found.
        EXPECT_FALSE(loader.findDebugResource((std::string(200, 'x') + ".png").c_str(), path));
        ASSERT_NE(loader.findDebugSound("se01.ogg"), nullptr);
        EXPECT_EQ(*loader.findDebugSound("se01.ogg"), deep);
    }
    // The files are still on disk, so only the switch can make the new loader miss them. GameData
    // turns it on again at the end.
    env::setDeveloperSupport(false);
    Loader loader;
    std::string path;
    EXPECT_FALSE(loader.findDebugResource("bg01.png", path));
    EXPECT_EQ(loader.findDebugSound("se01.ogg"), nullptr);
}

} // namespace
