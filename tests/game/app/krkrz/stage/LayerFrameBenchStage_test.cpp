// The layer frame benchmarks' stage (tests/support/LayerFrameBenchStage.h)
// over many frames: the null GL backend's record of calls and draws stays
// as it was, and the renderer's draw trace holds one frame. A benchmark
// steps millions of frames; a record of every call took `scripts/bench`
// past 6 GB, until the kernel stopped it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "LayerFrameBenchStage.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dravel::test::layerframebench {
namespace {

namespace krkrz = mirel::app::krkrz;
using dravel::bench::LayerFrameStage;

// Each test draws once to settle the stage, notes the sizes of the null backend's lists and of the
// renderer's draw log, then repeats the work 500 times and expects the same sizes. The backend's
// call counter has to rise meanwhile, or a stage that drew nothing would pass. Backend and draw
// log are reached through statics, so the fixture empties both around each test.
constexpr int kBenchFrames = 500;

class LayerFrameBenchStageTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        krkrz::GlBackend::install(nullptr);
        krkrz::ComponentTexture::releaseBuiltIns();
        gl().reset();
        krkrz::Renderer::clearDrawLog();
    }
    void TearDown() override
    {
        krkrz::Renderer::clearDrawLog();
        gl().reset();
    }

    static krkrz::NullGlBackend& gl() { return krkrz::NullGlBackend::instance(); }
};

TEST_P(LayerFrameBenchStageTest, FramesLeaveTheBackendRecordAsItWas)
{
    // The record has to be on before the stage exists, or the check after the stage's scope could
    // not tell that it was put back.
    ASSERT_TRUE(gl().recordsCalls());
    {
        // The inner scope destroys the stage before the last check, which looks at the state its
        // end leaves behind.
        LayerFrameStage stage(GetParam());
        const auto ignore = [](bool) {};
        // This frame comes before the counts are taken, so whatever only a first frame adds is not
        // charged to the loop.
        stage.frame(ignore);
        const std::size_t calls = gl().calls().size();
        const std::size_t draws = gl().draws().size();
        const std::size_t reached = gl().callCount();
        const std::size_t traced = krkrz::Renderer::drawLog().size();
        ASSERT_GT(traced, 0u) << "a frame draws the layers";
        for (int i = 0; i < kBenchFrames; ++i) {
            stage.frame(ignore);
        }
        EXPECT_GT(gl().callCount(), reached) << "the frames reach the backend";
        EXPECT_EQ(gl().calls().size(), calls);
        EXPECT_EQ(gl().draws().size(), draws);
        EXPECT_EQ(krkrz::Renderer::drawLog().size(), traced) << "the trace holds the last frame";
    }
    EXPECT_TRUE(gl().recordsCalls()) << "the stage puts the record back on";
}

std::string pathName(const ::testing::TestParamInfo<int>& info)
{
    // The parameter itself is the index, so the stage's path constants have to run from 0 to 3 in
    // this order, and a further path needs a name here.
    static const char* const names[] = {"Plain", "Haze", "Noise", "Wave"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Paths, LayerFrameBenchStageTest,
                         ::testing::Values(LayerFrameStage::kPlain, LayerFrameStage::kHaze, LayerFrameStage::kNoise,
                                           LayerFrameStage::kWave),
                         pathName);

// Runs once and has no parameter, so GetParam() must not be called in it.
TEST_F(LayerFrameBenchStageTest, BareSubmitsLeaveTheBackendRecordAsItWas)
{
    {
        LayerFrameStage stage(LayerFrameStage::kPlain);
        stage.takeBareSubmit();
        stage.bareSubmit();
        const std::size_t calls = gl().calls().size();
        const std::size_t draws = gl().draws().size();
        const std::size_t reached = gl().callCount();
        const std::size_t traced = krkrz::Renderer::drawLog().size();
        ASSERT_EQ(traced, static_cast<std::size_t>(LayerFrameStage::kLayers)) << "one mesh a layer";
        for (int i = 0; i < kBenchFrames; ++i) {
            stage.bareSubmit();
        }
        EXPECT_GT(gl().callCount(), reached) << "the submits reach the backend";
        EXPECT_EQ(gl().calls().size(), calls);
        EXPECT_EQ(gl().draws().size(), draws);
        EXPECT_EQ(krkrz::Renderer::drawLog().size(), traced);
    }
    EXPECT_TRUE(gl().recordsCalls());
}

} // namespace
} // namespace dravel::test::layerframebench
