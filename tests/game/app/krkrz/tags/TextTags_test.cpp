// The text and page tags: text runs flowing into glyph tags, page and line
// waits under plain play, jumps, auto play and voices, labels and the read
// position, the staff roll's ending, and the two-line inset.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "FakeStorySound.h"
#include "../KagHostFixture.h"
#include "../TextLayerFixture.h"
#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/standin/KagTextTagStandIn.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/vfx/VfxManager.h"

namespace dravel::test::kagtexttags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
namespace KagSound = mirel::app::krkrz::KagSound;
namespace StandIn = mirel::app::krkrz::TextTagStandIn;
using mirel::app::gamedata::cmn::GameDataConfig;
using mirel::app::gamedata::cmn::GameDataRoot;

constexpr std::int32_t kStart = 604800000;
// Given to each schedule as its time to spend: a waiting frame that is charged leaves 0 of the 16,
// an exempt one leaves all 16.
constexpr std::int64_t kBudget = 16;

// The one place a test makes a voice play: a voice entry with a live sound.
void startVoice()
{
    // A sound in the voice map is what makes `isVoicePlaying` answer true in these tests, until
    // `clearAll` or a tag stops it.
    KagSound::voiceMap()["v01.fcd"].sound = dravel::test::fakeSound();
}

// One command in a span of its own (or a span of a loaded script), run
// frame after frame through one schedule as the timeline runs it.
class SpanRun {
public:
    // The span built here is owned by the run. `owned_` is declared before `schedule_`, so it
    // exists when the schedule takes its pointer and is destroyed after it.
    SpanRun(const char* name, krkrz::KAGAttributeMap attributes, bool toJump)
        : owned_(std::make_unique<krkrz::ScenarioSpan>(
              0, std::make_shared<krkrz::ScenarioData>(name, std::move(attributes)), 0)),
          schedule_(owned_.get(), toJump, kBudget)
    {
    }
    // The span is only borrowed and `owned_` stays null, so the loaded script's track must outlive
    // the run.
    SpanRun(const krkrz::ScenarioSpan* span, bool toJump) : schedule_(span, toJump, kBudget) {}

    std::int32_t call(krkrz::KagScenario& scenario, std::int32_t elapsed)
    {
        bool running = true;
        return schedule_.exec(nullptr, scenario, nullptr, elapsed, kBudget, running);
    }
    const krkrz::SubSchedule& schedule() const { return schedule_; }

private:
    std::unique_ptr<krkrz::ScenarioSpan> owned_;
    krkrz::SubSchedule schedule_;
};

// A running scenario with a text layer whose window is shown, the game data
// root and the flow tracker.
class TextTags : public ::testing::Test {
protected:
    dravel::test::kag::StoryHostScope storyHost_;

    void SetUp() override
    {
        krkrz::Renderer::setWindowSize(800, 600);
        Kag::moduleState().stage = krkrz::KagStageState();
        Kag::setAutoPlay(false);
        Kag::setSkipRequest(0);
        Kag::setNow(kStart);
        root_.reset();
        // The root is a fixture member published through a global pointer, so `TearDown` must set
        // that pointer to null before the fixture goes away.
        GameDataRoot::setInstance(&root_);
        scenario_ = std::make_shared<krkrz::KagScenario>("t.ks", krkrz::KagScenario::kNoStartLine, nullptr);
        Kag::setRunningScenario(scenario_);
        text_ = std::make_shared<kag_text_layer_fixture::FixedTextLayer>();
        Kag::setTextLayer(text_);
        // No window image: one a suite before left, still transparent, would
        // make showing the text window a fade.
        Kag::moduleState().windowLayer.reset();
        text_->setOpacity(255);
        // A result of 1 means the window is shown at once, with no fade. If it is not, this fatal
        // check keeps the test body from running.
        ASSERT_EQ(Kag::showTextWindow(false), 1);
    }
    void TearDown() override
    {
        KagSound::clearAll();
        StandIn::reset();
        Kag::setTextLayer(nullptr);
        Kag::moduleState().windowLayer.reset();
        Kag::setRunningScenario(nullptr);
        GameDataRoot::setInstance(nullptr);
        Kag::setAutoPlay(false);
        Kag::setSkipRequest(0);
        Kag::setAutoWaitTime(400);
        Kag::setNow(0);
        Kag::moduleState().stage = krkrz::KagStageState();
    }

    std::shared_ptr<krkrz::KagScenario> scenario_;
    std::shared_ptr<kag_text_layer_fixture::FixedTextLayer> text_;
    GameDataRoot root_;
};

TEST_F(TextTags, TextFlowsIntoGlyphTag)
{
    // Text whose next span is a glyph tag finishes while it still appears;
    // before any other span it waits for its glyphs.
    scenario_->onLoaded("Hi\n@velqa\nYo\n@wait time=1\n");
    struct Case {
        const char* run;
        std::int32_t secondCall;
    };
    for (const Case& c : {Case{"Hi", 1}, Case{"Yo", 0}}) {
        const krkrz::ScenarioSpan* span =
            scenario_->track() != nullptr ? static_cast<krkrz::ScenarioSpan*>(scenario_->track()->head()) : nullptr;
        // The spans are searched in script order. The name is tested first, so the text is looked
        // up on text runs only; running off the end leaves null for the check below.
        while (span != nullptr && !(span->data()->name == "_parseText" &&
                                    std::string(krkrz::findAttribute(span->data()->attributes(), "text")) == c.run)) {
            span = span->nextSpan();
        }
        ASSERT_NE(span, nullptr) << c.run;
        text_->clearGlyphs();
        SpanRun run(span, false);
        EXPECT_EQ(run.call(*scenario_, 0), 0) << c.run << ": the first call always waits for appearing text";
        // At 16 ms "Hi" is finished because "velqa" follows it, and "Yo" is not because "wait"
        // follows. The next check shows that glyphs were still appearing both times, so the
        // difference comes from the next span.
        EXPECT_EQ(run.call(*scenario_, 16), c.secondCall) << c.run;
        EXPECT_TRUE(Kag::isTextStillAppearing()) << c.run;
        EXPECT_EQ(Kag::autoWaitTime(), 400);
    }
}

TEST_F(TextTags, PgnlOnJumpNeitherMarksNorAdvances)
{
    struct Case {
        bool toJump;
        bool read;
        std::int32_t line;
    };
    for (const Case& c : {Case{true, false, 0}, Case{false, true, 1}}) {
        root_.system.readmap.clear();
        scenario_->setReadPosition(3, 0, false);
        SpanRun run("pgnl", {}, c.toJump);
        if (!c.toJump) {
            EXPECT_EQ(run.call(*scenario_, 0), 0);
            scenario_->setSkipNext(true);
        }
        EXPECT_EQ(run.call(*scenario_, c.toJump ? 0 : 16), 1) << c.toJump;
        EXPECT_EQ(root_.system.isRead("t.ks", 3, 0), c.read) << c.toJump;
        EXPECT_EQ(scenario_->pageLine(), c.line) << c.toJump;
    }
}

TEST_F(TextTags, PageEndClearsAtOnceOrWithTheNextText)
{
    struct Case {
        const char* tag;
        std::size_t glyphsLeft;
        bool pending;
    };
    // "p" leaves its two glyphs in place and only notes that they are to be cleared; "pg" and
    // "pgtg" clear them before they finish.
    for (const Case& c : {Case{"p", 2, true}, Case{"pg", 0, false}, Case{"pgtg", 0, false}}) {
        text_->clearGlyphs();
        text_->setClearPending(false);
        Kag::appendText("ab", nullptr);
        Kag::setSkipRequest(1);
        SpanRun run(c.tag, {}, true);
        EXPECT_EQ(run.call(*scenario_, 0), 1) << c.tag;
        EXPECT_EQ(text_->displayedEntries().size(), c.glyphsLeft) << c.tag;
        EXPECT_EQ(text_->clearPending(), c.pending) << c.tag;
        EXPECT_FALSE(text_->pageCursor().isVisible()) << c.tag;
        EXPECT_EQ(Kag::skipRequest(), 2) << c.tag << ": a page-skip request moves on at the page end";
    }
    // The next text run carries out the pending clear before adding itself
    // and ends the page-skip request.
    text_->clearGlyphs();
    Kag::appendText("ab", nullptr);
    // Without the pending clear the page would end up with three glyphs, "ab" and "c"; with it
    // only "c" is left. The skip request still holds the 2 left by the loop above.
    text_->setClearPending(true);
    SpanRun next("_text", {{"text", "c"}}, true);
    EXPECT_EQ(next.call(*scenario_, 0), 1);
    EXPECT_EQ(text_->displayedEntries().size(), 1u);
    EXPECT_EQ(Kag::skipRequest(), 0);
}

TEST_F(TextTags, VoiceHoldsAutoPageWaitWithSoundflag8)
{
    root_.config.autopagespeed = 0.05f; // a 500 ms auto delay
    Kag::setAutoPlay(true);
    struct Case {
        std::int32_t soundflag;
        std::int32_t afterDelay;
        bool voiceAfter;
    };
    // A voice plays in each case and the flag decides what happens after the delay: the first
    // holds the page, 0 goes on and leaves the voice playing, and the last goes on and stops the
    // voice.
    for (const Case& c : {Case{GameDataConfig::kSoundAutoVoiceWait, 0, true}, Case{0, 1, true},
                          Case{GameDataConfig::kSoundVoiceSkip, 1, false}}) {
        KagSound::clearAll();
        startVoice();
        root_.config.soundflag = c.soundflag;
        Kag::setNow(kStart);
        SpanRun run("p", {}, false);
        EXPECT_EQ(run.call(*scenario_, 0), 0) << c.soundflag;
        EXPECT_EQ(Kag::autoWaitTime(), 500);
        EXPECT_EQ(run.call(*scenario_, 450), 0) << c.soundflag << ": the auto delay starts now";
        // Clock and elapsed time both go 10 s ahead, far beyond the 500 ms delay, so a result of 0
        // can only come from the voice.
        Kag::setNow(kStart + 10000);
        EXPECT_EQ(run.call(*scenario_, 10000), c.afterDelay) << c.soundflag;
        if (c.afterDelay == 0) {
            // Held by the voice, whatever the delay; the reader may still go on.
            scenario_->setSkipNext(true);
            EXPECT_EQ(run.call(*scenario_, 10016), 1) << c.soundflag;
        }
        EXPECT_EQ(KagSound::isVoicePlaying(), c.voiceAfter) << c.soundflag;
    }
}

// Auto speeds no reader held to their range (the menus set the members
// directly) give the longest, shortest or no delay instead of overflowing.
TEST_F(TextTags, HugeAutoSpeedsSaturateTheDelay)
{
    constexpr float kHuge = std::numeric_limits<float>::infinity();
    // Infinity saturates to the ends of the 32-bit range, by sign, and a value that is not a
    // number gives 0. Converting such floats straight to an integer is undefined in C++, so they
    // have to be dealt with before the cast.
    const std::pair<float, std::int32_t> cases[] = {{kHuge, std::numeric_limits<std::int32_t>::max()},
                                                    {-kHuge, std::numeric_limits<std::int32_t>::min()},
                                                    {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [speed, delay] : cases) {
        root_.config.autopagespeed = speed;
        root_.config.autofontspeed = speed;
        for (const char* tag : {"p", "l"}) {
            // Reset so that the delay left by the tag before cannot pass for this one's. Auto play
            // is off here, yet the first call still stores the delay.
            Kag::setAutoWaitTime(400);
            SpanRun run(tag, {}, false);
            (void)run.call(*scenario_, 0);
            EXPECT_EQ(Kag::autoWaitTime(), delay) << tag << " " << speed;
        }
    }
}

TEST_F(TextTags, PlainWaitNeedsAdvanceBefore400)
{
    // Page waits exempt their waiting frames from the charge, "l" does not.
    struct Case {
        const char* tag;
        std::int64_t remainingAfterWait;
    };
    for (const Case& c : {Case{"p", kBudget}, Case{"pg", kBudget}, Case{"l", 0}, Case{"lr", kBudget}}) {
        // Both cursors are hidden first, so a visible one was switched on by this tag. The test
        // leaves open which of the two it is.
        text_->lineCursor().setVisible(false);
        text_->pageCursor().setVisible(false);
        SpanRun run(c.tag, {}, false);
        EXPECT_EQ(run.call(*scenario_, 0), 0) << c.tag;
        EXPECT_TRUE(text_->lineCursor().isVisible() || text_->pageCursor().isVisible()) << c.tag;
        EXPECT_EQ(run.call(*scenario_, 399), 0) << c.tag;
        EXPECT_EQ(run.schedule().remaining(), c.remainingAfterWait) << c.tag;
        EXPECT_EQ(run.call(*scenario_, 5000), 0) << c.tag << ": plain play never ends a wait by itself";
        scenario_->setSkipNext(true);
        EXPECT_EQ(run.call(*scenario_, 5016), 1) << c.tag;
        EXPECT_FALSE(text_->lineCursor().isVisible() || text_->pageCursor().isVisible()) << c.tag;
    }
}

TEST_F(TextTags, LineWaitsOffEndAtOnceUnlessAVoiceIsHeard)
{
    // With line waits off, "l" ends in its first call, without the reader going on. The voice
    // started below is what makes "lr" wait although the setting is still in force.
    StandIn::setLineWaitsOff(false, true);
    SpanRun plain("l", {}, false);
    EXPECT_EQ(plain.call(*scenario_, 0), 1) << "unread text with its line waits off";

    // "lr" waits for the reader while a voice plays, then stops it; with the
    // ignore setting it neither waits nor stops it.
    startVoice();
    SpanRun waiting("lr", {}, false);
    EXPECT_EQ(waiting.call(*scenario_, 0), 0);
    scenario_->setSkipNext(true);
    EXPECT_EQ(waiting.call(*scenario_, 16), 1);
    EXPECT_FALSE(KagSound::isVoicePlaying());

    startVoice();
    root_.config.ignorelineconfig = true;
    SpanRun ignoring("lr", {}, false);
    EXPECT_EQ(ignoring.call(*scenario_, 0), 1);
    EXPECT_TRUE(KagSound::isVoicePlaying());
}

TEST_F(TextTags, LineBreaksFollowTheNoBreakFlag)
{
    Kag::appendText("ab", nullptr);
    const float firstLine = text_->layout().penY;
    SpanRun noBreak("nr", {}, false);
    EXPECT_EQ(noBreak.call(*scenario_, 0), 1);
    EXPECT_TRUE(text_->layout().noWrap);
    Kag::appendText("c", nullptr);
    EXPECT_EQ(text_->layout().penY, firstLine);

    // "br" and "lr" clear the flag before their own break.
    SpanRun lineBreak("br", {}, false);
    EXPECT_EQ(lineBreak.call(*scenario_, 0), 1);
    EXPECT_FALSE(text_->layout().noWrap);
    Kag::appendText("d", nullptr);
    const float secondLine = text_->layout().penY;
    EXPECT_GT(secondLine, firstLine);

    // Sets the flag once more, so that the check after "lr" sees it cleared by that tag and not by
    // "br".
    noBreak.call(*scenario_, 0);
    // Run as a jump, "lr" does not wait, but it still clears the flag and breaks the line.
    SpanRun lineWait("lr", {}, true);
    EXPECT_EQ(lineWait.call(*scenario_, 0), 1);
    EXPECT_FALSE(text_->layout().noWrap);
    Kag::appendText("e", nullptr);
    EXPECT_GT(text_->layout().penY, secondLine);

    // Without a text layer a break is done at once.
    Kag::setTextLayer(nullptr);
    SpanRun bare("r", {}, false);
    EXPECT_EQ(bare.call(*scenario_, 0), 1);
}

TEST_F(TextTags, LabelsSetThePageAndMissingKeysAreLogged)
{
    struct Case {
        krkrz::KAGAttributeMap attributes;
        std::int32_t page;
        bool previousRead;
        bool logged;
    };
    // The page number is taken from the digits after "page", and a label without them gives page
    // 0. The rows depend on their order, as each starts on the page the row before left. Going
    // from 5 to 12 marks the old position read, 12 to 12 does not, 12 to 0 does, and the missing
    // key stays on 0, so only a change of page marks.
    const Case cases[] = {
        {{{"label", "page12"}}, 12, true, false},
        {{{"label", "page12"}}, 12, false, false},
        {{{"label", "start"}}, 0, true, false},
        {{}, 0, false, true},
    };
    scenario_->setReadPosition(5, 2, false);
    for (const Case& c : cases) {
        root_.system.readmap.clear();
        const std::int32_t page = scenario_->page();
        const std::int32_t line = scenario_->pageLine();
        scenario_->setRunToNextLabel(true);
        CapturingSink log;
        SpanRun run("_label", c.attributes, false);
        EXPECT_EQ(run.call(*scenario_, 0), 1);
        EXPECT_EQ(scenario_->page(), c.page);
        EXPECT_EQ(scenario_->pageLine(), 0);
        EXPECT_EQ(root_.system.isRead("t.ks", page, line), c.previousRead) << page << "->" << c.page;
        EXPECT_FALSE(scenario_->runToNextLabel());
        EXPECT_EQ(log.contains("invalid map<K, T> key"), c.logged);
        scenario_->setReadPosition(c.page, 4, false);
    }
}

class StaffRoll : public TextTags {
protected:
    void SetUp() override
    {
        TextTags::SetUp();
        mirel::app::vfx::VfxManager::create();
        Kag::createFlowTracker();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of `SetUp`: flow tracker, effects manager, then the base
        // fixture with the game data.
        Kag::releaseFlowTracker();
        mirel::app::vfx::VfxManager::destroy();
        TextTags::TearDown();
    }
};

TEST_F(StaffRoll, StaffRollIdZeroOnRouteTwoIsSix)
{
    struct Case {
        const char* scenario;
        const char* id;
        std::int32_t ending;
        std::vector<std::string> markedRead;
    };
    // Id 0 becomes ending 6 in the first scenario and stays 0 in the second; id 1 in the first
    // scenario stays 1, so there only 0 is replaced. The file marked read besides the current one
    // also depends on the id: rows one and three share a scenario but name different files.
    const Case cases[] = {
        {"ペローラルート十六日目-14.ks", "0", 6, {"ペローラルート十六日目-12.ks"}},
        {"ユンルート十四日目-14.ks", "0", 0, {"ユンルート十四日目-15.ks"}},
        {"ペローラルート十六日目-14.ks", "1", 1, {"ケストルルート十五日目-17.ks"}},
    };
    for (const Case& c : cases) {
        root_.system.readmap.clear();
        mirel::app::gamedata::flowdata::endingPending(root_) = 0;
        StandIn::reset();
        mirel::app::vfx::VfxManager::instance()->overlay() = {};
        Kag::flowTracker()->setScenario(c.scenario);
        // A new scenario for each case, because it keeps the state of the roll, which has already
        // reached 2 in the one before.
        auto scenario = std::make_shared<krkrz::KagScenario>(c.scenario, krkrz::KagScenario::kNoStartLine, nullptr);
        SpanRun run("showstaffrole", {{"id", c.id}}, false);
        // The roll takes two steps. The first call raises the overlay and sets the state to 1; the
        // second starts closing it, sets the state to 2 and stores the ending and the read marks.
        EXPECT_EQ(run.call(*scenario, 0), 0);
        EXPECT_EQ(scenario->staffRollState(), 1);
        EXPECT_TRUE(mirel::app::vfx::VfxManager::instance()->overlay().active);
        EXPECT_EQ(mirel::app::gamedata::flowdata::endingPending(root_), 0) << "nothing is stored while the roll starts";

        EXPECT_EQ(run.call(*scenario, 16), 0);
        EXPECT_EQ(scenario->staffRollState(), 2);
        EXPECT_TRUE(mirel::app::vfx::VfxManager::instance()->overlay().closing);
        // The ending number can be 0, as in the second row, so the pending flag is needed to tell
        // a stored ending from none.
        EXPECT_EQ(mirel::app::gamedata::flowdata::endingPending(root_), 1);
        EXPECT_EQ(mirel::app::gamedata::flowdata::endingNumber(root_), c.ending) << c.scenario << " id " << c.id;
        EXPECT_TRUE(root_.system.readmap.contains(c.scenario)) << "the current file is read";
        for (const std::string& file : c.markedRead) {
            EXPECT_TRUE(root_.system.readmap.contains(file)) << file;
        }
        EXPECT_EQ(run.call(*scenario, 32), 0) << "the tag never completes";
    }
}

TEST_F(StaffRoll, MissingIdIsLoggedAndStartsNoRoll)
{
    CapturingSink log;
    SpanRun run("showstaffrole", {}, false);
    EXPECT_EQ(run.call(*scenario_, 0), 1);
    EXPECT_TRUE(log.contains("invalid map<K, T> key"));
    EXPECT_EQ(scenario_->staffRollState(), 0);
    EXPECT_FALSE(mirel::app::vfx::VfxManager::instance()->overlay().active);
}

// The two-line inset records where its second line starts while it shows.
class StyleTags : public TextTags {};

TEST_F(StyleTags, DoublecolumnSecondGroupIndex)
{
    struct Case {
        krkrz::KAGAttributeMap attributes;
        std::int32_t secondGroup;
        std::size_t glyphs;
    };
    // The second group index is the number of glyphs put for the upper line: 2 for "ab", 3 for an
    // "a", one stretched dash and a "b". Without "lower" there is no second group and it stays 0.
    const Case cases[] = {
        {{{"upper", "ab"}, {"lower", "cd"}}, 2, 4},
        // A run of dashes is one stretched glyph.
        {{{"upper", "a\u2014\u2014b"}, {"lower", "c"}}, 3, 4},
        {{{"upper", "ab"}}, 0, 2},
    };
    for (const Case& c : cases) {
        text_->clearGlyphs();
        const float top = text_->layout().penY;
        SpanRun run("doublecolumn", c.attributes, false);
        EXPECT_EQ(run.call(*scenario_, 0), 0);
        EXPECT_EQ(text_->splitIndex(), c.secondGroup);
        EXPECT_EQ(text_->displayedEntries().size(), c.glyphs);
        if (c.secondGroup != 0) {
            EXPECT_GT(text_->layout().penY, top) << "the lower line starts below the upper one";
        }
        scenario_->setSkipNext(true);
        // Going on finishes the tag, sets the split index back to 0 and ends the appearing of the
        // text, so the index holds only while the inset waits.
        EXPECT_EQ(run.call(*scenario_, 16), 1);
        EXPECT_EQ(text_->splitIndex(), 0);
        EXPECT_FALSE(Kag::isTextStillAppearing());
    }
}

} // namespace
} // namespace dravel::test::kagtexttags
