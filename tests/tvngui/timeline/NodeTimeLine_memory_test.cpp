#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Fixtures.h"
#include "PeakAllocationProbe.h"
#include "TimeLineTestSupport.h"
#include "orlet/OlMemory.h"
#include "../../../tvngui/src/file/GuiFileAccess.h"

namespace {

class CountingAnimationBehavior : public tvn::gui::IGuiAnimationBehavior {
public:
    int ends = 0;
    int triggers = 0;
    int messages = 0;

    void onEndAnimation(tvn::gui::IGuiNode*, const orlet::OlQID&) override { ++ends; }
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override { ++triggers; }
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override { ++messages; }
};

// Playing is per-frame work: once prepared, advancing and applying take no
// memory, through ends, jumps, triggers and messages.
TEST(TimelineMemory, AdvancingAndApplyingAllocateNothing)
{
    constexpr int kTimeLines = 100;
    constexpr int kFrames = 100;
    tvn::gui::GuiFileAccess::install(nullptr);
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load(dravel::test::fixturePath("gui/timeline/all_kinds.gut").c_str(), true), 0);
    std::vector<tvn::gui::GuiNode> nodes(kTimeLines);
    std::vector<std::unique_ptr<tvn::gui::NodeTimeLine>> timeLines;
    CountingAnimationBehavior behavior;
    for (int i = 0; i < kTimeLines; ++i) {
        auto timeLine = std::make_unique<tvn::gui::NodeTimeLine>();
        timeLine->load(&nodes[i], document.getFirstEntry(), timeLine.get(), false);
        timeLine->addListener(&behavior);
        timeLine->prepare();
        if (i % 2 == 1) {
            timeLine->play(dravel::test::qid("loop"));
        }
        timeLines.push_back(std::move(timeLine));
    }

    // The counter sees ordinary allocations, so an unchanged count means something.
    const std::uint32_t before = orlet::OlMemoryProvider::getBlockCount();
    auto probe = std::make_unique<int>(0);
    ASSERT_EQ(orlet::OlMemoryProvider::getBlockCount(), before + 1);
    probe.reset();

    // Any block a frame takes, even one it gives back, shows.
    const dravel::test::PeakAllocationProbe allocations;
    ASSERT_TRUE(allocations.isAtPeak());
    for (int frame = 0; frame < kFrames; ++frame) {
        for (auto& timeLine : timeLines) {
            timeLine->applyStart();
            timeLine->applyCurrent();
            timeLine->applyKind1Tracks(true);
            timeLine->advance(1.0f / 30.0f);
        }
    }
    EXPECT_EQ(allocations.peakGrowth(), 0);
    EXPECT_EQ(behavior.ends, kTimeLines / 2);
    EXPECT_EQ(behavior.triggers, kTimeLines / 2);
    // "in_start" sends its message once; "loop" (0.5 s) sends its own on
    // each of its seven passes in 100 frames.
    EXPECT_EQ(behavior.messages, kTimeLines / 2 * (1 + 7));
}

} // namespace
