// The flow tracker over a small chapter: branches on flags, flag effects,
// choices with only the taken option's effects, node resolution with its
// cycle guard, the end of the prologue and the queries about what lies ahead.
#include "StartStoryBot.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenuWindowsProbe.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "../KagImageFolder.h"
#include "../KagResourceFolder.h"
#include "TempDir.h"
#include "dravel/fw/db/Database.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "hiscore/HiScore.h"

namespace dravel::test::kagflow {

namespace cmn = mirel::app::gamedata::cmn;
namespace zym = mirel::app::gamedata::zym;
namespace menu = mirel::app::menu;
using mirel::app::krkrz::formatNodeTitle;
using mirel::app::krkrz::KAGFcf;
using mirel::app::krkrz::KAGFlowTracker;
using mirel::app::krkrz::StoryFrameState;
namespace KAGConfig = mirel::app::krkrz::KAGConfig;
namespace KAGFcfParser = mirel::app::krkrz::KAGFcfParser;

class FlowTracker : public ::testing::Test {
protected:
    void SetUp() override
    {
        common_.reset();
        cmn::GameDataRoot::setInstance(&common_);
        zym::GameDataRoot::setInstance(&product_);
        KAGConfig::loadText(readFixture("kag/flow/KAGConfig.json"), "KAGConfig.json");
        StoryFrameState::instance().reset();
        menu::MenuApi::initialize();
        fcf_ = tracker_.storeFcf("flow/testchap.fcf", readFixture("kag/flow/testchap.fcf"));
        tracker_.setFcfName("testchap");
    }
    void TearDown() override
    {
        menu::MenuApi::initialize();
        mirel::app::debug::DebugStoryBot::setChoiceHook(nullptr);
        dravel::test::stopStoryBot();
        KAGConfig::release();
        zym::GameDataRoot::setInstance(nullptr);
        cmn::GameDataRoot::setInstance(nullptr);
    }

    std::int32_t local(const char* name) const { return common_.context.getLocalFlag(name); }

    cmn::GameDataRoot common_;
    zym::GameDataRoot product_;
    KAGFlowTracker tracker_;
    std::shared_ptr<KAGFcf> fcf_;
};

TEST_F(FlowTracker, BranchModeTwoAnyCondition)
{
    struct Case {
        int lf;
        int gf;
        int target;
    };
    // Node 2: mode 2 on lf == 1 or gf == 1 leads to 3, else the
    // unconditional branch to 4.
    for (const Case& c : {Case{1, 0, 3}, Case{0, 1, 3}, Case{1, 1, 3}, Case{0, 0, 4}}) {
        common_.context.setLocalFlag("s", "lf", c.lf);
        common_.system.setGameFlag("gf", c.gf);
        EXPECT_EQ(tracker_.chooseBranch(fcf_->getNode(2)), c.target) << c.lf << c.gf;
    }
    // The same branch with mode 1 needs both; when no branch is taken the
    // last one's target follows.
    const auto all = KAGFcfParser::parse("h\n5;SCENE'a'b'c'd'e'f'g'h'i'n'2'2:lf/0/1:gf/0/1:1:3'1:lf/0/9:0:8'0\n");
    common_.context.setLocalFlag("s", "lf", 1);
    common_.system.setGameFlag("gf", 0);
    EXPECT_EQ(tracker_.chooseBranch(all->getNode(5)), 8);
    common_.system.setGameFlag("gf", 1);
    EXPECT_EQ(tracker_.chooseBranch(all->getNode(5)), 3);
    EXPECT_EQ(tracker_.chooseBranch(fcf_->getNode(5)), -1);
}

TEST_F(FlowTracker, ConditionOperatorsAndEffects)
{
    struct Case {
        int op;
        int value;
        bool holds; // with the flag at 3
    };
    common_.context.setLocalFlag("s", "v", 3);
    for (const Case& c : {Case{0, 3, true}, Case{1, 3, false}, Case{2, 4, true}, Case{3, 3, false}, Case{4, 3, true},
                          Case{5, 4, false}, Case{6, 3, false}}) {
        KAGFcf::Node node;
        node.branches.push_back({{{"v", c.op, c.value}}, 1, 1});
        node.branches.push_back({{{"v", 0, -99}}, 1, 2});
        EXPECT_EQ(tracker_.chooseBranch(node) == 1, c.holds) << c.op;
    }
    // Add, subtract, set, an unknown op (the flag is written unchanged) and
    // an entry without a name; game flags go to the system data.
    KAGFcf::Node node;
    node.effects = {{"a", 1, 3}, {"a", 2, 1}, {"b", 3, 7}, {"c", 9, 5}, {"", 3, 1}, {"gx", 1, 2}};
    tracker_.applyEffects(node);
    EXPECT_EQ(local("a"), 2);
    EXPECT_EQ(local("b"), 7);
    EXPECT_EQ(local("c"), 0);
    EXPECT_EQ(common_.context.kaglocalflags.count(""), 0u);
    EXPECT_EQ(common_.system.kaggameflags.at("gx"), 2);
}

TEST_F(FlowTracker, SceneEndAppliesEffectsAndFollowsBranches)
{
    tracker_.setScenario("testchap-02.ks");
    EXPECT_EQ(tracker_.onScenarioEnd(1), 1);
    EXPECT_EQ(tracker_.scenario(), "testchap-04.ks");
    EXPECT_EQ(local("lc"), 1);
    EXPECT_TRUE(common_.system.isReadKey("testchap-02.ks"));

    // Node 10 leads to the SELECTER 9, which has no file of its own.
    tracker_.setScenario("testchap-10.ks");
    EXPECT_EQ(tracker_.onScenarioEnd(1), 0);
    EXPECT_EQ(tracker_.state(), 1);
    ASSERT_EQ(dravel::test::heldWindows().size(), 1u);
    EXPECT_EQ(dravel::test::heldWindows()[0]->viewName(), "select_01");

    // A route end, and a SELECTER replayed from the flowchart, end the story.
    KAGFlowTracker other;
    other.storeFcf("testchap.fcf", readFixture("kag/flow/testchap.fcf"));
    other.setFcfName("testchap");
    other.setScenario("testchap-05.ks");
    EXPECT_TRUE(other.isRouteEnd());
    EXPECT_EQ(other.onScenarioEnd(1), -1);
    StoryFrameState::instance().flowchartReplay = true;
    other.setScenario("testchap-03.ks");
    EXPECT_EQ(other.onScenarioEnd(1), -1);
    EXPECT_EQ(other.state(), 0);
}

TEST_F(FlowTracker, ChoiceWithoutOptionsOpensNoDialog)
{
    // A count of 0 leaves the choice 3 without options: neither its
    // scenario's end nor a move onto it may wait for an answer.
    tracker_.storeFcf("flow/empty.fcf", "id;node\n3;SELECTER'a'b'c'd'e'f'g'h'i'ask'0'1'x'only\n");
    tracker_.setFcfName("empty");
    CapturingSink log;

    tracker_.setScenario("empty-03.ks");
    EXPECT_EQ(tracker_.onScenarioEnd(1), -1);
    EXPECT_TRUE(tracker_.advanceTo("empty", 3));
    EXPECT_TRUE(dravel::test::heldWindows().empty());
    EXPECT_EQ(tracker_.state(), 0);
    EXPECT_TRUE(log.contains("choice node 3 has no options"));
}

TEST_F(FlowTracker, ChoiceAppliesTakenOptionOnly)
{
    common_.system.setChosen("testchap.fcf", 3, 1);
    tracker_.setScenario("testchap-03.ks");
    EXPECT_EQ(tracker_.onScenarioEnd(1), 0);
    ASSERT_EQ(tracker_.state(), 1);
    const menu::MenuObject* select = menu::MenuApi::findObject(tracker_.selectId());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->viewName(), "select_02");
    EXPECT_EQ(select->selectDescription()->entries[0].label, "yes");
    EXPECT_EQ(select->selectDescription()->entries[1].label, "no");
    EXPECT_FALSE(select->selectDescription()->entries[0].marked);
    EXPECT_TRUE(select->selectDescription()->entries[1].marked);
    EXPECT_EQ(StoryFrameState::instance().storyInput, 0);
    EXPECT_EQ(StoryFrameState::instance().keyMode, StoryFrameState::KeyMode::inGameAlt);

    // Nothing chosen yet: the step waits.
    EXPECT_EQ(tracker_.update(nullptr), 0);
    EXPECT_EQ(tracker_.choice(), -1);

    menu::MenuApi::answer(tracker_.selectId(), 1);
    // "no" leads to 6, which has no file: its branch names 7.
    EXPECT_EQ(tracker_.update(nullptr), 1);
    EXPECT_EQ(tracker_.choice(), 1);
    EXPECT_EQ(local("lno"), 1);
    EXPECT_EQ(local("lyes"), 0);
    EXPECT_TRUE(common_.system.getChosen("testchap.fcf", 3, 1));
    EXPECT_EQ(tracker_.scenario(), "testchap-07.ks");
    EXPECT_EQ(tracker_.state(), 0);
    EXPECT_EQ(tracker_.selectId(), 0);
    EXPECT_EQ(StoryFrameState::instance().storyInput, 1);
    EXPECT_EQ(StoryFrameState::instance().keyMode, StoryFrameState::KeyMode::inGame);
}

TEST_F(FlowTracker, DebugBotPicksAndOutOfRangeTakesTheFirstTarget)
{
    tracker_.setScenario("testchap-03.ks");
    ASSERT_EQ(tracker_.onScenarioEnd(1), 0);
    std::int32_t seenCount = -2;
    ASSERT_NE(dravel::test::startStoryBot(), nullptr);
    mirel::app::debug::DebugStoryBot::setChoiceHook(
        [&](const std::string& fcf, std::int32_t node, std::int32_t count, std::int32_t& index) {
            EXPECT_EQ(fcf, "testchap.fcf");
            EXPECT_EQ(node, 3);
            seenCount = count;
            index = 5;
            return true;
        });
    EXPECT_EQ(tracker_.update(nullptr), 1);
    EXPECT_EQ(seenCount, 2);
    // Index 5 has no target: the first option's (5, a listed file) is taken.
    EXPECT_EQ(tracker_.scenario(), "testchap-05.ks");
    EXPECT_EQ(local("lyes"), 0);
    EXPECT_EQ(local("lno"), 0);
}

TEST_F(FlowTracker, ResolveCycleGivesEmpty)
{
    EXPECT_EQ(tracker_.resolveScenarioName(*fcf_, 1), "testchap-01.ks");
    // 6 and 7 lead to each other and neither has a file.
    EXPECT_EQ(tracker_.resolveScenarioName(*fcf_, 6), "");
    EXPECT_EQ(tracker_.resolveScenarioName(*fcf_, 7), "");
    // An OPTION names nothing; a SELECTER without a file has no branch.
    EXPECT_EQ(tracker_.resolveScenarioName(*fcf_, 8), "");
    EXPECT_EQ(tracker_.resolveScenarioName(*fcf_, 9), "");
}

TEST_F(FlowTracker, QueriesAboutWhatLiesAhead)
{
    CapturingSink log;
    tracker_.setScenario("testchap-10.ks");
    EXPECT_TRUE(tracker_.locateNode());
    tracker_.setScenario("testchap-03.ks");
    EXPECT_TRUE(tracker_.locateNode());
    EXPECT_FALSE(tracker_.isOuterLabelAhead());
    tracker_.setScenario("testchap-04.ks");
    EXPECT_TRUE(tracker_.isOuterLabelAhead());
    EXPECT_FALSE(tracker_.isRouteEnd());
    tracker_.setScenario("花札-01.ks");
    EXPECT_FALSE(tracker_.locateNode());
    tracker_.setScenario("nochap-01.ks");
    EXPECT_FALSE(tracker_.locateNode());
    EXPECT_TRUE(log.contains("fcf filename not found in memory"));
    EXPECT_FALSE(tracker_.isOuterLabelAhead());
    EXPECT_TRUE(log.contains("KAGFlowTracker(909) : [0]"));
}

TEST_F(FlowTracker, TitlesAndFileNames)
{
    EXPECT_EQ(KAGFlowTracker::makeScenarioFileName("c", 7), "c-07.ks");
    EXPECT_EQ(KAGFlowTracker::makeScenarioFileName("c", 12), "c-12.ks");
    EXPECT_EQ(formatNodeTitle(""), "unknown");
    EXPECT_EQ(formatNodeTitle("a"), "a");
    EXPECT_EQ(formatNodeTitle("a/b/c"), "a - b");

    // "sub" is dropped before the node is looked up.
    tracker_.setScenario("testchap-sub02.ks");
    EXPECT_EQ(tracker_.getCurrentTitle(), "two - fork");
    tracker_.setScenario("loose.ks");
    EXPECT_EQ(tracker_.getCurrentTitle(), "loose");
    tracker_.setScenario("epi.ks");
    mirel::app::krkrz::Kag::pushReturnPoint({nullptr, "testchap-05.ks", 1});
    EXPECT_EQ(tracker_.getCurrentTitle(), "five");
    mirel::app::krkrz::Kag::clearPendingScenarios();
    EXPECT_EQ(tracker_.getCurrentTitle(), "");
}

TEST_F(FlowTracker, PrologueEndWritesFirstBoot)
{
    TempDir folder;
    fw::db::Database::setServerEnvironment("test");
    fw::db::Database* database = fw::db::Database::create();
    while (database->setup(folder.path().string(), false) == 0) {
    }
    hiscore::clearPendingAchievements();
    EXPECT_TRUE(mirel::app::krkrz::isFirstBoot());

    tracker_.storeFcf("prologue.fcf", readFixture("kag/flow/prologue.fcf"));
    tracker_.setScenario("prologue-03.ks");
    product_.context.route = 2;
    // An exit at the prologue's end still records the first boot.
    StoryFrameState::instance().storyExitRequest = true;
    EXPECT_EQ(tracker_.nextScenario(nullptr), nullptr);
    EXPECT_FALSE(StoryFrameState::instance().storyExitRequest);
    EXPECT_TRUE(product_.system.prologueflag);
    EXPECT_EQ(product_.context.route, 0);
    EXPECT_EQ(hiscore::pendingAchievements(), std::vector<std::string>{"achievement_0006"});
    EXPECT_EQ(database->getInteger("_app_sys__sys_1st_boot", 0), 1);
    EXPECT_FALSE(mirel::app::krkrz::isFirstBoot());

    // Without the exit the chapter jump waits for the next chapter's file.
    const auto pending = tracker_.nextScenario(nullptr);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->ksname(), "");
    EXPECT_EQ(tracker_.fcfName(), "testchap.fcf");
    EXPECT_EQ(tracker_.pendingNode(), 1);
    tracker_.onFcfLoaded("testchap.fcf", readFixture("kag/flow/testchap.fcf"));
    EXPECT_EQ(pending->ksname(), "testchap-01.ks");
    EXPECT_EQ(tracker_.pendingNode(), -1);

    // Outside the three routes no chapter jump is followed.
    product_.context.route = 3;
    tracker_.setScenario("testchap-04.ks");
    EXPECT_EQ(tracker_.nextScenario(nullptr), nullptr);

    hiscore::clearPendingAchievements();
    while (database->terminate() == 0) {
    }
    fw::db::Database::destroy();
}

// Flow files and scripts through the resource loader: a chapter's flow file
// is requested every time one of its scenarios starts and taken in only when
// every request has arrived; the prologue's is read at once.
TEST_F(FlowTracker, ScenariosLoadWithTheirChapterFlowFiles)
{
    kag::KagImageFolder folder;
    folder.addFile("testchap.fcf", readFixture("kag/flow/testchap.fcf"));
    folder.addFile("testchap-02.ks", "*page0\nsome text\n@p\n");
    folder.start();

    KAGFlowTracker tracker;
    std::vector<std::string> loaded;
    const auto onLoaded = [&](const std::string& name) { loaded.push_back(name); };
    const auto first = tracker.createScenario("testchap-02.ks", onLoaded, 0);
    const auto second = tracker.createScenario("testchap-02.ks", onLoaded, 0);
    EXPECT_EQ(tracker.fcfName(), "testchap.fcf");
    EXPECT_EQ(tracker.pendingLoads().size(), 2u);
    // The scripts arrive on the loader's thread whenever it gets to them:
    // whether the first poll still finds its script on the way is the
    // machine's timing, not the tracker's.
    ASSERT_TRUE(kag::pollUntil([] {}, [&] { return !tracker.updateFlowInfo(); }));
    EXPECT_TRUE(tracker.pendingLoads().empty());
    ASSERT_NE(tracker.findFcf("testchap.fcf"), nullptr);
    EXPECT_EQ(tracker.findFcf("testchap.fcf")->nodes().size(), 10u);
    ASSERT_TRUE(kag::pollUntil([] {}, [&] { return !first->poll(); }));
    ASSERT_TRUE(kag::pollUntil([] {}, [&] { return !second->poll(); }));
    EXPECT_EQ(first->loadId(), 0);
    ASSERT_NE(first->track(), nullptr);
    EXPECT_EQ(first->currentSpan()->data()->name, "_label");
    EXPECT_EQ(loaded, (std::vector<std::string>{"testchap-02.ks", "testchap-02.ks"}));

    // Within the chapter the next scene is made from the node's name.
    tracker.setScenario("testchap-05.ks");
    const auto next = tracker.nextScenario(nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->ksname(), "testchap-05.ks");
}

// A flow file lying loose among the scripts arrives with the loader's
// zero padding after its last line feed, which is no line of the file.
TEST_F(FlowTracker, LooseFlowFileEndsAtItsLastLine)
{
    kag::KagImageFolder folder;
    folder.addLooseScript("testchap.fcf", readFixture("kag/flow/testchap.fcf"));
    folder.addLooseScript("testchap-02.ks", "*page0\nsome text\n@p\n");
    folder.start();

    KAGFlowTracker tracker;
    const auto scenario = tracker.createScenario(
        "testchap-02.ks", [](const std::string&) {}, 0);
    const dravel::test::ScopedLogThreshold warnings(orlet::OlLogLevel::Warn);
    dravel::test::CapturingSink log;
    ASSERT_TRUE(kag::pollUntil([] {}, [&] { return !tracker.updateFlowInfo(); }));
    ASSERT_NE(tracker.findFcf("testchap.fcf"), nullptr);
    EXPECT_EQ(tracker.findFcf("testchap.fcf")->nodes().size(), 10u);
    EXPECT_FALSE(log.contains("lacks fields"));
}

TEST_F(FlowTracker, PrologueAndCardGameScenariosRequestNoFlowFile)
{
    kag::KagResourceFolder folder;
    folder.write("prologue.fcf", readFixture("kag/flow/prologue.fcf"));
    KAGFlowTracker tracker;
    tracker.createScenario("prologue1", nullptr, 0);
    EXPECT_EQ(tracker.fcfName(), "prologue.fcf");
    ASSERT_NE(tracker.findFcf("prologue.fcf"), nullptr);
    EXPECT_EQ(tracker.findFcf("prologue.fcf")->nodes().size(), 3u);
    tracker.createScenario("花札-01.ks", nullptr, 0);
    EXPECT_EQ(tracker.fcfName(), "");
    tracker.createScenario("unlisted", nullptr, 0);
    EXPECT_EQ(tracker.fcfName(), "");
    EXPECT_TRUE(tracker.pendingLoads().empty());

    // A stored flow file is replaced by the next one of the same name.
    tracker.storeFcf("dir/prologue.fcf", "h\n9;OPTION'a'b'c'd'e'f'g'h'i'x\n");
    EXPECT_EQ(tracker.findFcf("prologue.fcf")->nodes().size(), 1u);
}

} // namespace dravel::test::kagflow
