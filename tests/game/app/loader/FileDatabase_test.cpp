// The fileinfo text, the name key and the seven pack slots with their
// layouts and overlap pass.
#include "game/app/loader/FileDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "LoaderTestData.h"

namespace {

using mirel::app::loader::FileDatabase;
using mirel::app::loader::FileEntryMap;
using mirel::app::loader::nameKey;
using mirel::app::loader::parseFileInfo;
using mirel::app::loader::test::GameData;
using mirel::app::loader::test::PackedFile;

TEST(FileDatabase, ExampleLineFillsEveryField)
{
    FileEntryMap entries;
    // The hash cell is read as hexadecimal and the scale as fixed point, 0.5 * 4096 = 2048. The
    // pack number is not in the text: it is the 3 passed in.
    parseFileInfo("bg001::webp::unit01::512::300::1a2b::x::0.5::1::0::tail\n", 3, entries);
    ASSERT_EQ(entries.size(), 1u);
    const auto& e = entries.at(nameKey("bg001"));
    EXPECT_EQ(e.name, "bg001");
    EXPECT_EQ(e.ext, "webp");
    EXPECT_EQ(e.downloadUnit, "unit01");
    EXPECT_EQ(e.offset, 512);
    EXPECT_EQ(e.size, 300);
    EXPECT_EQ(e.contentHash, 0x1a2bu);
    EXPECT_EQ(e.scale4096, 2048);
    EXPECT_TRUE(e.imageFlagA);
    EXPECT_TRUE(e.imageFlagB);
    EXPECT_EQ(e.pack, 3);
}

TEST(FileDatabase, LineRules)
{
    struct Case {
        const char* what;
        std::string text;
        const char* name;
        bool present;
        const char* ext;
        std::uint32_t hash;
        std::int16_t scale;
    };
    // An extension counts only when another separator follows it, hence the empty one in the first
    // case. In the hash case the digits f, F, z, 0, 1, 2, 3, 4 give 0xff001234: z counts as 0 and
    // the ninth digit is dropped. 0.3333 * 4096 is 1365.2, cut to 1365. The prefix "a::x::" is 6
    // bytes, so 1018 more make 1024, line feed not counted. Where the name must be absent, the
    // last three values are not compared.
    const Case cases[] = {
        {"no cell after the extension", "a::webp\n", "a", true, "", 0, 4096},
        {"last line without a line feed", "a::webp::u::0::1::\nb::png::u::0::1::", "b", false, "", 0, 4096},
        {"first line of a name wins, in any case", "a::png::u::0::1::\nA::webp::u::0::1::\n", "a", true, "png", 0,
         4096},
        {"hash of eight digits, others count as 0", "a::x::u::0::1::fFz012345::\n", "a", true, "x", 0xff001234u, 4096},
        {"scale truncated after x 4096", "a::x::u::0::1::0::::0.3333::\n", "a", true, "x", 0, 1365},
        {"zero scale reads as unscaled", "a::x::u::0::1::0::::0::\n", "a", true, "x", 0, 4096},
        {"negative scale reads as unscaled", "a::x::u::0::1::0::::-0.5::\n", "a", true, "x", 0, 4096},
        {"line of 1024 bytes is skipped", "a::x::" + std::string(1018, 'u') + "\n", "a", false, "", 0, 0},
        {"line of 1023 bytes is read", "a::x::" + std::string(1017, 'u') + "\n", "a", true, "x", 0, 4096},
    };
    for (const Case& c : cases) {
        FileEntryMap entries;
        parseFileInfo(c.text, 0, entries);
        const auto found = entries.find(nameKey(c.name));
        // Stops the test on a mismatch, because the checks below dereference the iterator.
        ASSERT_EQ(found != entries.end(), c.present) << c.what;
        if (c.present) {
            EXPECT_EQ(found->second.ext, c.ext) << c.what;
            EXPECT_EQ(found->second.contentHash, c.hash) << c.what;
            EXPECT_EQ(found->second.scale4096, c.scale) << c.what;
        }
    }
}

TEST(FileDatabase, NameKeyIsFnv1aOfLowerCase)
{
    // The empty name leaves the 64-bit FNV-1a offset basis untouched. Fixed values pin the
    // algorithm itself, which comparing two keys with each other could not do.
    EXPECT_EQ(nameKey(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(nameKey("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(nameKey("BG001"), nameKey("bg001"));
    // Only ASCII letters fold: the bytes of other scripts stay as they are.
    EXPECT_NE(nameKey("雲"), nameKey("a"));
    EXPECT_EQ(nameKey("雲A"), nameKey("雲a"));
}

TEST(FileDatabase, MarkerChoosesRouteLayout)
{
    GameData data;
    // The kestle pack is the marker: with it present, ex_pack moves to slot 1 and slot 0 is left
    // for the patch pack. Without it, ex_pack takes slot 0, as the next test shows.
    data.writePack("kestle", {{"k", "txt", "kk"}});
    data.writePack("save_thumb", {{"t", "png", "tt"}});
    data.writePack("ex_pack", {{"e", "txt", "ee"}});
    FileDatabase database;
    database.build(data.packFolder());
    EXPECT_NE(database.lookup(2, "k"), nullptr);
    EXPECT_EQ(database.pack(2).datPath, data.packFolder() + "kestle.dat");
    EXPECT_NE(database.lookup(6, "t"), nullptr);
    EXPECT_NE(database.lookup(1, "e"), nullptr) << "ex_pack is slot 1 in the route layout";
    EXPECT_EQ(database.pack(0).datPath, "") << "no patch pack";
}

TEST(FileDatabase, TypeLayoutWithoutMarker)
{
    GameData data;
    data.writePack("ex_pack", {{"e", "txt", "ee"}});
    data.writePack("etc", {{"x", "txt", "xx"}});
    data.writePack("pelora", {{"p", "txt", "pp"}});
    FileDatabase database;
    database.build(data.packFolder());
    EXPECT_NE(database.lookup(0, "e"), nullptr);
    EXPECT_NE(database.lookup(4, "x"), nullptr);
    // The pelora pack was written too, but without the marker it fills neither slot 5 nor slot 6.
    EXPECT_EQ(database.pack(5).datPath, "");
    EXPECT_EQ(database.pack(5).entries.size(), 0u);
    EXPECT_EQ(database.pack(6).entries.size(), 0u);
}

TEST(FileDatabase, MissingDataFileLeavesSlotEmpty)
{
    GameData data;
    data.writePack("img", {{"a", "png", "aa"}});
    // The pack's index stays on disk, so this shows that an index alone is not enough: neither its
    // entries nor its path may be taken over.
    std::filesystem::remove(data.packFolder() + "img.dat");
    FileDatabase database;
    database.build(data.packFolder());
    EXPECT_EQ(database.lookup(1, "a"), nullptr);
    EXPECT_EQ(database.pack(1).datPath, "");
}

TEST(FileDatabase, OverlapRemovesIdenticalCopiesFromEarlierSlots)
{
    GameData data;
    // An empty pack is enough to select the route layout, which puts patch in slot 0, yunn in slot
    // 4 and save_thumb in slot 6.
    data.writePack("kestle", {});
    data.writePack("patch", {{"same", "png", "1", "1", "abc"},
                             {"changed", "png", "1", "1", "abc"},
                             {"nohash", "png", "1", "1", "0"},
                             {"thumb", "png", "1", "1", "def"}});
    data.writePack(
        "yunn",
        {{"same", "png", "2", "1", "abc"}, {"changed", "png", "2", "1", "999"}, {"nohash", "png", "2", "1", "0"}});
    data.writePack("save_thumb", {{"thumb", "png", "3", "1", "def"}});
    FileDatabase database;
    database.build(data.packFolder());
    // Both copies of "same" carry hash abc, so slot 0 loses its copy and slot 4 answers. "changed"
    // differs, abc against 999, so both stay and the lowest slot wins. Two hashes of 0 do not
    // count as identical, so "nohash" stays in slot 0 as well.
    EXPECT_EQ(database.lookup(0, "same"), nullptr);
    EXPECT_EQ(database.resolve("same", "png")->pack, 4);
    EXPECT_EQ(database.resolve("changed", "png")->pack, 0);
    EXPECT_EQ(database.resolve("nohash", "png")->pack, 0);
    EXPECT_EQ(database.resolve("thumb", "png")->pack, 0) << "slot 6 takes no part in the pass";
}

TEST(FileDatabase, ResolveTakesLowestSlotWithExactExtension)
{
    GameData data;
    data.writePack("ex_pack", {{"bg001", "png", "p"}});
    data.writePack("img", {{"bg001", "webp", "w"}});
    data.writePack("fg", {{"bg001", "webp", "w2"}});
    FileDatabase database;
    database.build(data.packFolder());
    // Slot 0 also has bg001, but as png, so the search must go on to slot 1 and stop before the
    // second webp in fg. The name ignores case; the extension does not.
    ASSERT_NE(database.resolve("BG001", "webp"), nullptr);
    EXPECT_EQ(database.resolve("BG001", "webp")->pack, 1);
    EXPECT_EQ(database.resolve("bg001", "png")->pack, 0);
    EXPECT_EQ(database.resolve("bg001", "WEBP"), nullptr);

    // Clearing drops the entries but keeps the data file paths.
    database.clear();
    EXPECT_EQ(database.resolve("bg001", "png"), nullptr);
    EXPECT_EQ(database.pack(0).datPath, data.packFolder() + "ex_pack.dat");
}

} // namespace
