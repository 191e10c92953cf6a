// The story's backlog: the rings of entries, a voice joined by its line,
// the spans of a running scenario recorded and skipped, the trim of a jump
// back and the walk from a page start after a restart.
#include "game/app/fw/backlog/BacklogManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../krkrz/NavScenarioFixture.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/module/KAGFlowLogger.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"

namespace dravel::test::backlog {
namespace {

namespace Kag = mirel::app::krkrz::Kag;
using mirel::app::fw::backlog::BacklogManager;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::ScenarioSpan;

// backlog.ks of the "backlog" case running, with before.ks ahead of it in
// the flow log.
class Backlog : public kag::NavScenarioFixture {
protected:
    void SetUp() override
    {
        NavScenarioFixture::SetUp();
        mirel::app::krkrz::KAGConfig::loadText(readFixture("kag/backlog/KAGConfig.json"), "KAGConfig.json");
        folder_.write("backlog.ks", readFixture("kag/backlog/backlog.ks"));
        scenario_ = std::make_shared<KagScenario>("backlog.ks", KagScenario::kNoStartLine, nullptr);
        scenario_->load(nullptr, KagScenario::kNoStartLine);
        Kag::setRunningScenario(scenario_);
        Kag::moduleState().flowLogger = std::make_shared<mirel::app::krkrz::KAGFlowLogger>();
        Kag::flowLogger()->setEntries({"before.ks", "backlog.ks"});
    }
    void TearDown() override
    {
        Kag::moduleState().flowLogger.reset();
        NavScenarioFixture::TearDown();
    }

    // The first span on 0-based script line `line`.
    const ScenarioSpan* spanAt(std::int32_t line) const
    {
        const auto* span = static_cast<const ScenarioSpan*>(scenario_->track()->head());
        while (span != nullptr && span->line() < line) {
            span = span->nextSpan();
        }
        return span;
    }
    // Every span from the head through the first of `line` handed over.
    void recordThrough(std::int32_t line)
    {
        for (const ScenarioSpan* span = spanAt(0); span != nullptr && span->line() <= line; span = span->nextSpan()) {
            backlog_.addFromSpan(span);
        }
    }
    std::vector<std::string> keys() const
    {
        std::vector<std::string> result;
        for (std::size_t index = 0; index < backlog_.entryCount(); ++index) {
            const BacklogManager::Entry& entry = backlog_.entry(index);
            result.push_back(entry.textKey.empty() ? entry.voices.front() : entry.textKey);
        }
        return result;
    }

    std::shared_ptr<KagScenario> scenario_;
    BacklogManager backlog_;
};

TEST_F(Backlog, HundredAndFirstOverwritesOldest)
{
    for (int line = 1; line <= 101; ++line) {
        backlog_.addText("a.ks", "k" + std::to_string(line), "", line);
    }
    ASSERT_EQ(backlog_.entryCount(), 100u);
    EXPECT_EQ(backlog_.entry(0).textKey, "k2");
    EXPECT_EQ(backlog_.entry(99).textKey, "k101");
    EXPECT_EQ(backlog_.entry(99).slot, 0) << "the oldest slot is reused";

    // A voice takes the line that follows it, once; a voice of another
    // scenario does not.
    CapturingSink log;
    backlog_.clear();
    EXPECT_TRUE(log.contains("Backlog(0) log clear."));
    backlog_.addVoice("a.ks", "v_k_0001", 10);
    backlog_.addText("a.ks", "t1", "", 10);
    backlog_.addText("a.ks", "t1", "", 10);
    backlog_.addVoice("b.ks", "v_x_0002", 11);
    backlog_.addText("a.ks", "t2", "", 11);
    EXPECT_TRUE(log.contains("Backlog(1) add log.[t1]"));
    ASSERT_EQ(keys(), (std::vector<std::string>{"t1", "v_x_0002.fcd", "t2"}));
    EXPECT_EQ(backlog_.entry(0).voices, std::vector<std::string>{"v_k_0001.fcd"});

    // The heard-voice bits: the characters the key names, else "others".
    EXPECT_EQ(common_.system.charavoice, (std::uint64_t{1} << 1) | (std::uint64_t{1} << 27));
    common_.system.charavoice = 0;
    backlog_.addVoice("a.ks", "v_ky_0003", 12);
    EXPECT_EQ(common_.system.charavoice, (std::uint64_t{1} << 1) | (std::uint64_t{1} << 2));
    common_.system.charavoice = 0;
    backlog_.addVoice("a.ks", "nokey", 13);
    EXPECT_EQ(common_.system.charavoice, std::uint64_t{1} << 27);

    const struct {
        const char* name;
        std::int32_t index;
    } speakers[] = {{"kestle", 1}, {"young yunn", 2}, {"rhosyn", 26}, {"rhos", 26}, {"stranger", 27}, {"", 27}};
    for (const auto& speaker : speakers) {
        EXPECT_EQ(BacklogManager::speakerIndex(speaker.name), speaker.index) << speaker.name;
    }
}

TEST_F(Backlog, SpansRecordedByKindAndSkippedWithoutTheirAttribute)
{
    CapturingSink log;
    recordThrough(20);
    EXPECT_EQ(keys(), (std::vector<std::string>{"t1", "t2", "t3", "u4", "v_ky_0005.fcd", "t5", "t8"}));
    EXPECT_EQ(backlog_.entry(3).lowerKey, "l4");
    EXPECT_EQ(backlog_.entry(5).voices, std::vector<std::string>{"v_x_0006.fcd"});
    EXPECT_EQ(backlog_.entry(5).line, 15) << "the voice's line is the jump target";
    EXPECT_EQ(scenario_->page(), 2) << "the page labels set the read position";
    EXPECT_TRUE(log.contains("Backlog skips the span of line 19 without \"storage\"."));
    EXPECT_TRUE(log.contains("Backlog skips the span of line 20 without \"lower\"."));
}

TEST_F(Backlog, TrimKeepsTargetLineAndEarlierScenarios)
{
    backlog_.addText("before.ks", "b1", "", 2);
    recordThrough(16);
    backlog_.addText("stray.ks", "s1", "", 1);
    CapturingSink log;
    backlog_.trimToSpan(spanAt(12));
    EXPECT_EQ(keys(), (std::vector<std::string>{"b1", "t1", "t2", "t3", "u4"}));
    EXPECT_TRUE(log.contains("Backlog(5) log clear."));
    EXPECT_EQ(scenario_->page(), 2);
    EXPECT_EQ(scenario_->pageLine(), 1) << "one page wait lies between the label and the target";
    EXPECT_FALSE(backlog_.startingOver());

    // Back before every entry of this scenario: before.ks stays, being
    // ahead of it in the flow log.
    backlog_.trimToSpan(spanAt(4));
    EXPECT_EQ(keys(), (std::vector<std::string>{"b1", "t1"})) << "t1 keeps the line of its voice";
    backlog_.trimToSpan(spanAt(3));
    EXPECT_EQ(keys(), (std::vector<std::string>{"b1"}));

    // A scenario the flow log does not have ahead goes as well, and with
    // nothing left the next update starts over from the target.
    Kag::flowLogger()->setEntries({"backlog.ks"});
    backlog_.trimToSpan(spanAt(3));
    EXPECT_EQ(backlog_.entryCount(), 0u);
    EXPECT_TRUE(backlog_.startingOver());
}

TEST_F(Backlog, RestartRecordsFromPageStart)
{
    recordThrough(16);
    backlog_.clear(true);
    EXPECT_EQ(backlog_.entryCount(), 0u);
    backlog_.trimToSpan(spanAt(13));
    ASSERT_TRUE(backlog_.startingOver());

    // The story carries the jump out and plays on to t5: the backlog holds
    // page 2 from its start, with the page waits passed counted again.
    scenario_->setReadPosition(0, 0, false);
    scenario_->seekLine(16);
    backlog_.updateFromTimeline();
    EXPECT_FALSE(backlog_.startingOver());
    EXPECT_EQ(keys(), (std::vector<std::string>{"t3", "u4", "v_ky_0005.fcd", "t5"}));
    EXPECT_EQ(scenario_->page(), 2);
    EXPECT_EQ(scenario_->pageLine(), 2);

    // Played on, only the spans after the last recorded one are added.
    scenario_->seekLine(20);
    backlog_.updateFromTimeline();
    backlog_.updateFromTimeline();
    EXPECT_EQ(keys(), (std::vector<std::string>{"t3", "u4", "v_ky_0005.fcd", "t5", "t8"}));
}

} // namespace
} // namespace dravel::test::backlog
