// The story-flag tags over the flow case's configuration: each companion
// tag writes both records and takes its notice from the play's record, the
// revert handlers take back the play's record only, jumps walk them in
// order, the replay flag silences the notices, the patron, weapon, route
// and flowchart tags, the values that are refused, and which names are
// story-flag commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../gamedata/InstalledTable.h"
#include "../KagHostFixture.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/gamedata/zym/ZymDataUtil.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/compile/KAGTagRegistry.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/sysmessage/SysMessageManager.h"

namespace dravel::test::flagtags {

using namespace mirel::app::krkrz;
namespace zym = mirel::app::gamedata::zym;
using mirel::app::sysmessage::SysMessageManager;

// Companion numbers in the case's "talveks": arden is slot 0 with the
// skills "parry", "feint" and the special "rally"; bryce is slot 7 with the
// skills "s0" to "s32"; elwin is slot 3.
constexpr std::int32_t kArden = 0;
// These are positions in the configured companion list, not record indexes: bryce is number 1 but
// keeps his record in slot 7, and elwin is number 4 with slot 3. Go through slot() before indexing
// a record.
constexpr std::int32_t kBryce = 1;
constexpr std::int32_t kElwin = 4;
constexpr const char* kTalvek = "string_msg_newtalvek";
constexpr const char* kWeapon = "string_msg_newweapon";
// Far below the present time in seconds, so a stamp that still reads 5 proves that no write
// refreshed it.
constexpr std::int64_t kOldStamp = 5;

// Runs tag handlers directly against records the fixture owns. GoogleTest builds a new fixture for
// each test, while the configuration, the story frame state and the data root pointer are
// process-wide, so the constructor sets them up and the destructor clears them again.
class FlagTags : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the records, the scenario and the frame, and
    // destroyed after them.
    dravel::test::kag::StoryHostScope storyHost_;

    // All members exist by the time this body runs, so the main frame has already switched
    // developer support off and the saved value can be put back here.
    FlagTags()
    {
        mirel::app::loader::environment::setDeveloperSupport(developer_);
        KAGConfig::loadText(readFixture("kag/flow/KAGConfig.json"), "KAGConfig.json");
        StoryFrameState::instance().reset();
        resetRecords();
        zym::GameDataRoot::setInstance(&root_);
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while root_
    // is still alive and does not outlast it.
    ~FlagTags() override
    {
        zym::GameDataRoot::setInstance(nullptr);
        StoryFrameState::instance().reset();
        KAGConfig::release();
    }

    // Lets one test run several cases from a clean start. It leaves the configuration and the
    // story frame state alone, so a replay flag set by a test survives it.
    void resetRecords()
    {
        root_.system.reset();
        root_.context.reset();
        freshNotices();
    }
    // Swapping in a new manager drops the whole queue, so later checks see just what was posted
    // after this call.
    void freshNotices() { frame_.sysMessageManager_ = std::make_shared<SysMessageManager>(nullptr); }
    // The first queued notice's display time, in ms.
    std::int64_t firstNoticeTime() const { return frame_.sysMessageManager_->messages().front().remainingMs; }
    // Names come back in queue order. Comparing them with a one-element list therefore checks the
    // number of notices as well as the name.
    std::vector<std::string> notices() const
    {
        std::vector<std::string> names;
        for (const auto& message : frame_.sysMessageManager_->messages()) {
            names.push_back(message.name);
        }
        return names;
    }

    // Calls the handler on scenario_ without compiling a script: ScenarioData supplies the handler
    // for the name, and the tag starts at elapsed time 0. The result is the handler's own; the
    // tests expect 1 even from a refused value.
    int run(const char* name, KAGAttributeMap attributes = {})
    {
        ScenarioData data(name, std::move(attributes));
        // The outer parentheses are required, because a call binds tighter than the
        // pointer-to-member operator.
        return (scenario_.*data.handler)(nullptr, &data, 0);
    }
    // Calls the tag's second handler, with kRevertElapsed in place of a running time. The tag must
    // have such a handler, since calling through a null pointer to member is undefined.
    int revert(const char* name, KAGAttributeMap attributes = {})
    {
        ScenarioData data(name, std::move(attributes));
        return (scenario_.*data.revertHandler)(nullptr, &data, SubSchedule::kRevertElapsed);
    }

    // Turns a companion number into the index both records share, for example 1 into 7. There is
    // no range check, so pass just numbers the loaded configuration knows.
    static std::size_t slot(std::int32_t number)
    {
        return static_cast<std::size_t>(zym::ZymDataUtil::talvekSlot(number));
    }
    // Returns a reference into the installation's record, so a test can also plant a value there,
    // such as an old stamp.
    zym::TalvekSystemEntry& system(std::int32_t number) { return root_.system.statusChara[slot(number)]; }
    zym::TalvekContextEntry& play(std::int32_t number) { return root_.context.statusChara[slot(number)]; }

    // Both records as saved, stamps included.
    std::string saved() const
    {
        std::string system;
        std::string context;
        root_.system.saveJson(system);
        root_.context.saveJson(context);
        // Joining the two texts lets one comparison notice a change in either record.
        return system + context;
    }

    zym::GameDataRoot root_;
    KagScenario scenario_{"story_flags.ks", KagScenario::kNoStartLine, {}};

private:
    // The main frame turns the loader's developer support off; it is put back.
    bool developer_ = mirel::app::loader::environment::isDeveloperSupport();
    // Must stay below developer_: members are initialised in declaration order, and the flag has
    // to be read before this constructor changes it.
    mirel::app::frame::MainFrame frame_{640, 480};
};

// Loads the script into the scenario and lists its spans in track order. The pointers still belong
// to the scenario's track, so they must not be used after the scenario is gone.
std::vector<ScenarioSpan*> compiledSpans(KagScenario& scenario, const char* script)
{
    scenario.onLoaded(script);
    std::vector<ScenarioSpan*> spans;
    // The cast is unchecked and relies on the track's head being a ScenarioSpan; an empty track
    // gives an empty list.
    for (auto* span = static_cast<ScenarioSpan*>(scenario.track()->head()); span != nullptr; span = span->nextSpan()) {
        spans.push_back(span);
    }
    return spans;
}

// Each case passes four stages on the same records: first use, repeat, revert, and use after the
// revert. They separate the two decisions a tag makes: the play's record decides on the notice,
// and a change in the installation's record decides on the stamp.
TEST_F(FlagTags, CompanionTagsNoticeWhatIsNewToThePlay)
{
    // The tags write different fields, so each case brings its own predicates for the two records.
    struct Case {
        const char* tag;
        KAGAttributeMap attributes;
        std::function<bool(const zym::TalvekSystemEntry&)> systemSet;
        std::function<bool(const zym::TalvekContextEntry&)> playSet;
    };
    // Masks hold one bit per position in the companion's own list: "feint" is second, so its bit
    // is 1 << 1 = 2, and "rally" is first among the specials, giving 1.
    const Case cases[] = {
        {"encounttalvek",
         {{"name", "arden"}},
         [](const zym::TalvekSystemEntry& e) { return e.statusopen && e.listopen; },
         [](const zym::TalvekContextEntry& e) { return e.statusopen && e.listopen && e.listbyst; }},
        {"canseeStatusMenu",
         {{"name", "arden"}},
         [](const zym::TalvekSystemEntry& e) { return e.listopen; },
         [](const zym::TalvekContextEntry& e) { return e.listopen; }},
        {"knowPatronName",
         {{"name", "arden"}},
         [](const zym::TalvekSystemEntry& e) { return e.knowpatron; },
         [](const zym::TalvekContextEntry& e) { return e.knowpatron; }},
        {"knowhiddenname",
         {{"name", "arden"}},
         [](const zym::TalvekSystemEntry& e) { return e.knowhiddenname; },
         [](const zym::TalvekContextEntry& e) { return e.knowhiddenname; }},
        {"useSkill",
         {{"name", "arden"}, {"skill", "feint"}},
         [](const zym::TalvekSystemEntry& e) { return e.useskillmask == 2u; },
         [](const zym::TalvekContextEntry& e) { return e.useskillmask == 2u; }},
        {"usespecial",
         {{"name", "arden"}, {"special", "rally"}},
         [](const zym::TalvekSystemEntry& e) { return e.usespecialmask == 1u; },
         [](const zym::TalvekContextEntry& e) { return e.usespecialmask == 1u; }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.tag);
        resetRecords();
        // Taken before the tag runs. Stamps count whole seconds, so a write within the same second
        // may equal it, hence the comparison with "at least".
        const std::int64_t start = zym::nowSeconds();
        ASSERT_EQ(run(item.tag, item.attributes), 1);
        EXPECT_TRUE(item.systemSet(system(kArden)));
        EXPECT_GE(system(kArden).lastDbUpdateTime, start);
        EXPECT_TRUE(item.playSet(play(kArden)));
        EXPECT_EQ(notices(), std::vector<std::string>{kTalvek});
        EXPECT_EQ(firstNoticeTime(), 3000);

        // Known to the play: no notice, and the unchanged installation
        // record keeps its stamp.
        freshNotices();
        // Planting the old stamp makes a needless rewrite visible, even within the second of the
        // first run.
        system(kArden).lastDbUpdateTime = kOldStamp;
        run(item.tag, item.attributes);
        EXPECT_TRUE(notices().empty());
        EXPECT_EQ(system(kArden).lastDbUpdateTime, kOldStamp);

        // The revert takes back the play's record only, quietly.
        ASSERT_EQ(revert(item.tag, item.attributes), 1);
        EXPECT_FALSE(item.playSet(play(kArden)));
        EXPECT_TRUE(item.systemSet(system(kArden)));
        EXPECT_TRUE(notices().empty());

        // New to this play again though the installation knew it.
        run(item.tag, item.attributes);
        // The revert cleared the play's flag, so the notice returns, while the installation's
        // record had nothing to change and keeps the planted stamp.
        EXPECT_EQ(notices(), std::vector<std::string>{kTalvek});
        EXPECT_EQ(system(kArden).lastDbUpdateTime, kOldStamp);
    }
}

// Checks listbyst, which records whether the encounter itself opened the list, by going back over
// the same two tags in both orders.
TEST_F(FlagTags, BackwardJumpClearsListByStatus)
{
    // The encounter opens the list and marks it as its own; the status menu
    // then finds it open and says nothing. Going back over both closes it.
    const std::vector<ScenarioSpan*> spans =
        compiledSpans(scenario_, "@encountTalvek name=arden\n@canSeeStatusMenu name=arden\n@r\n");
    // The script gives one span per command, the last being the plain "@r" that serves as the end
    // point below. The assertion stops the test before a missing span is indexed.
    ASSERT_EQ(spans.size(), 3u);
    scenario_.applyFlagCommands(spans[0], spans[2], true, true);
    EXPECT_TRUE(play(kArden).statusopen && play(kArden).listopen && play(kArden).listbyst);
    // One notice for two tags: the encounter has already set listopen in the play, so the status
    // menu tag finds nothing new.
    EXPECT_EQ(notices(), std::vector<std::string>{kTalvek});
    freshNotices();
    // With a null end the walk back runs to the start of the track, so both commands are reverted,
    // the later one first.
    scenario_.applyFlagCommands(spans[1], nullptr, false, false);
    // The negated "or" demands that each of the three flags is clear, not just one of them.
    EXPECT_FALSE(play(kArden).statusopen || play(kArden).listopen || play(kArden).listbyst);
    EXPECT_TRUE(system(kArden).statusopen && system(kArden).listopen);
    EXPECT_TRUE(notices().empty());

    // A list the status menu opened before the encounter stays open when
    // only the encounter is taken back.
    resetRecords();
    // A second scenario holds the swapped script, so the track of the first is left as it was.
    KagScenario other("other.ks", KagScenario::kNoStartLine, {});
    const std::vector<ScenarioSpan*> reversed =
        compiledSpans(other, "@canSeeStatusMenu name=arden\n@encountTalvek name=arden\n@r\n");
    ASSERT_EQ(reversed.size(), 3u);
    other.applyFlagCommands(reversed[0], reversed[2], true, true);
    // The list was already open when the encounter ran, so the encounter did not claim it.
    EXPECT_FALSE(play(kArden).listbyst);
    // The end span is not reverted itself: the walk takes back the encounter and stops before the
    // status menu tag, which is why listopen remains set.
    other.applyFlagCommands(reversed[1], reversed[0], false, false);
    EXPECT_FALSE(play(kArden).statusopen);
    EXPECT_TRUE(play(kArden).listopen);
}

TEST_F(FlagTags, ReplayFlagPostsNoNotice)
{
    // The flag stays set for the whole test; the fixture's destructor resets it.
    StoryFrameState::instance().sceneReplay[0] = 1;
    const std::pair<const char*, KAGAttributeMap> tags[] = {
        {"encountTalvek", {{"name", "arden"}}},
        {"canSeeStatusMenu", {{"name", "bryce"}}},
        {"knowPatronName", {{"name", "elwin"}}},
        {"unknownpatron", {{"name", "elwin"}}},
        {"knowHiddenName", {{"name", "elwin"}}},
        {"useSkill", {{"name", "arden"}, {"skill", "parry"}}},
        {"useSpecial", {{"name", "arden"}, {"special", "rally"}}},
        {"useWeapon", {{"name", "lance"}}},
        {"changePatronPelora", {}},
        {"changepatronyunn", {}},
    };
    // The tags run in order on the same records, so later ones build on earlier ones:
    // unknownpatron must follow knowPatronName to have something to clear for elwin.
    for (const auto& tag : tags) {
        EXPECT_EQ(run(tag.first, tag.second), 1) << tag.first;
    }
    EXPECT_TRUE(notices().empty());
    // The records are written all the same.
    EXPECT_TRUE(play(kArden).statusopen && play(kBryce).listopen && play(kElwin).knowhiddenname);
    EXPECT_FALSE(play(kElwin).knowpatron);
    // "parry" is arden's first skill, so it sets bit 0.
    EXPECT_EQ(play(kArden).useskillmask, 1u);
    // The bit is the weapon's slot rather than its place in the list: "lance" stands at position 3
    // but has slot 4.
    EXPECT_EQ(root_.context.weaponlist, 1u << 4);
    EXPECT_EQ(play(kElwin).currentpatron, 2);
    EXPECT_EQ(system(kArden).currentpatron, 1);
}

TEST_F(FlagTags, PatronChangesAndTheirReverts)
{
    // The value after a revert is listed separately because it belongs to the tag and is not the
    // patron held before the last run. Running changePatronPelora twice stores 2 both times, yet
    // its revert leaves 6.
    struct Case {
        const char* tag;
        std::int32_t companion;
        std::int32_t patron;
        std::int32_t reverted;
    };
    const Case cases[] = {
        {"changePatronZadizu", 0, 4, 0},
        {"changepatronyunn", 0, 1, 0},
        {"changePatronPelora", 4, 2, 6},
        {"changeRiveziPatronZadizu", 2, 4, 1},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.tag);
        resetRecords();
        run(item.tag);
        EXPECT_EQ(system(item.companion).currentpatron, item.patron);
        EXPECT_EQ(play(item.companion).currentpatron, item.patron);
        EXPECT_EQ(notices(), std::vector<std::string>{kTalvek});
        // No test whether the patron was already the same.
        freshNotices();
        // Unlike the companion flags, a repeated patron change is announced again, so a second
        // notice is expected here.
        run(item.tag);
        EXPECT_EQ(notices(), std::vector<std::string>{kTalvek});
        freshNotices();
        revert(item.tag);
        EXPECT_EQ(play(item.companion).currentpatron, item.reverted);
        EXPECT_EQ(system(item.companion).currentpatron, item.patron);
        EXPECT_TRUE(notices().empty());
    }

    // unknownpatron tells only a patron this play knew, and its revert
    // makes it known again.
    resetRecords();
    // After the reset this play knows no patron for elwin, so there is nothing to announce.
    run("unknownpatron", {{"name", "elwin"}});
    EXPECT_TRUE(notices().empty());
    run("knowpatronname", {{"name", "elwin"}});
    // Drops the notice that knowpatronname posted, leaving the next check to see the one from
    // unknownpatron.
    freshNotices();
    run("unknownpatron", {{"name", "elwin"}});
    EXPECT_EQ(notices(), std::vector<std::string>{kTalvek});
    // The forward tag clears the flag in both records, whereas its revert below sets it again in
    // the play's record alone.
    EXPECT_FALSE(play(kElwin).knowpatron || system(kElwin).knowpatron);
    revert("unknownpatron", {{"name", "elwin"}});
    EXPECT_TRUE(play(kElwin).knowpatron);
    EXPECT_FALSE(system(kElwin).knowpatron);
}

TEST_F(FlagTags, FinalPatronKeepsTheInstallationRecord)
{
    // Row 1 (companion 0) starts with its final patron; row 2 (companion 2)
    // goes from patron row 1 to its final row 5.
    const resident::InstalledTable rows("talvek_data", &mirel::app::gamedata::ResidentEpkPacks::talvekData,
                                        readFixture("gamedata/talvek_patrons.txt"));
    ASSERT_TRUE(rows.loaded());
    // Companion 0 already has its final patron in the table, so the installation's record keeps
    // its reset value. The play's record still takes patron 4 and the notice still appears.
    run("changePatronZadizu");
    EXPECT_EQ(system(0).currentpatron, zym::ZymDataUtil::kNoPatronSlot);
    EXPECT_EQ(play(0).currentpatron, 4);
    EXPECT_EQ(notices(), std::vector<std::string>{kTalvek});

    // Not yet with its final patron: the change is made.
    run("changeRiveziPatronZadizu");
    // The table's final row for this companion is 5 and its current one is 1, so the
    // installation's record accepts the new value.
    EXPECT_EQ(system(2).currentpatron, 4);
}

TEST_F(FlagTags, WeaponsBySlotWithTheirNotice)
{
    struct Case {
        const char* name;
        std::uint64_t bit;
    };
    // Positions 3 and 4 of "weapons" trade slots.
    const Case cases[] = {{"lance", 1u << 4}, {"mace", 1u << 3}, {"sword", 1u}, {"trident", 1u << 16}};
    // Whole masks are compared, so a stray bit would fail as well. "trident" has bit 16, the last
    // of the 17 slots, which are numbered from 0.
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        resetRecords();
        run("useweapon", {{"name", item.name}});
        EXPECT_EQ(root_.system.weaponlist, item.bit);
        EXPECT_EQ(root_.context.weaponlist, item.bit);
        EXPECT_EQ(notices(), std::vector<std::string>{kWeapon});
        EXPECT_EQ(firstNoticeTime(), 3000);
        freshNotices();
        run("useWeapon", {{"name", item.name}});
        EXPECT_TRUE(notices().empty());
        revert("useWeapon", {{"name", item.name}});
        EXPECT_EQ(root_.context.weaponlist, 0u);
        EXPECT_EQ(root_.system.weaponlist, item.bit);
    }

    // A weapon past the 17 slots is announced without a bit.
    resetRecords();
    // Replaces the fixture's configuration for the rest of this test. The letters "a" to "q" fill
    // positions 0 to 16, which puts "beyond" at 17, the first position without a slot.
    KAGConfig::loadText(R"({"weapons": ["a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
                                        "p", "q", "beyond"]})",
                        "KAGConfig.json");
    run("useWeapon", {{"name", "beyond"}});
    EXPECT_EQ(notices(), std::vector<std::string>{kWeapon});
    // The "or" of the two masks is zero only if both are zero.
    EXPECT_EQ(root_.system.weaponlist | root_.context.weaponlist, 0u);
}

// Every refusal must leave both records and the notice queue as they were, whether the tag runs
// forward or back.
TEST_F(FlagTags, RefusedValuesWarnAndChangeNothing)
{
    struct Case {
        const char* tag;
        KAGAttributeMap attributes;
        // In the warning beside the tag's name; empty: no warning.
        const char* value;
        // The condition text expected in the log, or null where the case looks for no assertion.
        const char* assertion;
    };
    // The cases sit at the edges of what is accepted: names are case-sensitive, a skill must
    // belong to the named companion, skill index 32 is one past a 32-bit mask, node numbers run
    // from 0 to 1023, and "0x21" is refused although it would be 33 in hexadecimal.
    const Case cases[] = {
        {"encountTalvek", {{"name", "nobody"}}, "nobody", nullptr},
        {"knowPatronName", {{"name", "ARDEN"}}, "ARDEN", nullptr},
        {"useSkill", {{"name", "bryce"}, {"skill", "s32"}}, "s32", "skillnum < 32"},
        {"useSkill", {{"name", "arden"}, {"skill", "s3"}}, "s3", nullptr},
        {"useSpecial", {{"name", "arden"}}, "", "!name.empty() && !special.empty()"},
        {"useSkill", {{"skill", "parry"}}, "", "!name.empty() && !skill.empty()"},
        {"useWeapon", {{"name", "Lance"}}, "Lance", nullptr},
        {"openflowchart", {{"no", "1024"}}, "1024", nullptr},
        {"openflowchart", {{"no", "-1"}}, "-1", nullptr},
        {"openflowchart", {{"no", "abc"}}, "abc", nullptr},
        {"openflowchart", {{"no", "0x21"}}, "0x21", nullptr},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(std::string(item.tag) + " " + item.value);
        // The records are not reset between cases; since no case may change them, each snapshot
        // should equal the one before.
        const std::string before = saved();
        const ScopedLogThreshold threshold(200);
        CapturingSink sink;
        // A refused value still returns 1, the same result as a tag that did its work.
        EXPECT_EQ(run(item.tag, item.attributes), 1);
        // Tags without a revert handler are skipped here, because revert() would call through a
        // null pointer.
        if (findTagHandler(kagRevertTagMap(), item.tag) != nullptr) {
            EXPECT_EQ(revert(item.tag, item.attributes), 1);
        }
        EXPECT_EQ(saved(), before);
        EXPECT_TRUE(notices().empty());
        // The search text ends with a space, so that a value such as "s3" is not found inside a
        // longer one such as "s32".
        if (*item.value != '\0') {
            EXPECT_TRUE(sink.contains(std::string("warning: @") + item.tag + " ") &&
                        sink.contains(std::string("=") + item.value + " "));
        }
        if (item.assertion != nullptr) {
            EXPECT_TRUE(sink.contains(std::string("[") + item.assertion + "] <mirel assertion failed>"));
        }
    }
    // The last bit is still one.
    run("useSkill", {{"name", "bryce"}, {"skill", "s31"}});
    // The literal has to be unsigned: bit 31 is the sign bit of a 32-bit int.
    EXPECT_EQ(system(kBryce).useskillmask, 1u << 31);
    EXPECT_EQ(play(kBryce).useskillmask, 1u << 31);
}

TEST_F(FlagTags, RouteAndFlowchartNodes)
{
    struct Route {
        const char* name;
        std::int32_t route;
    };
    // Lies outside the routes 0 to 2, so a refused name can be told from one that selected a
    // route. It is stored anew before each name, or an earlier result could pass for the present
    // one.
    constexpr std::int32_t kUnchanged = 7;
    const Route routes[] = {
        {"ケストル", 0}, {"ユン", 1}, {"ペローラ", 2}, {"ユン ", kUnchanged}, {"kestle", kUnchanged}};
    for (const Route& item : routes) {
        root_.context.route = kUnchanged;
        run("selectroute", {{"route", item.name}});
        EXPECT_EQ(root_.context.route, item.route) << item.name;
    }

    const std::int64_t start = zym::nowSeconds();
    run("openflowchart", {{"no", "33"}});
    // Nodes are packed 32 to a word: 33 / 32 = 1 picks the word and 33 % 32 = 1 the bit, giving
    // 0x2. The times are not packed and are indexed by the node number itself.
    EXPECT_EQ(root_.system.flowopen[1], 0x2u);
    EXPECT_GE(root_.system.flowopentime[33], start);
    // Opening it again refreshes its time only.
    root_.system.flowopentime[33] = kOldStamp;
    run("openflowchart", {{"no", "33"}});
    EXPECT_EQ(root_.system.flowopen[1], 0x2u);
    EXPECT_GE(root_.system.flowopentime[33], start);
    // The two ends of the range: 1023 falls on bit 31 of word 31, and 0 on bit 0 of word 0.
    run("openflowchart", {{"no", "1023"}});
    run("openflowchart", {{"no", "0"}});
    EXPECT_EQ(root_.system.flowopen[31], 1u << 31);
    EXPECT_EQ(root_.system.flowopen[0], 1u);
    EXPECT_TRUE(notices().empty());
}

// Works in both directions: every listed name must be a story-flag command, and the count over the
// whole tag map then leaves no room for an unlisted one.
TEST_F(FlagTags, StoryFlagCommandsAreExactlyTheTwentyNames)
{
    // Each spelling with the name whose second handler it shares.
    const std::pair<const char*, const char*> flags[] = {
        {"encountTalvek", "encountTalvek"},
        {"encounttalvek", "encountTalvek"},
        {"useSkill", "useSkill"},
        {"useskill", "useSkill"},
        {"useSpecial", "useSpecial"},
        {"usespecial", "useSpecial"},
        {"useWeapon", "useWeapon"},
        {"useweapon", "useWeapon"},
        {"knowPatronName", "knowPatronName"},
        {"knowpatronname", "knowPatronName"},
        {"unknownpatron", "unknownpatron"},
        {"knowHiddenName", "knowHiddenName"},
        {"knowhiddenname", "knowHiddenName"},
        {"changePatronZadizu", "changePatronZadizu"},
        {"changepatronyunn", "changePatronZadizu"},
        {"changePatronPelora", "changePatronPelora"},
        {"changeRiveziPatronZadizu", "changeRiveziPatronZadizu"},
        {"canSeeStatusMenu", "canSeeStatusMenu"},
        {"canseeStatusMenu", "canSeeStatusMenu"},
        {"canseestatusmenu", "canSeeStatusMenu"},
    };
    for (const auto& flag : flags) {
        const KagCommand command = findCommand(flag.first);
        EXPECT_EQ(command.type, KAGService::kStoryFlagCommandType) << flag.first;
        // Spellings share one revert handler, and so do two different tags: changepatronyunn uses
        // that of changePatronZadizu, as both act on companion 0.
        EXPECT_EQ(command.revertHandler, findTagHandler(kagRevertTagMap(), flag.second)) << flag.first;
        // Needed beside the comparison above, which would also hold if both lookups had found
        // nothing.
        EXPECT_NE(command.revertHandler, nullptr) << flag.first;
    }
    std::size_t typed = 0;
    for (const auto& entry : kagTagMap()) {
        typed += findCommand(entry.first).type == KAGService::kStoryFlagCommandType ? 1 : 0;
    }
    EXPECT_EQ(typed, std::size(flags));
    // These tags change state too, but have the plain type 0 and so do not count as story-flag
    // commands.
    for (const char* plain : {"selectroute", "displayedon", "openflowchart"}) {
        EXPECT_EQ(findCommand(plain).type, 0) << plain;
    }
}

} // namespace dravel::test::flagtags
