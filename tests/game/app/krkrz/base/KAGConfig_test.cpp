/*
 * Checks the KAGConfig getters against a JSON fixture that a case writes into its own resource
 * folder. The loaded root is state shared by the whole process: many getters load the file on
 * demand, while getStringList and getCharacterName read only what is already there, so the order
 * of calls inside a case matters. loadText sets the root from a literal, without a file. The
 * texture case reads a table from the resident data instead, and the character name case also
 * depends on the prefix list in KAGService; both undo those globals before they end.
 */
#include "game/app/krkrz/base/KAGConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "../KagResourceFolder.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/krkrz/stage/KAGCharacterName.h"
#include "game/app/krkrz/compile/KAGService.h"

namespace dravel::test::kagconfig {
namespace {

namespace KAGConfig = mirel::app::krkrz::KAGConfig;
using mirel::app::gamedata::ResidentEpk;
using mirel::app::krkrz::getCharacterName;
using mirel::app::krkrz::KAGService;
using Strings = std::vector<std::string>;

// Every case starts and ends without a loaded configuration, under a
// resource root of its own that holds the fixture "KAGConfig.json".
class KagConfig : public ::testing::Test {
protected:
    // The root outlives the fixture object, so it is dropped here too, in case an earlier suite in
    // the same executable left one loaded.
    KagConfig() { KAGConfig::release(); }
    ~KagConfig() override { KAGConfig::release(); }

    // Called by the cases instead of the constructor, so that a case can first test a missing or
    // broken file. Writing the file loads nothing.
    void writeFixture() const { folder_.write("KAGConfig.json", readFixture("kag/KAGConfig.json")); }

    kag::KagResourceFolder folder_;
};

TEST_F(KagConfig, StringListDoesNotLoad)
{
    writeFixture();
    // This has to run before the first loading getter, which would fill the root and make the list
    // non-empty.
    EXPECT_TRUE(KAGConfig::getStringList("talveks").empty()) << "only the other getters load the file";

    // The load line is written at debug level during the getStringAt call below, so both the sink
    // and the lowered threshold must be in place by then.
    CapturingSink sink;
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    EXPECT_EQ(KAGConfig::getStringAt("weapons", 1), "Longbow");
    EXPECT_TRUE(sink.contains("[zym][debug][KAGConfig:")) << "the load is logged";
    EXPECT_TRUE(sink.contains("]LoadConfig ")) << "with the path";
    EXPECT_TRUE(sink.contains("/KAGConfig.json"));
    EXPECT_EQ(KAGConfig::getStringList("talveks"), (Strings{"Arren", "Bessa"}));

    // The file is still in the folder after the release, so an empty list here shows again that
    // this getter does not go back to it.
    KAGConfig::release();
    EXPECT_TRUE(KAGConfig::getStringList("talveks").empty()) << "released like at the Kag terminate";
}

TEST_F(KagConfig, GettersReadTheirTypesOnly)
{
    writeFixture();
    EXPECT_EQ(KAGConfig::getString("voicekey", "tov"), "v_tov");
    EXPECT_EQ(KAGConfig::getString("rule", "RULE_RING_IN2OUT"), "rule_ring");
    EXPECT_EQ(KAGConfig::getString("brummel", "STAMP"), "br_stamp");
    EXPECT_EQ(KAGConfig::getString("voicekey", "nobody"), "");
    EXPECT_EQ(KAGConfig::getString("talveks", "0"), "") << "a section that is no object";
    EXPECT_EQ(KAGConfig::getString(nullptr, "tov"), "");

    EXPECT_EQ(KAGConfig::getStringAt("textBg_us", 0), "window_us0");
    // The index is checked at both ends: 2 gives a text, while 3 and -1 give an empty string
    // instead of reading outside the array.
    EXPECT_EQ(KAGConfig::getStringAt("fgDist", 2), "front");
    EXPECT_EQ(KAGConfig::getStringAt("fgDist", 3), "");
    EXPECT_EQ(KAGConfig::getStringAt("fgDist", -1), "");
    EXPECT_EQ(KAGConfig::getStringAt("brummel_gate", 0), "") << "a string is no array";

    EXPECT_EQ(KAGConfig::getStringListAt("talvek_skill", 0), (Strings{"Parry", "Feint"})) << "the first member";
    EXPECT_EQ(KAGConfig::getStringListAt("talvek_skill", 1), (Strings{"Mend"}));
    EXPECT_EQ(KAGConfig::getStringListAt("talvek_specials", 1), Strings{});
    EXPECT_EQ(KAGConfig::getStringListAt("talvek_skill", 2), Strings{});
    EXPECT_EQ(KAGConfig::getStringListAt("talveks", 0), Strings{}) << "an element that is no object";

    // The whole entry is compared: "kestle-0" is a prefix of the listed "kestle-02" and still does
    // not count, unlike the substring search used for the scenario_brummel list.
    EXPECT_TRUE(KAGConfig::listContains("scenario_prohibitskip", "kestle-02"));
    EXPECT_FALSE(KAGConfig::listContains("scenario_prohibitskip", "Kestle-02")) << "exact, case included";
    EXPECT_FALSE(KAGConfig::listContains("scenario_prohibitskip", "kestle-0"));
    EXPECT_FALSE(KAGConfig::listContains("no_such_list", "kestle-02"));
}

TEST_F(KagConfig, ScenarioListsAndTheirTests)
{
    writeFixture();
    for (const char* name :
         {"epilogue-01", "brum_h07", "prologue-03", "kestle-01", "yunn-02", "pelora-01", "ondrel-01"}) {
        EXPECT_TRUE(KAGConfig::IsExistScript(name)) << name;
    }
    {
        CapturingSink sink;
        EXPECT_FALSE(KAGConfig::IsExistScript("kestle-99"));
        // The 219 is compared literally as part of the log line's prefix, so this string has to
        // follow if the number in that log call changes.
        EXPECT_TRUE(sink.contains("[zym][info][KAGConfig:219]IsExistScript: not found(kestle-99)"));
    }

    // Elements 4 to 43 by substring; element 4 and no match both give 0.
    EXPECT_TRUE(KAGConfig::isBrummelScenario("brum_h40.ks"));
    // The index is the element's position minus 4: "brum_h40" is element 43 and gives 39, and
    // "brum_h12" is element 15 and gives 11.
    EXPECT_EQ(KAGConfig::getBrummelIndex("brum_h40.ks"), 39);
    EXPECT_EQ(KAGConfig::getBrummelIndex("x_brum_h12"), 11);
    EXPECT_TRUE(KAGConfig::isBrummelScenario("brum_h01"));
    // An index of 0 is ambiguous: here it is a real hit on element 4, below for "brummel_open" it
    // means no match. Only isBrummelScenario tells the two apart.
    EXPECT_EQ(KAGConfig::getBrummelIndex("brum_h01"), 0);
    EXPECT_FALSE(KAGConfig::isBrummelScenario("brummel_open")) << "elements 0 to 3 are no hint corner";
    EXPECT_EQ(KAGConfig::getBrummelIndex("brummel_open"), 0);

    EXPECT_TRUE(KAGConfig::isLastEpisode("chapter_last_ep-02"));
    EXPECT_FALSE(KAGConfig::isLastEpisode("kestle-01"));
}

TEST_F(KagConfig, ShortAndMistypedMembers)
{
    // No file is written in this case, so the getters work on this text alone; with a root present
    // they do not try to load.
    KAGConfig::loadText(R"({"scenario_brummel": ["a", "b", "c", "d", "", "hint", 7, "late"],
                            "scenario_last_episode": "",
                            "scenario_kestle": "kestle-01",
                            "weapons": ["Sabre", 3, null, "Bow"]})",
                        "KAGConfig.json");
    // "hint" is element 5, so the index is 5 - 4 = 1. The number at element 6 matches nothing but
    // keeps its place, which is why "late", element 7, gives 3 below.
    EXPECT_EQ(KAGConfig::getBrummelIndex("x_hint_y"), 1) << "an empty element matches nothing";
    EXPECT_EQ(KAGConfig::getBrummelIndex("late"), 3);
    EXPECT_FALSE(KAGConfig::isBrummelScenario("a_b_c_d")) << "only the entries present are tested";
    EXPECT_FALSE(KAGConfig::isLastEpisode("anything")) << "an empty text is in no name";
    EXPECT_FALSE(KAGConfig::IsExistScript("kestle-01")) << "a list that is no array is empty";
    // A member that is no string becomes an empty one instead of being skipped, so "Bow" stays at
    // index 3 and indexes still agree with the JSON.
    EXPECT_EQ(KAGConfig::getStringList("weapons"), (Strings{"Sabre", "", "", "Bow"})) << "positions stay";
    EXPECT_EQ(KAGConfig::getStringAt("weapons", 1), "");
    EXPECT_FALSE(KAGConfig::listContains("weapons", "3"));
}

TEST_F(KagConfig, FailedLoadsLeaveTheRootAndRetry)
{
    // The root stays null after this failed load, so the next getter tries the file again.
    EXPECT_FALSE(KAGConfig::IsExistScript("kestle-01")) << "no file: nothing is listed";

    folder_.write("KAGConfig.json", "{\"talveks\": [\"Arren\",\n  oops]}");
    {
        CapturingSink sink;
        // Both calls find a null root and parse the broken file anew; the second is there to show
        // that the warning is not repeated.
        EXPECT_EQ(KAGConfig::getStringAt("talveks", 0), "");
        EXPECT_EQ(KAGConfig::getStringAt("talveks", 0), "");
        std::vector<std::string> failures;
        for (const std::string& text : sink.texts()) {
            if (text.find("failed to parse KAGConfig.json") != std::string::npos) {
                failures.push_back(text);
            }
        }
        // An ASSERT, because failures[0] is read right after and must exist.
        ASSERT_EQ(failures.size(), 1u) << "one warning however often the load is retried";
        EXPECT_NE(failures[0].find("[zym][warn]["), std::string::npos);
        EXPECT_NE(failures[0].find("(line 2, column 6)"), std::string::npos) << failures[0];
    }

    writeFixture();
    EXPECT_EQ(KAGConfig::getStringAt("talveks", 0), "Arren") << "retried while the root is null";

    // A later parse that fails keeps the root it had.
    KAGConfig::loadText("not json", "KAGConfig.json");
    EXPECT_EQ(KAGConfig::getStringAt("talveks", 1), "Bessa");
}

TEST_F(KagConfig, TextureCorrectionFromCorrectData)
{
    ResidentEpk resident;
    // The unsealed form of a table: "DAT" and a line feed before the text.
    const std::string table = "DAT\n" + readFixture("kag/correct_data.txt");
    // Loaded before the instance is registered: if this ASSERT ends the test, no pointer to the
    // local object is left behind.
    ASSERT_TRUE(resident.packs().correctData.load(table.data(), table.size()));
    ResidentEpk::setInstance(&resident);

    // Names match by prefix with case ignored: "Bg_Forest" is found, while "xbg_forest" is not,
    // since the match must begin at the first character.
    struct Case {
        const char* image;
        std::int32_t correction;
        bool found;
    };
    // "ch_" comes before "ch_hes" in the table, so it wins for both.
    const Case cases[] = {
        {"CH_HES_01", 4, true}, {"ch_tov", 4, true}, {"Bg_Forest", -2, true}, {"xbg_forest", 0, false}, {"", 0, false},
    };
    for (const Case& c : cases) {
        // Starts as true so that a miss is seen to clear it. A match does not write the flag,
        // which the check with false after the loop shows.
        bool found = true;
        EXPECT_EQ(KAGConfig::getTextureCorrection(c.image, found), c.correction) << c.image;
        EXPECT_EQ(found, c.found) << c.image;
    }
    bool untouched = false;
    EXPECT_EQ(KAGConfig::getTextureCorrection("bg_x", untouched), -2);
    EXPECT_FALSE(untouched) << "a match leaves the flag as the caller set it";

    // Needed beyond the check below: the instance points at the local object, which is destroyed
    // when the test returns.
    ResidentEpk::setInstance(nullptr);
    bool found = true;
    EXPECT_EQ(KAGConfig::getTextureCorrection("ch_hes", found), 0);
    EXPECT_FALSE(found) << "no resident data: no correction";
}

TEST_F(KagConfig, CharacterNameByPrefix)
{
    writeFixture();
    EXPECT_EQ(getCharacterName("tov_smile"), "") << "the list is read as loaded, never loading it";
    // Called for its side effect as well: it loads the root, after which the same name that gave
    // nothing above is resolved.
    EXPECT_EQ(KAGConfig::getStringAt("charactors", 0), "hes");

    EXPECT_EQ(getCharacterName("tov_smile"), "tov");
    EXPECT_EQ(getCharacterName("hes"), "hes");
    EXPECT_EQ(getCharacterName("x_tov"), "") << "only a prefix counts";
    EXPECT_EQ(getCharacterName(nullptr), "");

    KAGService& service = KAGService::instance();
    // The service is a singleton, so its list is copied here and put back at the end; otherwise
    // later tests would run with "tov_ev" excluded.
    const std::vector<std::string> previous = service.excludedStoragePrefixes();
    service.setExcludedStoragePrefixes({"tov_ev"});
    // "tov_event01" begins with the listed name "tov" but also with "tov_ev", and the exclusion
    // wins; "tov_smile" shares only "tov_" and keeps its name.
    EXPECT_EQ(getCharacterName("tov_event01"), "") << "an excluded prefix names no character";
    EXPECT_EQ(getCharacterName("tov_smile"), "tov");
    service.setExcludedStoragePrefixes(previous);
}

} // namespace
} // namespace dravel::test::kagconfig
