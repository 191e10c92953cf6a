// The installation's companion and progress record: patron changes against
// the TALVEK_DATA rows, forgetting a patron, the debug opening, refused
// numbers and the JSON form with its "flowopen" words.
#include "game/app/gamedata/zym/GameDataSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "../InstalledTable.h"
#include "CompanionTestSupport.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/ResidentEpk.h"

namespace zym_game_data_system_test {

using dravel::test::CapturingSink;
using dravel::test::companion::countAssertions;
using dravel::test::companion::kOldStamp;
using dravel::test::companion::StampWindow;
using dravel::test::resident::InstalledTable;
using mirel::app::gamedata::ResidentEpkPacks;
using mirel::app::gamedata::zym::GameDataSystem;
using mirel::app::gamedata::zym::TalvekSystemEntry;

// Rows of "gamedata/talvek_patrons.txt", by companion number and slot:
// companion 0 (slot 0, row 1) starts with patron row 3, which is also its
// final one; companion 2 (slot 1, row 2) goes from patron row 1 to row 5;
// companion 3 (slot 2) has no row.
constexpr std::int32_t kFirstIsFinal = 0;
constexpr std::int32_t kTwoPatrons = 2;
constexpr std::int32_t kTwoPatronsSlot = 1;
// Rows count from 1 and slots from 0, so patron row 5 is slot 4.
constexpr std::int32_t kTwoPatronsFinal = 4;
constexpr std::int32_t kWithoutRow = 3;
constexpr std::int32_t kWithoutRowSlot = 2;

// Comparing two of these texts covers the whole record, stamps included, which is how the refused
// calls below are shown to change nothing.
std::string saved(const GameDataSystem& system)
{
    std::string text;
    system.saveJson(text);
    return text;
}

// Pairs a reset system with the fixture's patron rows. The system is given no table:
// changePatron() and setPatronUnknown() find the rows in the resident pack, so this object must
// live as long as the calls do.
class PatronRows {
public:
    PatronRows()
        : table_("talvek_data", &ResidentEpkPacks::talvekData, dravel::test::readFixture("gamedata/talvek_patrons.txt"))
    {
        system.reset();
    }
    // To be asserted first: a companion without a row skips the final-patron test, so a failed
    // load would surface as wrong patron results further down.
    bool loaded() const { return table_.loaded(); }

    GameDataSystem system;

private:
    InstalledTable table_;
};

// A change is refused once the companion is with its final patron. While the current patron is
// still 9, meaning none, the row's first patron stands in for it in that test.
TEST(CompanionState, FinalPatronStopsChange)
{
    PatronRows rows;
    ASSERT_TRUE(rows.loaded());
    GameDataSystem& system = rows.system;

    // Without a patron of its own, the row's first patron counts, and it is
    // the last one.
    system.statusChara[0].lastDbUpdateTime = kOldStamp;
    // The first and the final patron are both row 3, so the change to 5 is refused although no
    // patron was set; the entry keeps 9 and its stamp.
    system.changePatron(kFirstIsFinal, 5);
    EXPECT_EQ(system.getCurrentPatron(0), 9);
    EXPECT_EQ(system.statusChara[0].lastDbUpdateTime, kOldStamp);

    StampWindow window;
    // The first patron, row 1, is slot 0 and the final one is slot 4, so this change passes. The
    // next passes too, as 1 is not 4; after it the companion is with its final patron.
    system.changePatron(kTwoPatrons, 1);
    // changePatron() takes the companion number, but getCurrentPatron() takes the slot: companion
    // 2 is read through slot 1.
    EXPECT_EQ(system.getCurrentPatron(kTwoPatronsSlot), 1);
    system.changePatron(kTwoPatrons, kTwoPatronsFinal);
    EXPECT_EQ(system.getCurrentPatron(kTwoPatronsSlot), kTwoPatronsFinal);
    EXPECT_TRUE(window.contains(system.statusChara[kTwoPatronsSlot].lastDbUpdateTime));
    system.statusChara[kTwoPatronsSlot].lastDbUpdateTime = kOldStamp;
    system.changePatron(kTwoPatrons, 1);
    EXPECT_EQ(system.getCurrentPatron(kTwoPatronsSlot), kTwoPatronsFinal) << "with its final patron";
    EXPECT_EQ(system.statusChara[kTwoPatronsSlot].lastDbUpdateTime, kOldStamp);

    // No row, no test.
    system.changePatron(kWithoutRow, kTwoPatronsFinal);
    // Leaving slot 4 works here, although the same slot held companion 2 fast: what is final
    // depends on the companion's own row.
    system.changePatron(kWithoutRow, 0);
    EXPECT_EQ(system.getCurrentPatron(kWithoutRowSlot), 0);

    // The same patron again leaves the stamp alone.
    system.statusChara[kWithoutRowSlot].lastDbUpdateTime = kOldStamp;
    system.changePatron(kWithoutRow, 0);
    EXPECT_EQ(system.statusChara[kWithoutRowSlot].lastDbUpdateTime, kOldStamp);
}

// The second argument is the value knowpatron receives: false forgets the patron, true learns it.
// Forgetting is refused while the companion is with its final patron, by the same test that stops
// changePatron().
TEST(CompanionState, PatronStaysKnownWithTheFinalPatron)
{
    PatronRows rows;
    ASSERT_TRUE(rows.loaded());
    GameDataSystem& system = rows.system;
    // Starts with every patron known, so that a refused call to forget can be told from one that
    // worked.
    for (TalvekSystemEntry& entry : system.statusChara) {
        entry.knowpatron = true;
    }

    // Companion 0 has no patron of its own yet, but its row's first patron is also the final one,
    // so it counts as being with it.
    system.setPatronUnknown(kFirstIsFinal, false);
    EXPECT_TRUE(system.statusChara[0].knowpatron);
    system.setPatronUnknown(kWithoutRow, false);
    EXPECT_FALSE(system.statusChara[kWithoutRowSlot].knowpatron);

    system.setPatronUnknown(kTwoPatrons, false);
    EXPECT_FALSE(system.statusChara[kTwoPatronsSlot].knowpatron) << "not yet with its final patron";
    // From here on the current patron equals the final one, so the same call to forget that worked
    // above is refused at the end.
    system.changePatron(kTwoPatrons, kTwoPatronsFinal);
    StampWindow window;
    system.setPatronUnknown(kTwoPatrons, true);
    EXPECT_TRUE(system.statusChara[kTwoPatronsSlot].knowpatron) << "learning the patron is always written";
    EXPECT_TRUE(window.contains(system.statusChara[kTwoPatronsSlot].lastDbUpdateTime));
    system.setPatronUnknown(kTwoPatrons, false);
    EXPECT_TRUE(system.statusChara[kTwoPatronsSlot].knowpatron);

    // The refused call at the top left knowpatron true, so learning the patron again changes
    // nothing.
    system.statusChara[0].lastDbUpdateTime = kOldStamp;
    system.setPatronUnknown(kFirstIsFinal, true);
    EXPECT_EQ(system.statusChara[0].lastDbUpdateTime, kOldStamp) << "unchanged, unstamped";
}

TEST(CompanionState, SystemRefusesNumbersAndSlotsWithoutAnEntry)
{
    GameDataSystem system;
    system.reset();
    const std::string before = saved(system);
    CapturingSink sink;
    // Two numbers with three calls each give the six assertions counted below. Both values of the
    // flag are tried, since learning and forgetting follow different rules.
    for (const std::int32_t number : {10, -1}) {
        system.changePatron(number, 1);
        system.setPatronUnknown(number, true);
        system.setPatronUnknown(number, false);
    }
    EXPECT_EQ(saved(system), before);
    EXPECT_EQ(countAssertions(sink, "false"), 6);

    sink.clear();
    EXPECT_EQ(system.getCurrentPatron(10), 9);
    EXPECT_FALSE(system.isSkillUsed(10, 0));
    // Slot 0 exists; it is bit 32, one past the mask's last bit, that is refused here.
    EXPECT_FALSE(system.isSpecialUsed(0, 32));
    EXPECT_EQ(countAssertions(sink, "false"), 3);
}

// Opens every flag and bit but leaves the history alone: seeend and both stamps keep the values
// planted here, while the patron goes back to 9.
TEST(CompanionState, OpenAllForDebug)
{
    GameDataSystem system;
    system.reset();
    system.seeend = 6;
    system.statusChara[3].currentpatron = 2;
    system.statusChara[3].lastDbUpdateTime = 11;
    system.statusChara[3].lastSeeMenuTime = 12;
    system.openAllForDebug();

    EXPECT_TRUE(system.prologueflag && system.lastepflag);
    EXPECT_EQ(system.weaponlist, ~0ull);
    EXPECT_EQ(system.brummelstamp, ~0ull);
    for (const std::uint64_t word : system.flowopen) {
        EXPECT_EQ(word, ~0ull);
    }
    EXPECT_EQ(system.seeend, 6u);
    for (const TalvekSystemEntry& e : system.statusChara) {
        EXPECT_TRUE(e.listopen && e.statusopen && e.knowpatron && e.knowhiddenname);
        EXPECT_EQ(e.currentpatron, 9);
        // The and equals ~0u just when both masks have every bit set.
        EXPECT_EQ(e.useskillmask & e.usespecialmask, ~0u);
    }
    EXPECT_EQ(system.statusChara[3].lastDbUpdateTime, 11);
    EXPECT_EQ(system.statusChara[3].lastSeeMenuTime, 12);
}

TEST(CompanionState, SystemSavedFormLoadsBack)
{
    GameDataSystem system;
    system.reset();
    const auto root = mirel::app::gamedata::parseJsonObject(saved(system));
    ASSERT_NE(root, nullptr);
    // The two flags, statusChara, flowopen, the three numbers checked below and the nested jinja
    // record make eight.
    EXPECT_EQ(json_object_size(root.get()), 8u);
    EXPECT_TRUE(json_is_false(json_object_get(root.get(), "prologueflag")));
    EXPECT_TRUE(json_is_false(json_object_get(root.get(), "lastepflag")));
    const json_t* entries = json_object_get(root.get(), "statusChara");
    ASSERT_EQ(json_array_size(entries), 10u);
    // One member fewer than an entry of the current play's context, because listbyst is not part
    // of this record.
    EXPECT_EQ(json_object_size(json_array_get(entries, 9)), 9u);
    EXPECT_EQ(json_object_get(json_array_get(entries, 0), "listbyst"), nullptr);
    EXPECT_EQ(json_integer_value(json_object_get(json_array_get(entries, 0), "currentpatron")), 9);
    EXPECT_EQ(json_array_size(json_object_get(root.get(), "flowopen")), 32u);
    for (const char* key : {"weaponlist", "seeend", "brummelstamp"}) {
        EXPECT_TRUE(json_is_integer(json_object_get(root.get(), key))) << key;
    }

    // Every bit set writes -1 and reads back.
    system.openAllForDebug();
    // openAllForDebug() leaves seeend as it was, so it is set by hand to the sign bit alone, the
    // lowest value a signed 64-bit number can hold.
    system.seeend = 1ull << 63;
    // The last word, with its highest and lowest bits set, is saved as -2^63 + 1 and must come
    // back with both.
    system.flowopen[31] = 0x8000000000000001ull;
    system.statusChara[8].lastSeeMenuTime = std::numeric_limits<std::int64_t>::max();
    const std::string text = saved(system);
    EXPECT_NE(text.find("\"brummelstamp\": -1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"useskillmask\": -1"), std::string::npos) << text;
    GameDataSystem loaded;
    loaded.reset();
    loaded.loadJson(text);
    EXPECT_EQ(saved(loaded), text);
    EXPECT_EQ(loaded.flowopen[31], 0x8000000000000001ull);
}

// The record is saved nested under "jinja", with emaList_ written as "plaques". The search for the
// exact text fixes the names, their order and the order of the list, which stays 3, 1 and is not
// sorted.
TEST(ShrineRecord, SavedAsMemberOfTheSystemRecord)
{
    GameDataSystem system;
    system.reset();
    EXPECT_EQ(system.jinja.money_, 1000) << "a new record starts with 1000 yen";
    EXPECT_TRUE(system.jinja.emaList_.empty());
    EXPECT_FALSE(system.jinja.known_);
    system.jinja.money_ = 420;
    system.jinja.emaList_ = {3, 1};
    system.jinja.known_ = true;
    const std::string text = saved(system);
    EXPECT_NE(text.find(R"("jinja": {"money": 420, "plaques": [3, 1], "known": true})"), std::string::npos) << text;
    GameDataSystem loaded;
    loaded.reset();
    loaded.loadJson(text);
    EXPECT_EQ(loaded.jinja.money_, 420);
    EXPECT_EQ(loaded.jinja.emaList_, (std::vector<std::int32_t>{3, 1}));
    EXPECT_TRUE(loaded.jinja.known_);

    // A save from before the record keeps the start values; a negative
    // amount or a value of another type is not taken.
    GameDataSystem old;
    old.reset();
    old.loadJson(R"({"seeend": 1})");
    EXPECT_EQ(old.jinja.money_, 1000);
    // The refused amount gives 0, not the 1000 held before. In the list just the element of the
    // wrong type is dropped, and its neighbours close up in order.
    old.loadJson(R"({"jinja": {"money": -5, "plaques": [1, "x", 2], "known": 1}})");
    EXPECT_EQ(old.jinja.money_, 0);
    EXPECT_EQ(old.jinja.emaList_, (std::vector<std::int32_t>{1, 2}));
    EXPECT_FALSE(old.jinja.known_);
}

TEST(CompanionState, SystemLoadRules)
{
    GameDataSystem system;
    system.reset();
    // 9 in every word and values other than the reset ones below make it visible which members a
    // load writes and which it leaves.
    system.flowopen.fill(9);
    system.prologueflag = true;
    system.seeend = 3;
    system.brummelstamp = 4;

    // "flowopen" of 100 elements: the 32 words are taken, the rest refused.
    std::string words;
    // Element i holds the number i, so a word taken from the wrong position shows at once.
    for (int i = 0; i < 100; ++i) {
        words += (i == 0 ? "" : ", ") + std::to_string(i);
    }
    // Must exist before the load, so that the message about the refused elements is captured.
    CapturingSink sink;
    system.loadJson(R"({"flowopen": [)" + words + R"(], "prologueflag": 1, "seeend": "x"})");
    for (std::size_t i = 0; i < system.flowopen.size(); ++i) {
        EXPECT_EQ(system.flowopen[i], i) << i;
    }
    EXPECT_TRUE(sink.contains("flowopen: 100 elements, only the first 32 kept"));
    EXPECT_FALSE(system.prologueflag) << "only true sets a flag";
    EXPECT_EQ(system.seeend, 0u) << "a number of another type gives 0";
    EXPECT_EQ(system.brummelstamp, 4u) << "an absent member stays";

    // A short array fills its words; other types read as 0.
    system.loadJson(R"({"flowopen": [7, "8", null]})");
    EXPECT_EQ(system.flowopen[0], 7u);
    EXPECT_EQ(system.flowopen[1], 0u);
    EXPECT_EQ(system.flowopen[2], 0u);
    // Still 3 from the previous load: a short array leaves the words past its end unchanged,
    // whereas the unreadable elements before it were set to 0.
    EXPECT_EQ(system.flowopen[3], 3u);

    // Fifty companion elements: the ten entries are read, the rest ignored.
    std::string elements;
    // Element i carries patron i, so slot 0 must read 0 and slot 9 must read 9; elements 10 to 49
    // have no entry to go to.
    for (int i = 0; i < 50; ++i) {
        elements += (i == 0 ? "" : ", ") + std::string(R"({"currentpatron": )") + std::to_string(i) + "}";
    }
    system.loadJson(R"({"statusChara": [)" + elements + "]}");
    EXPECT_EQ(system.getCurrentPatron(9), 9);
    EXPECT_EQ(system.getCurrentPatron(0), 0);
}

} // namespace zym_game_data_system_test
