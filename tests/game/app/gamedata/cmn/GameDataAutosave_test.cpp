// The autosave settings: defaults from the UICONST switch rows (each moment
// with its remembered copy), the JSON section and its type rules.
#include "game/app/gamedata/cmn/GameDataAutosave.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "../InstalledTable.h"
#include "Fixtures.h"
#include "dravel/epk/autogen/UICONST.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/ResidentEpk.h"

namespace game_data_autosave_test {

using dravel::test::resident::InstalledTable;
using mirel::app::gamedata::ResidentEpkPacks;
using mirel::app::gamedata::cmn::GameDataAutosave;

// The ten lowest bits, one for each moment: 2^10 - 1.
constexpr std::int32_t kAllMoments = 1023;

GameDataAutosave withDefaults()
{
    GameDataAutosave autosave;
    autosave.setDefaults();
    return autosave;
}

TEST(AutosaveSettings, TitleRowOffGives891)
{
    // Master switch 0, the day-line switch 2, the title moment 0, the other
    // moments 1, 7 and -1.
    InstalledTable uiconst("uiconst", &ResidentEpkPacks::uiconst,
                           dravel::test::readFixture("gamedata/autosave_uiconst.txt"));
    ASSERT_TRUE(uiconst.loaded());
    GameDataAutosave autosave;
    // Starting with every bit set shows that setDefaults replaces the whole value. If it only
    // cleared the bits of the moments that are off, the bits above the tenth would survive and the
    // result would be negative instead of 891.
    autosave.autosave = -1;
    autosave.setDefaults();

    // 1023 - 4 - 128 = 891. The moments with 7 and -1 count as on, just as those with 1 do.
    EXPECT_EQ(autosave.autosave, 891) << "bits 2 and 7 clear, the rest of the ten set, nothing above";
    EXPECT_EQ(autosave.autosave & GameDataAutosave::AUTO_SAVE_TIMING_TITLE, 0);
    EXPECT_FALSE(autosave.enableautosaveall) << "the master switch leaves the moments as their rows say";
    EXPECT_TRUE(autosave.daylinesave) << "any value but 0 counts as on";
}

TEST(AutosaveSettings, EverySwitchOnWithoutRows)
{
    // The table without a row, and no table at all.
    std::vector<GameDataAutosave> results;
    {
        // The table lives only in this inner block, so that the second withDefaults call below
        // runs with no resident instance. The assertion after the block confirms that
        // precondition.
        InstalledTable uiconst("uiconst", &ResidentEpkPacks::uiconst,
                               dravel::epk::autogen::EpkUiconst::kCanonicalHeader);
        ASSERT_TRUE(uiconst.loaded());
        results.push_back(withDefaults());
    }
    ASSERT_EQ(mirel::app::gamedata::ResidentEpk::instance(), nullptr);
    results.push_back(withDefaults());
    for (const GameDataAutosave& autosave : results) {
        EXPECT_TRUE(autosave.enableautosaveall);
        EXPECT_TRUE(autosave.daylinesave);
        EXPECT_EQ(autosave.autosave, kAllMoments);

        std::string text;
        autosave.saveJson(text);
        const auto root = mirel::app::gamedata::parseJsonObject(text);
        ASSERT_NE(root, nullptr) << text;
        EXPECT_EQ(json_object_size(root.get()), 3u) << text;
        EXPECT_TRUE(json_is_true(json_object_get(root.get(), "enableautosaveall"))) << text;
        EXPECT_TRUE(json_is_true(json_object_get(root.get(), "daylinesave"))) << text;
        EXPECT_EQ(json_integer_value(json_object_get(root.get(), "autosave")), kAllMoments) << text;
    }
}

// A key that is present with the wrong type reads as 0 or false, while an absent key keeps its
// default. Thus 3.0 gives 0 because it is a real, and the integer 1 is not accepted as true.
// Integers keep their low 32 bits: 4294967297 is 2^32 + 1 and reads as 1. Text that is not a JSON
// object leaves every default in place.
TEST(AutosaveSettings, LoadTakesOnlyTheRightTypes)
{
    const struct {
        const char* text;
        bool enable;
        bool dayline;
        std::int32_t autosave;
    } cases[] = {
        {R"({"autosave": 3.0})", true, true, 0},
        {R"({"autosave": -1})", true, true, -1},
        {R"({"autosave": 4294967297})", true, true, 1},
        {R"({"autosave": null, "enableautosaveall": 1})", false, true, 0},
        {R"({"daylinesave": "true", "autosave": 33})", true, false, 33},
        {R"({"enableautosaveall": false, "daylinesave": true})", false, true, kAllMoments},
        {R"({})", true, true, kAllMoments},
        {"not json", true, true, kAllMoments},
        {R"([{"autosave": 5}])", true, true, kAllMoments},
    };
    for (const auto& c : cases) {
        // Fresh defaults of true, true and 1023 for each case tell a kept value apart from one
        // that was read as false or 0.
        GameDataAutosave autosave = withDefaults();
        autosave.loadJson(c.text);
        EXPECT_EQ(autosave.enableautosaveall, c.enable) << c.text;
        EXPECT_EQ(autosave.daylinesave, c.dayline) << c.text;
        EXPECT_EQ(autosave.autosave, c.autosave) << c.text;
    }
}

TEST(AutosaveSettings, SavedTextLoadsBack)
{
    GameDataAutosave autosave;
    autosave.enableautosaveall = false;
    autosave.daylinesave = true;
    // The lowest 32-bit value with bits 0 and 2 added: -2147483648 + 5 = -2147483643. A writer
    // that widened it without its sign would print 2147483653.
    autosave.autosave = std::numeric_limits<std::int32_t>::min() | 5;
    std::string text;
    autosave.saveJson(text);
    EXPECT_NE(text.find("\"autosave\": -2147483643"), std::string::npos) << "sign-extended: " << text;

    // The defaults differ from the saved enableautosaveall and autosave, so those two can only
    // match if they were read from the text.
    GameDataAutosave loaded = withDefaults();
    loaded.loadJson(text);
    EXPECT_FALSE(loaded.enableautosaveall);
    EXPECT_TRUE(loaded.daylinesave);
    EXPECT_EQ(loaded.autosave, autosave.autosave);
}

} // namespace game_data_autosave_test
