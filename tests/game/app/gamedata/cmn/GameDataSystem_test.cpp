// The system progress: its keys, the ending bits, the open bits through the
// flag tables (sealed into a copy of the resident folder for each test) and
// its JSON form.
#include "game/app/gamedata/cmn/GameDataSystem.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../../../fw/db/EpkTestSupport.h"
#include "../ResidentDataFolder.h"
#include "CapturingSink.h"
#include "PeakBytesProbe.h"
#include "dravel/epk/autogen/BGM_FLAG.h"
#include "dravel/epk/autogen/PICTURE_FLAG.h"
#include "dravel/epk/autogen/SE_FLAG.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "orlet/OlMemory.h"

namespace game_data_system_test {

using dravel::test::CapturingSink;
using mirel::app::gamedata::ResidentEpk;
using mirel::app::gamedata::cmn::GameDataSystem;
namespace GameNames = mirel::app::gamedata::GameNames;
namespace autogen = dravel::epk::autogen;

// Pictures: a chain 33 -> 40 -> 41 (only one partner level opens), a
// partner named in upper case, a negative number and one past the 1024
// picture bits.
constexpr const char* kPictureRows =
    "0::ev_00::::0::\n"
    "33::ev_a::EV_B::0::\n"
    "40::ev_b::ev_c::0::\n"
    "41::ev_c::::0::\n"
    "-5::ev_negative::::0::\n"
    "1024::ev_far::::0::\n";

// Music: m0 to m127, then rows for labels, partners and numbers out of range.
std::string musicRows()
{
    // The number of rows matters as well as their content: 128 plain rows and 5 special ones make
    // 133, so number 500 lies above the row count although its label is found.
    std::string rows;
    for (int n = 0; n < 128; ++n) {
        rows += std::to_string(n) + "::m" + std::to_string(n) + "::::\n";
    }
    rows += "10::" + std::string(63, 'L') + "::::\n";
    rows += "20::bgm_pair::m21::\n";
    rows += "22::bgm_lost::gone::\n";
    rows += "-3::bgm_negative::::\n";
    rows += "500::bgm_beyond_rows::::\n";
    return rows;
}

// Sound effects: s0 to s1039, so that numbers past the 1024 sound bits are
// still within the table's row count.
std::string soundRows()
{
    // The table has 1041 rows. Number 1030 is therefore within the row count but past the sound
    // bits, while 5000 is above both limits, which lets a test tell the two refusals apart.
    std::string rows;
    for (int n = 0; n < 1040; ++n) {
        rows += std::to_string(n) + "::s" + std::to_string(n) + "::\n";
    }
    rows += "5000::se_beyond_rows::\n";
    return rows;
}

// The three flag tables loaded into an installed ResidentEpk for one test.
class FlagTables {
public:
    // The files have to be written before loadEpk reads them. The instance is installed even when
    // a load failed, so a test must assert loaded() before it relies on the tables.
    FlagTables()
    {
        writeTable("picture_flag", autogen::EpkPictureFlag::kCanonicalHeader, kPictureRows);
        writeTable("bgm_flag", autogen::EpkBgmFlag::kCanonicalHeader, musicRows());
        writeTable("se_flag", autogen::EpkSeFlag::kCanonicalHeader, soundRows());
        auto& packs = resident_.packs();
        loaded_ = resident_.loadEpk("picture_flag", packs.pictureFlag, {}) == ResidentEpk::kLoaded &&
                  resident_.loadEpk("bgm_flag", packs.bgmFlag, {}) == ResidentEpk::kLoaded &&
                  resident_.loadEpk("se_flag", packs.seFlag, {}) == ResidentEpk::kLoaded;
        ResidentEpk::setInstance(&resident_);
    }
    // The destructor body runs before the members are destroyed, so the installed pointer is taken
    // back while resident_ still exists.
    ~FlagTables() { ResidentEpk::setInstance(nullptr); }
    FlagTables(const FlagTables&) = delete;
    FlagTables& operator=(const FlagTables&) = delete;

    bool loaded() const { return loaded_; }

private:
    void writeTable(const char* name, const char* header, const std::string& rows)
    {
        // The sealing name carries the .epk ending while the file itself is written under the bare
        // name, the same one that is passed to loadEpk.
        folder_.write(
            name, dravel::test::sealEpk(std::string(name) + ".epk", dravel::test::epkText(std::string(header) + rows)));
    }

    // Declared before resident_, so the folder exists first and is destroyed last.
    dravel::test::resident::ResidentDataFolder folder_;
    ResidentEpk resident_;
    bool loaded_ = false;
};

// Warn lines of the system progress (GameDataSystem.cpp or its JSON part)
// with exactly this message.
int countWarnings(const CapturingSink& log, const std::string& message)
{
    int count = 0;
    // Takes each text by value because the trailing line break is cut off before the comparison.
    for (std::string text : log.texts()) {
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        // The prefix leaves its bracket open so that different source names starting with
        // GameDataSystem match. The suffix begins with the closing bracket, so the message has to
        // follow it directly and a longer message that merely ends in the same words is not
        // counted.
        const std::string prefix = "[zym][warn][GameDataSystem";
        const std::string suffix = "]" + message;
        count += text.starts_with(prefix) && text.ends_with(suffix) ? 1 : 0;
    }
    return count;
}

// Two records with the same saved text are treated as equal in the tests, which covers the members
// that the JSON form writes.
std::string saved(const GameDataSystem& system)
{
    std::string text;
    system.saveJson(text);
    return text;
}

// Copies the marks into a std::map, which can be compared with a literal and printed on failure.
// The keys arrive as views and are copied into strings of their own.
std::map<std::string, bool> marksOf(const mirel::app::gamedata::cmn::MarkMap& marks)
{
    std::map<std::string, bool> out;
    marks.forEachInOrder([&out](std::string_view key, bool mark) { out.emplace(key, mark); });
    return out;
}

// Builds the inside of a JSON array with the separator that saveJson writes: zeros(3) gives "0, 0,
// 0", and zeros(0) gives an empty text.
std::string zeros(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += i == 0 ? "0" : ", 0";
    }
    return text;
}

TEST(SystemProgress, ReadAndChosenKeys)
{
    // A read key keeps the whole file name and drops a second number of 0. A chosen key takes only
    // the first non-empty piece between the dots and writes both numbers: "..a.b" with 1 and 2
    // becomes "..a.b-page1-2" and "a-1-2".
    const struct {
        std::string name;
        std::int32_t first, second;
        const char* readKey;
        const char* chosenKey;
    } cases[] = {
        {"prologue-00.ks", 3, 0, "prologue-00.ks-page3", "prologue-00-3-0"},
        {"prologue-00.ks", 3, 2, "prologue-00.ks-page3-2", "prologue-00-3-2"},
        {"prologue-00.ks", 5, 1, "prologue-00.ks-page5-1", "prologue-00-5-1"},
        {"noext", 0, 0, "noext-page0", "noext-0-0"},
        {"..a.b", 1, 2, "..a.b-page1-2", "a-1-2"},
        // Read keys write unsigned numbers, chosen keys signed ones.
        {"x.ks", -1, -2, "x.ks-page4294967295-4294967294", "x--1--2"},
        // No piece before, between or after the dots: the empty piece.
        {"", 5, 1, "-page5-1", "-5-1"},
        {"..", 5, 1, "..-page5-1", "-5-1"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(GameDataSystem::makeReadKey(entry.name, entry.first, entry.second), entry.readKey);
        EXPECT_EQ(GameDataSystem::makeChosenKey(entry.name, entry.first, entry.second), entry.chosenKey);
    }

    GameDataSystem system;
    // The mark is stored as false beforehand. setRead adds missing keys only, so isRead must go on
    // returning this false, which also shows that it reads the value and not just the presence of
    // the key.
    system.readmap.emplace("a.ks-page1", false);
    system.setRead("a.ks", 1, 0);
    system.setRead("a.ks", 2, 1);
    EXPECT_FALSE(system.isRead("a.ks", 1, 0)) << "an existing mark keeps its value";
    EXPECT_TRUE(system.isRead("a.ks", 2, 1));
    EXPECT_TRUE(system.isReadKey("a.ks-page2-1"));
    EXPECT_FALSE(system.isRead("a.ks", 2, 0));

    system.chosenmap.emplace("a-1-1", false);
    system.setChosen("a.ks", 1, 1);
    system.setChosen("a.ks", 1, 2);
    EXPECT_FALSE(system.getChosen("a.ks", 1, 1));
    // "a" finds the mark set through "a.ks" because both names shorten to the key "a-1-2".
    EXPECT_TRUE(system.getChosen("a", 1, 2));
    EXPECT_FALSE(system.getChosen("a.ks", 2, 2));
}

TEST(SystemProgress, EndingBitsNeedFlagsOfExactlyOne)
{
    const auto& routes = GameNames::heroineRoutes();
    const std::string yunnClear = routes[GameNames::kRouteYunn].clearFlag;
    const std::string peloraClear = routes[GameNames::kRoutePelora].clearFlag;
    const std::string kestleClear = routes[GameNames::kRouteKestle].clearFlag;

    GameDataSystem system;
    // Ending 1 needs two flags, the route's clear flag and its end flag, each equal to 1. The bit
    // appears only with the second one, and gameclear is then 1 << 1 = 2.
    system.setGameFlag(yunnClear, 1);
    EXPECT_EQ(system.gameclear, 0u) << "the clear flag alone ends no yunn ending";
    system.setGameFlag(GameDataSystem::routeEndFlagName(1), 1);
    EXPECT_EQ(system.gameclear, 1u << 1);
    system.setGameFlag(GameDataSystem::routeEndFlagName(1), 0);
    system.setGameFlag("gOther", 3);
    EXPECT_TRUE(system.isGameClear(1)) << "lowering a flag never clears a bit";
    // 33 modulo 32 is 1, so this asks for the same bit as the line before.
    EXPECT_TRUE(system.isGameClear(33)) << "ending numbers count modulo 32";

    // Ending 0 follows from this clear flag alone; setting it to 2 leaves bit 0 unset and setting
    // it to 1 raises it.
    system.setGameFlag(kestleClear, 2);
    EXPECT_FALSE(system.isGameClear(0)) << "2 is not 1";
    system.setGameFlag(kestleClear, 1);
    EXPECT_TRUE(system.isGameClear(0));

    // Pelora's true end brings her clear flag with it.
    system.setGameFlag(GameDataSystem::routeEndFlagName(3), 1);
    EXPECT_EQ(system.kaggameflags[peloraClear], 1);
    EXPECT_TRUE(system.isGameClear(3));
    EXPECT_FALSE(system.isGameClear(4));
    EXPECT_FALSE(system.isAllRoutesClear());

    // A zero does not set the clear flag.
    GameDataSystem other;
    // Writing 0 to an end flag must not even create the clear flag's entry. The check uses count
    // because operator[] would insert the key it looks for.
    other.setGameFlag(GameDataSystem::routeEndFlagName(4), 0);
    EXPECT_EQ(other.kaggameflags.count(peloraClear), 0u);

    for (const std::int32_t ending : {-1, 0, 5}) {
        EXPECT_EQ(GameDataSystem::routeEndFlagName(ending), "") << ending;
    }
    const auto& endings = GameNames::endings();
    // Starts at 1 because ending 0 has no end flag name, as the loop above has just shown.
    for (std::int32_t ending = 1; ending < GameDataSystem::kEndingCount; ++ending) {
        EXPECT_EQ(GameDataSystem::routeEndFlagName(ending), endings[ending].endFlag);
    }
}

TEST(SystemProgress, DebugSwitchesClearRoutes)
{
    GameDataSystem system;
    // The switch writes the bit and the end flag together. Unlike a lowered flag in setGameFlag,
    // switching off does clear the bit: 0b110 without bit 2 leaves 0b010, and the flag goes back
    // to 0.
    system.setRouteClear(2, true);
    EXPECT_EQ(system.gameclear, 1u << 2);
    EXPECT_EQ(system.kaggameflags[GameDataSystem::routeEndFlagName(2)], 1);
    system.setRouteClear(1, true);
    EXPECT_EQ(system.gameclear, 0b110u);
    system.setRouteClear(2, false);
    EXPECT_EQ(system.gameclear, 0b010u) << "off clears its own bit only";
    EXPECT_EQ(system.kaggameflags[GameDataSystem::routeEndFlagName(2)], 0);

    system.setAllRoutesClear();
    EXPECT_TRUE(system.isAllRoutesClear());
    EXPECT_EQ(system.gameclear, 0xFFFFFFFFu);
    // Only the low three bits are compared, so further bits in movieopen would not fail the test.
    EXPECT_EQ(system.movieopen & 7, 7);
    EXPECT_EQ(system.charavoice, ~std::uint64_t{0});
    // One bound serves both arrays, so seopen must have at least kPictureWords words. The saved
    // form of a fresh record shows 32 for each.
    for (const auto* words : {system.picopen.data(), system.seopen.data()}) {
        for (std::size_t i = 0; i < GameDataSystem::kPictureWords; ++i) {
            EXPECT_EQ(words[i], ~std::uint64_t{0});
        }
    }
    EXPECT_EQ(system.musicopen[1], ~std::uint64_t{0});
    for (const auto& route : GameNames::heroineRoutes()) {
        // at() throws on a missing flag, where operator[] would insert a 0 and hide that it was
        // never set.
        EXPECT_EQ(system.kaggameflags.at(route.clearFlag), 1) << route.clearFlag;
    }
    for (std::int32_t ending = 1; ending < GameDataSystem::kEndingCount; ++ending) {
        EXPECT_EQ(system.kaggameflags.at(GameDataSystem::routeEndFlagName(ending)), 1) << ending;
    }
}

TEST(SystemProgress, MusicBitsSwitchAtSixty)
{
    FlagTables tables;
    ASSERT_TRUE(tables.loaded());
    // The word changes at 60, but the bit is the number modulo 64. So 60 lands on bit 60 of word
    // 1, 64 on bit 0 and 124 on bit 60 again, which makes 60 and 124 share one bit.
    const struct {
        std::int32_t number;
        std::uint64_t word0, word1;
    } cases[] = {
        {0, 1, 0},
        {59, std::uint64_t{1} << 59, 0},
        {60, 0, std::uint64_t{1} << 60},
        {63, 0, std::uint64_t{1} << 63},
        {64, 0, 1},
        {123, 0, std::uint64_t{1} << 59},
        // 124 to 127 wrap onto the bits of 60 to 63.
        {124, 0, std::uint64_t{1} << 60},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.number);
        // Each case uses fresh records, so both words can be compared exactly and no earlier bit
        // hides a wrong one.
        GameDataSystem byName;
        byName.openBgm("m" + std::to_string(entry.number) + ".fcd");
        EXPECT_EQ(byName.musicopen[0], entry.word0);
        EXPECT_EQ(byName.musicopen[1], entry.word1);
        GameDataSystem byNumber;
        byNumber.openBgmNumber(entry.number);
        EXPECT_EQ(byNumber.musicopen, byName.musicopen);
    }
}

TEST(SystemProgress, MusicLabelsPartnersAndMisses)
{
    FlagTables tables;
    ASSERT_TRUE(tables.loaded());
    CapturingSink log;
    // Opens one name in a fresh record and returns its words, so each expectation shows the effect
    // of that name alone.
    const auto opened = [](const std::string& fileName) {
        GameDataSystem system;
        system.openBgm(fileName);
        return system.musicopen;
    };
    using Words = std::array<std::uint64_t, GameDataSystem::kMusicWords>;
    EXPECT_EQ(opened("m5"), (Words{1u << 5, 0})) << "a name without a dot is the label";
    EXPECT_EQ(opened("m5.fcd.bak"), (Words{1u << 5, 0})) << "up to the first dot";
    // The 70 letters are cut to 63 before the lookup, which then finds the label of row 10.
    EXPECT_EQ(opened(std::string(70, 'L') + ".fcd"), (Words{1u << 10, 0})) << "63 characters count";
    EXPECT_EQ(opened("bgm_pair.ogg"), (Words{(1u << 20) | (1u << 21), 0}));
    EXPECT_EQ(opened("bgm_negative"), (Words{0, 0}));
    EXPECT_EQ(opened("bgm_beyond_rows"), (Words{0, 0})) << "numbers above the row count open nothing";
    // The check stands before the misses on purpose: numbers that are negative or above the row
    // count are skipped without a log line, while the unknown labels that follow do warn.
    EXPECT_TRUE(log.texts().empty());

    // A missing partner does not undo the row's own number: bit 22 is set, and the warning names
    // the partner.
    EXPECT_EQ(opened("bgm_lost.fcd"), (Words{1u << 22, 0}));
    EXPECT_EQ(countWarnings(log, "未登録BGM [gone]"), 1) << "the partner's label";
    EXPECT_EQ(opened("nothing.fcd"), (Words{0, 0}));
    EXPECT_EQ(countWarnings(log, "未登録BGM [nothing.fcd]"), 1) << "the whole name passed in";

    GameDataSystem system;
    system.openBgmNumber(-1);
    system.openBgmNumber(1000);
    EXPECT_EQ(system.musicopen, (Words{0, 0}));
}

TEST(SystemProgress, PicturesAndSoundEffects)
{
    FlagTables tables;
    ASSERT_TRUE(tables.loaded());
    CapturingSink log;

    GameDataSystem system;
    // The lookup ignores case, both for the name passed in and for the partner EV_B in the table.
    // Each word holds 32 pictures: 33 is word 1, bit 1, and 40 is word 1, bit 8. The chain stops
    // there, so 41 stays shut.
    system.openPicture("EV_A");
    EXPECT_EQ(system.picopen[1], (std::uint64_t{1} << 1) | (std::uint64_t{1} << 8)) << "33 and its partner 40";
    EXPECT_TRUE(system.isPictureOpen("ev_b"));
    EXPECT_FALSE(system.isPictureOpen("ev_c")) << "the partner's partner stays shut";
    EXPECT_FALSE(system.isPictureOpen("ev_00"));
    EXPECT_FALSE(system.isPictureOpen("unknown"));

    system.openPicture("ev_negative");
    system.openPicture("unknown");
    system.openPicture("ev_far");
    EXPECT_EQ(countWarnings(log, "picture number out of range [ev_far] 1024"), 1);
    // With this flag set openPicture records nothing, even for ev_00, which has a valid number and
    // would otherwise set bit 0 of word 0.
    system.nopicflag = true;
    system.openPicture("ev_00");
    EXPECT_FALSE(system.isPictureOpen("ev_00"));
    // Comparing the whole array also shows that the numbers -5 and 1024 wrote no bit in some other
    // word.
    std::array<std::uint64_t, GameDataSystem::kPictureWords> expected{};
    expected[1] = (std::uint64_t{1} << 1) | (std::uint64_t{1} << 8);
    EXPECT_EQ(system.picopen, expected);

    system.openSe("s33.ogg");
    // The last number with a bit of its own: 1023 / 32 is word 31 and the remainder is bit 31.
    system.openSe("s1023");
    EXPECT_EQ(system.seopen[1], std::uint64_t{1} << 1);
    EXPECT_EQ(system.seopen[31], std::uint64_t{1} << 31);
    // Emptied so that the total of two lines below counts the sound effects only. 1030 has no bit
    // and warns, se_none has no row and warns, and 5000 is above the row count and stays silent.
    log.clear();
    system.openSe("s1030.ogg");
    system.openSe("se_beyond_rows");
    system.openSe("se_none.ogg");
    EXPECT_EQ(countWarnings(log, "sound effect number out of range [s1030.ogg] 1030"), 1);
    EXPECT_EQ(countWarnings(log, "未登録SE [se_none.ogg]"), 1);
    EXPECT_EQ(log.texts().size(), 2u);
    // Collects all words except the two that were written, so any stray bit makes the result
    // non-zero.
    std::uint64_t others = 0;
    for (std::size_t i = 0; i < GameDataSystem::kSeWords; ++i) {
        others |= i == 1 || i == 31 ? 0 : system.seopen[i];
    }
    EXPECT_EQ(others, 0u);
}

TEST(SystemProgress, LatestVoices)
{
    GameDataSystem system;
    // A failed lookup must leave the caller's text alone, so it starts with a recognisable value.
    std::string out = "kept";
    EXPECT_FALSE(system.getCharaVoiceSetting(5, out));
    EXPECT_EQ(out, "kept");
    // Characters 1 to 27 are accepted; 0, 28 and -1 lie just outside and leave no entry. A later
    // voice for the same character replaces the earlier one, unlike read marks, which keep their
    // first value.
    for (const std::int32_t character : {0, 1, 27, 28, -1}) {
        system.setCharaLatestVoice(character, "v" + std::to_string(character) + ".fcd");
    }
    system.setCharaLatestVoice(27, "again.fcd");
    EXPECT_EQ(system.charalatestvoice, (std::map<std::int32_t, std::string>{{1, "v1.fcd"}, {27, "again.fcd"}}));
    EXPECT_TRUE(system.getCharaVoiceSetting(27, out));
    EXPECT_EQ(out, "again.fcd");
}

TEST(SystemProgress, FreshRecordJson)
{
    GameDataSystem system;
    system.setGameFlag("gX", 3);
    system.picopen[4] = 9;
    system.reset();
    const std::string text = saved(system);
    // The exact text fixes the order of the members and their shapes: the mark maps and
    // contextsavemap are arrays, while the flags and voices are objects.
    EXPECT_EQ(text,
              "{\"pcmode\": 0, \"gameclear\": 0, \"readmap\": [], \"chosenmap\": [], \"contextsavemap\": [], "
              "\"kaggameflags\": {}, \"nopicflag\": false, \"picopen\": [" +
                  zeros(32) + "], \"musicopen\": [0, 0], \"seopen\": [" + zeros(32) +
                  "], \"movieopen\": 0, \"charavoice\": 0, \"charalatestvoice\": {}}");
    GameDataSystem loaded;
    loaded.loadJson(text);
    EXPECT_EQ(saved(loaded), text);
}

TEST(SystemProgress, JsonFormsAndRoundTrip)
{
    GameDataSystem system;
    system.setAllRoutesClear();
    // Added as b before a, yet expected as a before b, because the marks are saved in key order.
    system.readmap.emplace("b", false);
    system.readmap.emplace("a", true);
    system.chosenmap.emplace("c-1-1", true);
    // The value is itself JSON text. It is stored as a string, so its quotes must come out escaped
    // and return unchanged.
    system.contextsavemap = {{"x.ks", "{\"ks\": \"\"}"}};
    system.picopen[0] = 1;
    system.pcmode = -7;
    system.nopicflag = true;
    system.setCharaLatestVoice(3, "hes_001.fcd");
    const std::string text = saved(system);
    // Words with all bits set are written as signed numbers, so 0xFFFFFFFF in gameclear and the
    // full 64 bits of charavoice both appear as -1. The comparisons after the load show that the
    // bits survive this.
    for (const char* part :
         {"\"gameclear\": -1", "\"readmap\": [{\"a\": true}, {\"b\": false}]", "\"chosenmap\": [{\"c-1-1\": true}]",
          "\"contextsavemap\": [{\"x.ks\": \"{\\\"ks\\\": \\\"\\\"}\"}]", "\"charavoice\": -1", "\"picopen\": [1, -1,",
          "\"charalatestvoice\": {\"3\": \"hes_001.fcd\"}", "\"nopicflag\": true", "\"pcmode\": -7"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    GameDataSystem loaded;
    loaded.loadJson(text);
    EXPECT_EQ(saved(loaded), text);
    EXPECT_EQ(loaded.gameclear, system.gameclear);
    EXPECT_EQ(loaded.picopen, system.picopen);
    EXPECT_EQ(loaded.kaggameflags, system.kaggameflags);
}

TEST(SystemProgress, LoadMergesAndRefusesWhatHasNoPlace)
{
    GameDataSystem system;
    // The record is filled first so that the load meets existing entries. In the maps the existing
    // entry wins, whereas array words and single values are overwritten.
    system.readmap.emplace("a", false);
    system.kaggameflags["gKept"] = 4;
    system.charalatestvoice[2] = "old.fcd";
    system.picopen[1] = 5;
    system.pcmode = 9;
    CapturingSink log;
    system.loadJson(R"({"readmap": [{"a": true}, {"b": true, "c": true}, 5, {"d": 1}, {"e": true}],
        "contextsavemap": [{"k": 5}, {"s": "v"}, ["t"]],
        "kaggameflags": {"gKept": 1, "gText": "7", "": 5, "gBig": 4294967297},
        "charalatestvoice": {"2": "new.fcd", "5": "v.fcd", "05": "x", "28": "y", "6": 7},
        "picopen": [7], "musicopen": [1, 2, 3], "seopen": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
            1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1],
        "pcmode": "9", "gameclear": 1.5, "movieopen": 2, "charavoice": null, "nopicflag": 1})");
    // Only objects with exactly one member count as marks, so the pair b and c and the bare 5 are
    // skipped. The value 1 is not a JSON true, so d is stored as false.
    EXPECT_EQ(marksOf(system.readmap), (std::map<std::string, bool>{{"a", false}, {"d", false}, {"e", true}}));
    EXPECT_EQ(system.contextsavemap, (std::map<std::string, std::string>{{"s", "v"}}));
    // A text value becomes 0 and an empty name is skipped. 4294967297 is 2^32 + 1, of which the
    // low 32 bits leave 1.
    EXPECT_EQ(system.kaggameflags, (std::map<std::string, std::int32_t>{{"gKept", 4}, {"gText", 0}, {"gBig", 1}}));
    // "05" is refused although it would read as 5, 28 is past the last character, and 6 has a
    // number where a text is needed.
    EXPECT_EQ(system.charalatestvoice, (std::map<std::int32_t, std::string>{{2, "old.fcd"}, {5, "v.fcd"}}));
    EXPECT_EQ(system.picopen[0], 7u);
    EXPECT_EQ(system.picopen[1], 5u) << "a short array leaves the words after it";
    EXPECT_EQ(system.musicopen, (std::array<std::uint64_t, 2>{1, 2}));
    for (const std::uint64_t word : system.seopen) {
        EXPECT_EQ(word, 1u);
    }
    EXPECT_EQ(countWarnings(log, "musicopen: 3 elements, only the first 2 kept"), 1);
    EXPECT_EQ(countWarnings(log, "seopen: 50 elements, only the first 32 kept"), 1);
    // A value of the wrong type counts as 0 and does not keep the old one: pcmode was 9 and the
    // text "9" turns it into 0.
    EXPECT_EQ(system.pcmode, 0);
    EXPECT_EQ(system.gameclear, 0u);
    EXPECT_EQ(system.movieopen, 2);
    EXPECT_FALSE(system.nopicflag);

    // Texts that are no JSON object change nothing.
    const std::string before = saved(system);
    // The last text is a well-formed object, but 2^64 does not fit jansson's 64-bit integers, so
    // parsing fails as a whole.
    for (const char* text : {"", "[]", "\"x\"", "{\"pcmode\": 1", "{\"pcmode\": 18446744073709551616}"}) {
        system.loadJson(text);
        EXPECT_EQ(saved(system), before) << text;
    }
}

// A stored record of more values than a record may hold is refused with an
// error before it is parsed; the values are counted on the text, members and
// elements alike, never inside strings.
TEST(SystemProgress, OversizedRecordRefusedBeforeParsing)
{
    // The outermost value is not counted. In the third text a, c and d are three members, the
    // array has three elements and b is one more member, which makes 7; the comma and bracket
    // inside b's text add nothing.
    const std::pair<const char*, std::size_t> counted[] = {
        {"{}", 0},
        {R"({"a": 1})", 1},
        {R"({"a": [1, 2, {"b": "x,y:[z"}], "c": {}, "d": []})", 7},
        {R"(["\"", "\\", [[]]])", 4},
    };
    for (const auto& [text, values] : counted) {
        EXPECT_EQ(mirel::app::gamedata::countJsonValues(text), values) << text;
    }

    GameDataSystem system;
    system.readmap.emplace("kept.ks", true);
    system.pcmode = 3;
    const std::string before = saved(system);
    // One value too many (short ones: the text is what is counted).
    std::string text = R"({"pcmode": 1, "readmap": [)";
    // The loop and the closing 0 give the array kMaxRecordValues + 1 elements, so it exceeds the
    // limit even without the two members around it.
    for (std::size_t i = 0; i < mirel::app::gamedata::kMaxRecordValues; ++i) {
        text += "0,";
    }
    text += "0]}";
    CapturingSink log;
    system.loadJson(text);
    // Had any part been read, pcmode would have changed from 3 to 1.
    EXPECT_EQ(saved(system), before);
    EXPECT_TRUE(log.contains("saved record: more than 524288 values, not read"));
}

// jansson's blocks are counted with the program's own while one of these
// lives, so that a probe sees a parse tree.
class CountedJanssonHeap {
public:
    // jansson takes plain function pointers, so the lambdas capture nothing. The previous pair is
    // fetched before it is replaced, and no jansson block may outlive this object, since it would
    // then be released by the other pair.
    CountedJanssonHeap()
    {
        json_get_alloc_funcs(&allocate_, &release_);
        json_set_alloc_funcs([](std::size_t size) { return orlet::OlMemoryProvider::allocate(size, 0); },
                             [](void* block) { orlet::OlMemoryProvider::deallocate(block); });
    }
    ~CountedJanssonHeap() { json_set_alloc_funcs(allocate_, release_); }
    CountedJanssonHeap(const CountedJanssonHeap&) = delete;
    CountedJanssonHeap& operator=(const CountedJanssonHeap&) = delete;

private:
    json_malloc_t allocate_ = nullptr;
    json_free_t release_ = nullptr;
};

// A stored read-mark map is read straight into its compact form: once
// loaded, a mark takes no more memory than its stored text, and the load
// never holds much more (a parse tree costs about ten times the text).
TEST(SystemProgress, ReadMarksLoadNearTheirStoredSize)
{
    constexpr std::size_t kMarks = 60'000;
    std::string text = R"({"pcmode": 1, "readmap": [)";
    // Day, scene and page together differ for each i, so no two keys collide and the final size
    // equals kMarks. The last one, i = 59999, gives day 59, scene 19, page 50 and second number 2,
    // stored as true.
    for (std::size_t i = 0; i < kMarks; ++i) {
        const std::string name = "day" + std::to_string(i / 1000) + "_scene" + std::to_string(i / 50 % 20) + ".ks";
        text += i == 0 ? "{\"" : ", {\"";
        text +=
            GameDataSystem::makeReadKey(name, static_cast<std::int32_t>(i % 50 + 1), static_cast<std::int32_t>(i % 3));
        text += i % 7 == 0 ? "\": false}" : "\": true}";
    }
    text += "]}";
    const auto storedPerMark = static_cast<std::int64_t>(text.size() / kMarks);

    GameDataSystem system;
    std::int64_t live = 0;
    std::int64_t peak = 0;
    {
        // The text and the empty record exist before the probe starts, so only the load is
        // measured. Both figures are read inside the block, while the probe and the replaced
        // allocator are still in place.
        const CountedJanssonHeap counted;
        const dravel::test::PeakBytesProbe probe;
        ASSERT_TRUE(probe.isAtPeak());
        system.loadJson(text);
        live = probe.liveGrowth();
        peak = probe.peakGrowth();
    }
    EXPECT_EQ(system.readmap.size(), kMarks);
    EXPECT_EQ(system.pcmode, 1);
    EXPECT_TRUE(system.isRead("day59_scene19.ks", 50, 2));
    EXPECT_FALSE(system.isRead("day0_scene0.ks", 1, 0)) << "stored false";
    // The text averages about 35 bytes a mark with its punctuation. The loaded marks may take that
    // much, and the peak may reach 35 + 35 / 4 = 43.
    EXPECT_LE(live / static_cast<std::int64_t>(kMarks), storedPerMark);
    EXPECT_LE(peak / static_cast<std::int64_t>(kMarks), storedPerMark + storedPerMark / 4);
}

TEST(SystemProgress, UnwritableTextLosesOnlyItsEntry)
{
    GameDataSystem system;
    // These bytes are not valid UTF-8 and cannot be written as JSON text. Each map loses only the
    // entry concerned, whether the bad bytes are in the key, as here and in the flag, or in the
    // value, as in contextsavemap.
    system.readmap.emplace("\xff\xfe.ks", true);
    system.readmap.emplace("ok.ks", true);
    system.kaggameflags = {{"g\xc3", 1}, {"gOk", 2}};
    system.contextsavemap = {{"s.ks", "\xc0\xaf"}};
    const std::string text = saved(system);
    EXPECT_NE(text.find("\"readmap\": [{\"ok.ks\": true}]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"kaggameflags\": {\"gOk\": 2}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"contextsavemap\": []"), std::string::npos) << text;
}

} // namespace game_data_system_test
