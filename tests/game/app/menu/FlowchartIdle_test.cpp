// The open chart at rest: once its walk has joined, its set-up has run and a
// few frames have passed, a frame of the chart without input (the menu's
// update, the cursor call of the host's back-layer draw, the layout's node
// passes and its draw) takes nothing from the allocator. The chart is stepped every frame.
#include <gtest/gtest.h>

#include "../../../../tvngui/src/draw/GuiDrawTarget.h"
#include "FlowchartFixture.h"
#include "PeakAllocationProbe.h"
#include "hiscore/HiScore.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwQueue.h"

namespace dravel::test::menus::flowchart {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Takes each batch the chart's draw flushes and only counts its vertices.
class CountingTarget : public orlet::dw::OlDwBatchTarget {
public:
    int maxTextureCount() const override { return 32; }
    void draw(const orlet::dw::OlDwBatch& batch) override { vertices += batch.vertexCount; }

    long vertices = 0;
};

class FlowchartIdle : public FlowchartFixture {
protected:
    void TearDown() override
    {
        hiscore::clearPendingAchievements();
        FlowchartFixture::TearDown();
    }
    void frame()
    {
        menu_.update(kFrame);
        menu_.updateFocusCursor();
        layout_->update(kFrame);
        layout_->drawSection(layout_->getDrawSection());
        queue_.flushExplicit();
    }

    CountingTarget target_;
    orlet::dw::OlDwQueue queue_{target_};
    orlet::dw::OlDrawEnv env_;
    tvn::gui::detail::ScopedGuiDrawTarget drawTarget_{queue_, env_};
};

TEST_F(FlowchartIdle, RestingFrameAllocatesNothing)
{
    load();
    ASSERT_TRUE(dravel::fw::util::DravelConfig::load("zym2 {\n    debug_open_flowchart: true\n}\n"));
    open({});
    ASSERT_TRUE(menu_.setupCounts().allOpen);
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    ASSERT_GT(target_.vertices, 0) << "the chart drew nothing";

    // Any block a frame takes, even one it gives back, shows.
    const PeakAllocationProbe allocations;
    ASSERT_TRUE(allocations.isAtPeak());
    for (int i = 0; i < 100; ++i) {
        frame();
    }
    EXPECT_EQ(allocations.peakGrowth(), 0);
}

} // namespace
} // namespace dravel::test::menus::flowchart
