// The nine resident look-ups over the sealed data folder: the first row of a
// key in file order, exact labels, and null for misses and empty tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "ResidentDataFolder.h"
#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/ResidentEpk.h"

namespace game_data_util_test {

using mirel::app::gamedata::ResidentEpk;
namespace util = mirel::app::gamedata::GameDataUtil;

// Sets the global instance for one test.
class InstalledResident {
public:
    // The member is fully built before this body runs, and the destructor's body runs before the
    // member is destroyed, so the global pointer never refers to a dead object.
    InstalledResident() { ResidentEpk::setInstance(&resident_); }
    ~InstalledResident() { ResidentEpk::setInstance(nullptr); }
    ResidentEpk& get() { return resident_; }

private:
    ResidentEpk resident_;
};

// What a found row holds, as text; "null" when nothing was found.
template <class Row, class Read>
std::string show(const std::shared_ptr<const Row>& row, Read read)
{
    // The reader runs on a found row alone. The miss cases can therefore pass a reader that
    // returns an empty text: a row found by mistake would show as its label and "|", which differs
    // from "null".
    return row == nullptr ? "null" : std::string(row->label()) + "|" + read(*row);
}

// The characters are copied into the returned string before the local id goes out of scope.
std::string idOf(const auto& row)
{
    orlet::OlQID id;
    return row.id(&id)->c_str();
}

// The look-up is held as a function because the table is built during static initialisation, when
// no test has installed a resident instance yet. It must be called inside a test, once the tables
// are loaded.
struct LookupCase {
    const char* what;
    std::function<std::string()> lookup;
    const char* expected;
};

// An expected text is the row's label, "|", and the fields that the case reads. Two rows with the
// same key are told apart by a field: "bgm_title" must give id 0. The labels "SE_Door" and
// "se_door" are separate keys with ids 2 and 0, so a look-up that ignored case would fail one of
// the two.
const LookupCase kCases[] = {
    {"picture data by number", [] { return show(util::findPictureData(1), [](auto& r) { return r.filename(); }); },
     "pic1|ev_01a"},
    // 65 shares bucket 1 of 64 with row 1: the chain walk goes on to it.
    {"picture data, same bucket", [] { return show(util::findPictureData(65), [](auto& r) { return r.filename(); }); },
     "pic65|ev_65"},
    {"picture flag by label",
     [] { return show(util::findPictureFlag("ev_01b"), [](auto& r) { return std::to_string(r.crop_type()); }); },
     "ev_01b|2"},
    // Entry index 0 is companion number 1.
    {"companion by number",
     [] { return show(util::findTalvekData(0 + 1), [](auto& r) { return std::to_string(r.countSkills()); }); },
     "full|5"},
    {"companion with a gap",
     [] { return show(util::findTalvekData(2), [](auto& r) { return std::to_string(r.countSkills()); }); }, "gapped|4"},
    {"patron by negative number", [] { return show(util::findPatronData(-3), [](auto& r) { return r.name(); }); },
     "pm|Minus three"},
    // CRC-32 7: bucket 1 of the music flags' 6.
    {"music flag in bucket 1",
     [] { return show(util::findBgmFlag("bgm_abykcbQ"), [](auto& r) { return r.sub_open_bgm(); }); },
     "bgm_abykcbQ|bgm_title"},
    {"music flag, first of two", [] { return show(util::findBgmFlag("bgm_title"), [](auto& r) { return idOf(r); }); },
     "bgm_title|0"},
    {"sound flag, exact case", [] { return show(util::findSeFlag("SE_Door"), [](auto& r) { return idOf(r); }); },
     "SE_Door|2"},
    {"sound flag, lower case", [] { return show(util::findSeFlag("se_door"), [](auto& r) { return idOf(r); }); },
     "se_door|0"},
    {"constant, first of two",
     [] {
         // All three value columns are read, so the row is pinned down as a whole. std::to_string
         // writes six decimals, which is why 0.25 is expected as "0.250000".
         return show(util::findUiconst("cnf_autosave"), [](auto& r) {
             return std::to_string(r.int_value()) + "|" + std::to_string(r.float_value()) + "|" + r.string_value();
         });
     },
     "cnf_autosave|0|0.250000|on"},
    {"string, first of two",
     [] { return show(util::findUistring("string_skip_warn"), [](auto& r) { return r.string(); }); },
     "string_skip_warn|未読も含めてスキップしますか？"},
    {"timeline by label",
     [] {
         return show(util::findTimelineData("16day_4route_00"),
                     [](auto& r) { return std::to_string(r.route()) + "|" + r.ksfile(); });
     },
     "16day_4route_00|4|last_episode"},
    {"constant in other case", [] { return show(util::findUiconst("CNF_AUTOSAVE"), [](auto&) { return ""; }); },
     "null"},
    {"string, null label", [] { return show(util::findUistring(nullptr), [](auto&) { return ""; }); }, "null"},
    {"timeline, unknown label", [] { return show(util::findTimelineData("99day"), [](auto&) { return ""; }); }, "null"},
    {"companion 0", [] { return show(util::findTalvekData(0), [](auto&) { return ""; }); }, "null"},
    {"picture data 64", [] { return show(util::findPictureData(64), [](auto&) { return ""; }); }, "null"},
};

// The order of set-up matters: the folder names the data directory, the language is chosen, and
// then the polling loads the tables. The resident instance is declared after the folder, so it is
// destroyed while the folder still exists.
TEST(GameDataUtil, FindsFirstRowOfKey)
{
    dravel::test::resident::ResidentDataFolder folder;
    // The folder has already noted the previous language, so its destructor undoes this call too.
    dravel::fw::setLanguage(0);
    InstalledResident resident;
    // A batch that is not done within the time limit ends the test here, since the checks below
    // need loaded tables.
    ASSERT_TRUE(dravel::test::resident::pollUntilDone(resident.get(), 0));
    // The fixture's header lines are the generated ones: every table is typed.
    const auto& packs = resident.get().packs();
    // All sixteen tables are checked, including those that no look-up case reads, such as
    // "weapon_data" and "correct_data". The names serve the failure messages.
    const std::pair<const char*, bool> typed[] = {
        {"statictext", packs.staticText.typedRows()},
        {"picture_data", packs.pictureData.typedRows()},
        {"picture_flag", packs.pictureFlag.typedRows()},
        {"talvek_data", packs.talvekData.typedRows()},
        {"library_data", packs.libraryData.typedRows()},
        {"patron_data", packs.patronData.typedRows()},
        {"weapon_data", packs.weaponData.typedRows()},
        {"bgm_data", packs.bgmData.typedRows()},
        {"bgm_flag", packs.bgmFlag.typedRows()},
        {"se_data", packs.seData.typedRows()},
        {"se_flag", packs.seFlag.typedRows()},
        {"uiconst", packs.uiconst.typedRows()},
        {"uistring", packs.uistring.typedRows()},
        {"timeline_data", packs.timelineData.typedRows()},
        {"timeline_text", packs.timelineText.typedRows()},
        {"correct_data", packs.correctData.typedRows()},
    };
    for (const auto& [name, isTyped] : typed) {
        EXPECT_TRUE(isTyped) << name;
    }
    // EXPECT keeps the loop going, so one run reports all failing cases by their description.
    for (const LookupCase& entry : kCases) {
        EXPECT_EQ(entry.lookup(), entry.expected) << entry.what;
    }
}

TEST(GameDataUtil, EmptyOrAbsentTablesGiveNull)
{
    dravel::test::resident::ResidentDataFolder folder;
    dravel::fw::setLanguage(0);
    // Keys such as companion 1 and "bgm_title" are found by the cases above, so a null for them
    // here comes from the state of the tables and not from an unknown key. The chain stops at the
    // first look-up that finds something.
    const auto allMiss = [] {
        return util::findPictureData(1) == nullptr && util::findPictureFlag("ev_01a") == nullptr &&
               util::findTalvekData(1) == nullptr && util::findPatronData(1) == nullptr &&
               util::findBgmFlag("bgm_title") == nullptr && util::findSeFlag("se_door") == nullptr &&
               util::findUiconst("cnf_autosave") == nullptr && util::findUistring("string_skip_warn") == nullptr &&
               util::findTimelineData("16day_4route_00") == nullptr;
    };
    EXPECT_TRUE(allMiss()) << "no resident instance";
    {
        // The block ends this instance, and with it the global pointer, before the next one is
        // installed. Otherwise this destructor would run last and the later instance would be
        // unset out of turn.
        InstalledResident resident;
        EXPECT_TRUE(allMiss()) << "nothing loaded yet";
    }
    // The file has to go before the polling below, which does the loading. The folder is a private
    // copy, so the shared fixture keeps its file.
    folder.remove("uiconst");
    InstalledResident resident;
    ASSERT_TRUE(dravel::test::resident::pollUntilDone(resident.get(), 0));
    EXPECT_EQ(util::findUiconst("cnf_autosave"), nullptr) << "missing file";
    // One absent file neither keeps the batch from finishing nor empties the other tables.
    EXPECT_NE(util::findUistring("string_skip_warn"), nullptr);
}

} // namespace game_data_util_test
