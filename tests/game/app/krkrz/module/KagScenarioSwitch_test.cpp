// The Kag module's scenario choice: loads with return points and the resume
// at a file's end, jumps that trim the return points, route starts, the page
// navigation's file crossings, prologue days that queue the prologue start,
// read marks, plain script files and the music lookup.
#include "StartStoryBot.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "../KagHostFixture.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"

#include <jansson.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "../KagResourceFolder.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/ScenarioName.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/module/KAGFlowLogger.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "RecordingTimeline.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "FakeStorySound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::kagswitch {

namespace cmn = mirel::app::gamedata::cmn;
namespace zym = mirel::app::gamedata::zym;
namespace Kag = mirel::app::krkrz::Kag;
namespace KagSound = mirel::app::krkrz::KagSound;
using mirel::app::debug::DebugStoryBot;
using mirel::app::krkrz::KagReturnPoint;
using mirel::app::krkrz::ScenarioSpan;
using mirel::app::krkrz::StoryFrameState;
using Scenario = mirel::app::krkrz::KagScenario;
using Names = std::vector<std::string>;

// Three spans on lines 0 to 2.
std::string threeLineScript(const std::string& name)
{
    return "*start\n" + name + " text\n@p\n";
}

class ScenarioSwitch : public kag::KagStageFixture {
protected:
    ScenarioSwitch() { shareGameData(); }

    void SetUp() override
    {
        for (const char* name : {"KAGConfig.json", "main.ks", "called.ks"}) {
            folder_.write(name, readFixture(std::string("kag/switch/") + name));
        }
        KagStageFixture::SetUp();
    }
    void TearDown() override
    {
        Kag::clearPendingScenarios();
        Kag::setRunningScenario(nullptr);
        KagStageFixture::TearDown();
        Kag::resetPlayState();
        mirel::app::krkrz::GameStatics::instance().reset();
        dravel::test::stopStoryBot();
        KagSound::clearAll();
    }

    void writeScript(const std::string& name) const { folder_.write(name, threeLineScript(name)); }

    static std::string current()
    {
        const std::shared_ptr<Scenario> scenario = Kag::runningScenario();
        return scenario != nullptr ? scenario->ksname() : "<none>";
    }
    static std::int32_t currentLine()
    {
        const std::shared_ptr<Scenario> scenario = Kag::runningScenario();
        return scenario != nullptr && scenario->currentSpan() != nullptr ? scenario->currentSpan()->line() : -1;
    }
    static Names pendingNames()
    {
        Names names;
        for (const KagReturnPoint& point : Kag::pendingScenarios()) {
            names.push_back(point.fileName);
        }
        return names;
    }
    static Names flowLog()
    {
        Names names;
        for (const auto& entry : Kag::flowLogger()->entries()) {
            names.push_back(entry->name);
        }
        return names;
    }

    kag::KagResourceFolder folder_;
};

TEST_F(ScenarioSwitch, SetNextTrimsReturnPoints)
{
    struct Case {
        const char* target;
        Names left;
    };
    const Case cases[] = {
        {"Q.ks", {"P.ks", "S.ks"}},
        {"S.ks", {"P.ks", "Q.ks", "R.ks", "S.ks"}},
        {"P.ks", {"S.ks"}},
        {"X.ks", {}},
    };
    for (const Case& c : cases) {
        Kag::clearPendingScenarios();
        for (const char* name : {"P.ks", "Q.ks", "R.ks", "S.ks"}) {
            Kag::pushReturnPoint({nullptr, name, 0});
        }
        writeScript(c.target);
        EXPECT_TRUE(Kag::setNextScenario(c.target));
        EXPECT_EQ(pendingNames(), c.left) << c.target;
        EXPECT_EQ(current(), c.target);
        EXPECT_EQ(currentLine(), 0) << c.target;
    }
    // The first jump left no file: it was not recorded. The others were,
    // each from the file it left.
    EXPECT_FALSE(common().system.contextsavemap.contains("Q.ks"));
    EXPECT_TRUE(common().system.contextsavemap.contains("X.ks"));
    EXPECT_EQ(flowLog(), (Names{"Q.ks", "S.ks", "P.ks", "X.ks"}));

    for (const char* refused : {"", "Q", "Q.txt"}) {
        EXPECT_FALSE(Kag::setNextScenario(refused)) << refused;
    }
    EXPECT_EQ(current(), "X.ks");
}

TEST_F(ScenarioSwitch, SetsFlowNode)
{
    // The chapter's flow chart places the story at the node the file's
    // number names; a name the loaded charts do not cover leaves it.
    mirel::app::krkrz::KAGFlowTracker* tracker = Kag::flowTracker();
    ASSERT_NE(tracker, nullptr);
    tracker->storeFcf("flow/testchap.fcf", readFixture("kag/flow/testchap.fcf"));
    for (const char* missed : {"testchap.ks", "otherchap-02.ks", ""}) {
        Kag::loadChapterFlowchart(missed);
        EXPECT_FALSE(tracker->currentNode().has_value()) << missed;
    }
    Kag::loadChapterFlowchart("testchap-02.ks");
    ASSERT_TRUE(tracker->currentNode().has_value());
    EXPECT_EQ(tracker->currentNode()->id, 2);
    EXPECT_EQ(tracker->currentNode()->name, "two/fork/x");
    Kag::loadChapterFlowchart("testchap-09.ks");
    EXPECT_EQ(tracker->currentNode()->kind, mirel::app::krkrz::KAGFcf::kSelecter);
    Kag::loadChapterFlowchart("otherchap-02.ks");
    EXPECT_EQ(tracker->currentNode()->id, 9) << "kept";
}

TEST_F(ScenarioSwitch, LoadedCallReturnsAfterItsLine)
{
    CapturingSink log;
    ScopedLogThreshold debugLines(100);
    EXPECT_EQ(Kag::LoadScenario("main.ks", nullptr, Scenario::kNoStartLine), 1);
    const std::shared_ptr<Scenario> main = Kag::runningScenario();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(log.contains("LoadScenario(main.ks) start"));
    const ScenarioSpan* call = main->currentSpan();
    while (call != nullptr && call->line() != 2) {
        call = call->nextSpan();
    }
    ASSERT_NE(call, nullptr);

    // Its own name loads nothing and keeps no return point.
    EXPECT_EQ(Kag::LoadScenario("main.ks", call, 0), 1);
    EXPECT_EQ(Kag::runningScenario(), main);
    EXPECT_TRUE(Kag::pendingScenarios().empty());

    EXPECT_EQ(Kag::LoadScenario("called.ks", call, 0), 1);
    EXPECT_EQ(current(), "called.ks");
    ASSERT_EQ(Kag::pendingScenarios().size(), 1u);
    EXPECT_EQ(Kag::pendingScenarios()[0].scenario, main);
    EXPECT_EQ(Kag::pendingScenarios()[0].fileName, "main.ks");
    EXPECT_EQ(Kag::pendingScenarios()[0].mode, 2);
    EXPECT_EQ(flowLog(), (Names{"main.ks", "called.ks"}));
    EXPECT_TRUE(common().system.contextsavemap.contains("called.ks"));
    // A save made in the called file keeps the way back.
    json_t* saved = Scenario::saveCallStack();
    EXPECT_EQ(mirel::app::gamedata::dumpJson(saved, JSON_COMPACT | JSON_SORT_KEYS), R"([{"file":"main.ks","line":2}])");
    json_decref(saved);

    // The called file has no spans: its first step reaches its end, which
    // resumes the caller on the line after the call. The story has moved on
    // from the scene it started in: a scene read before is offered for
    // skipping again.
    story().skipOfferBlock = true;
    EXPECT_EQ(Kag::runningScenario()->update(nullptr), 0);
    EXPECT_FALSE(story().skipOfferBlock);
    EXPECT_EQ(Kag::runningScenario(), main);
    EXPECT_EQ(currentLine(), 3);
    EXPECT_EQ(Kag::flowTracker()->scenario(), "main.ks");
    EXPECT_TRUE(Kag::pendingScenarios().empty());
    EXPECT_TRUE(common().system.readmap.contains("called.ks"));
    // With no return point left the end belongs to the flow chart.
    EXPECT_EQ(Kag::onScenarioEnd(), 1);
}

TEST_F(ScenarioSwitch, EndWithoutReturnPointHidesWindowAndWaitsForRecorder)
{
    enum Recorder { idle, recording, done };
    struct Case {
        bool lock;
        Recorder recorder;
        std::int32_t result;
        std::int32_t hides;
    };
    // The scenario is not on a flow chart: the window hides at once (drops
    // to transparent) unless locked.
    const std::shared_ptr<mirel::app::krkrz::KAGTextLayer> text = Kag::textLayer();
    ASSERT_NE(text, nullptr);
    text->setOpacity(255);
    for (const Case& c :
         {Case{false, idle, 1, 1}, Case{true, idle, 1, 0}, Case{false, recording, 0, 1}, Case{true, done, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.lock << c.recorder);
        std::optional<dravel::test::RecordingTimeline> timeline;
        if (c.recorder != idle) {
            timeline.emplace();
        }
        if (c.recorder == done) {
            timeline->finishAll();
        }
        story().textShowingLock = c.lock;
        layerLocal(*text).fadeoutend_ = 0;
        EXPECT_EQ(Kag::onScenarioEnd(), c.result);
        EXPECT_EQ(layerLocal(*text).fadeoutend_ != 0 ? 1 : 0, c.hides);
    }
}

TEST_F(ScenarioSwitch, FileCrossingsFollowTheFlowLog)
{
    const std::string kestleDay1 = Kag::kestleFirstDayScenario();
    // The name the scenario lists use: route 0, day 1, scene 0.
    std::string title;
    std::int32_t route = -1;
    std::int32_t day = -1;
    std::int32_t index = -1;
    ASSERT_TRUE(mirel::app::gamedata::parseScenarioName(kestleDay1, title, route, day, index));
    EXPECT_EQ(route, 0);
    EXPECT_EQ(day, 1);
    EXPECT_EQ(index, 0);

    for (const std::string& name :
         {std::string("a.ks"), std::string("b.ks"), std::string("プロローグ3日目.ks"), kestleDay1}) {
        writeScript(name);
    }
    struct Case {
        Names log;
        const char* from;
        bool forward;
        std::string opened; // empty: refused
        std::int32_t line;
    };
    const Case cases[] = {
        {{"a.ks", "prologue-00.ks", "b.ks"}, "b.ks", false, "プロローグ3日目.ks", 2},
        {{"a.ks", "b.ks"}, "b.ks", false, "a.ks", 2},
        {{"a.ks", "b.ks"}, "a.ks", false, "", -1},
        {{}, "a.ks", false, "", -1},
        {{"プロローグ2日目.ks", "プロローグ3日目.ks"}, "プロローグ2日目.ks", true, kestleDay1, 0},
        {{"a.ks", "b.ks"}, "a.ks", true, "b.ks", 0},
        {{"a.ks", "b.ks"}, "b.ks", true, "", -1},
        {{"a.ks", ""}, "a.ks", true, "", -1},
    };
    for (const Case& c : cases) {
        Kag::clearPendingScenarios();
        Kag::setRunningScenario(nullptr);
        Kag::flowLogger()->setEntries(c.log);
        Kag::flowTracker()->setScenario(c.from);
        const bool opened = c.forward ? Kag::openNextScenario() : Kag::openPreviousScenario();
        EXPECT_EQ(opened, !c.opened.empty()) << c.from << c.forward;
        EXPECT_EQ(current(), c.opened.empty() ? "<none>" : c.opened) << c.from << c.forward;
        EXPECT_EQ(currentLine(), c.line) << c.from << c.forward;
    }

    // A return point comes first: resumed one line before or after its line.
    ASSERT_EQ(Kag::LoadScenario("main.ks", nullptr, Scenario::kNoStartLine), 1);
    for (const bool forward : {false, true}) {
        Kag::clearPendingScenarios();
        Kag::pushReturnPoint({Kag::runningScenario(), "main.ks", 2});
        EXPECT_TRUE(forward ? Kag::openNextScenario() : Kag::openPreviousScenario());
        EXPECT_EQ(currentLine(), forward ? 3 : 1);
        EXPECT_TRUE(Kag::pendingScenarios().empty());
    }
}

TEST_F(ScenarioSwitch, StartRouteScenarioPicksTheListedFile)
{
    struct Case {
        std::uint32_t type;
        std::int32_t index;
        const char* file;
    };
    // Missing entries (past the end, not a string, negative) give an empty
    // name, whose load is the scenario's concern.
    const Case cases[] = {
        {0, 5, "kestle_a.ks"},
        {2, 0, "kestle_a.ks"},
        {3, 1, "prologue-00.ks"},
        {4, 1, "epi_b.ks"},
        {5, 0, "hint_a.ks"},
        {6, 1, "hint_b.ks"},
        {7, 2, "プロローグ3日目.ks"},
        {40, 1, "プロローグ2日目.ks"},
        {4, 2, ""},
        {6, 2, ""},
        {9, -1, ""},
    };
    for (const Case& c : cases) {
        if (c.file[0] != '\0') {
            writeScript(c.file);
        }
        Kag::setRunningScenario(nullptr);
        EXPECT_TRUE(Kag::startRouteScenario(c.type, c.index)) << c.type << " " << c.index;
        EXPECT_EQ(current(), c.file) << c.type << " " << c.index;
    }
}

TEST_F(ScenarioSwitch, PrologueDaysQueueThePrologueStart)
{
    struct Case {
        const char* next;
        bool flag;
        std::int32_t mode; // 0: nothing queued
    };
    for (const Case& c :
         {Case{"プロローグ2日目.ks", true, 3}, Case{"プロローグ3日目.ks", true, 5}, Case{"プロローグ1日目.ks", true, 1},
          Case{"プロローグ2日目.ks", false, 0}, Case{"kestle_a.ks", true, 0}}) {
        Kag::clearPendingScenarios();
        Kag::pushReturnPoint({nullptr, "x.ks", 7});
        Kag::onScenarioFileChosen("x.ks", c.next, c.flag);
        EXPECT_TRUE(common().system.contextsavemap.contains(c.next)) << c.next;
        EXPECT_EQ(flowLog().back(), c.next);
        ASSERT_EQ(Kag::pendingScenarios().size(), 1u);
        const KagReturnPoint& point = Kag::pendingScenarios()[0];
        if (c.mode == 0) {
            EXPECT_EQ(point.fileName, "x.ks") << c.next << c.flag;
            continue;
        }
        EXPECT_EQ(point.fileName, "prologue-00.ks") << c.next;
        EXPECT_EQ(point.mode, c.mode) << c.next;
        ASSERT_NE(point.scenario, nullptr);
        EXPECT_EQ(point.scenario->ksname(), "prologue-00.ks");
    }

    // The second day's end resumes the prologue start at line 1 + 3.
    folder_.write("prologue-00.ks", "*start\nl1\nl2\nl3\nl4\nl5\nl6\n");
    Kag::clearPendingScenarios();
    Kag::onScenarioFileChosen("", "プロローグ2日目.ks", true);
    EXPECT_EQ(Kag::onScenarioEnd(), 2);
    EXPECT_EQ(current(), "prologue-00.ks");
    EXPECT_EQ(currentLine(), 4);
}

TEST_F(ScenarioSwitch, MarkScenarioReadOnceAndTellsTheStoryBot)
{
    CapturingSink log;
    Kag::markScenarioRead("a.ks");
    Kag::markScenarioRead("a.ks");
    EXPECT_EQ(common().system.readmap.find("a.ks"), true);
    EXPECT_EQ(mirel::app::krkrz::GameStatics::instance().lastEpisodeSeen, 0);
    EXPECT_FALSE(log.contains("Scenario("));

    Kag::markScenarioRead("ラストエピソード-01.ks");
    EXPECT_EQ(mirel::app::krkrz::GameStatics::instance().lastEpisodeSeen, 1);

    // The story bot passes each file it is told of, a listed one read once.
    const std::string listed = "プロローグ2日目.ks";
    const DebugStoryBot* bot = dravel::test::startStoryBot();
    ASSERT_NE(bot, nullptr);
    Kag::markScenarioRead(listed);
    Kag::markScenarioRead(listed);
    EXPECT_TRUE(bot->readMap().at(listed));
    EXPECT_EQ(bot->scenario(), listed);
    EXPECT_EQ(bot->passed(), (Names{listed, listed}));
    std::size_t newReads = 0;
    std::size_t passes = 0;
    for (const std::string& text : log.texts()) {
        newReads += text.find("Read New Scenario(" + listed + ")") != std::string::npos ? 1 : 0;
        passes += text.find("Pass Scenario(" + listed + ")") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(newReads, 1u);
    EXPECT_EQ(passes, 2u);
}

TEST_F(ScenarioSwitch, ReadTextFileEndsEveryLineAndDropsByteOrderMarks)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"a\nb", "a\nb\n"},
        {"\xEF\xBB\xBF"
         "a\n\xEF\xBB\xBF"
         "b\n",
         "a\nb\n"},
        {"x\xEF\xBB\xBF\n\n\r\n", "x\xEF\xBB\xBF\n\n\r\n"},
        {std::string("a\nb\0c\nd", 7), "a\nb\n"},
        {std::string("\0a", 2), ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string path = folder_.write("t.txt", c.bytes);
        EXPECT_EQ(Kag::readTextFile(path), c.text) << c.bytes;
    }
    EXPECT_EQ(Kag::readTextFile(folder_.write("t.txt", "") + ".missing"), "");
}

TEST_F(ScenarioSwitch, FindBgmByResourceNameNeedsAScenarioAndASound)
{
    KagSound::bgmMap()["silent.fcd"] = {};
    KagSound::bgmMap()["theme.fcd"].sound = dravel::test::fakeSound();
    KagSound::bgmMap()["theme2.fcd"].sound = dravel::test::fakeSound();
    EXPECT_EQ(KagSound::findBgmByResourceName("theme.fcd"), nullptr) << "no scenario";

    Kag::setRunningScenario(std::make_shared<Scenario>("a.ks", Scenario::kNoStartLine, nullptr));
    EXPECT_EQ(KagSound::findBgmByResourceName("theme.fcd"), KagSound::bgmMap()["theme.fcd"].sound);
    EXPECT_EQ(KagSound::findBgmByResourceName("theme2.fcd"), KagSound::bgmMap()["theme2.fcd"].sound);
    EXPECT_EQ(KagSound::findBgmByResourceName("silent.fcd"), nullptr) << "no sound object";
    EXPECT_EQ(KagSound::findBgmByResourceName("them"), nullptr);
}

} // namespace dravel::test::kagswitch
