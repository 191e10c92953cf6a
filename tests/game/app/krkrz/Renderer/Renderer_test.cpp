/*
 * Checks on the null backend how the renderer's sizes follow the window and how long its
 * framebuffers live. One case reads the factors straight after setWindowSize; the others call Init
 * and then swap, capture, change the mode or unbind. The Renderer objects are locals, but buffers,
 * screen index, render target and live count are reached through static calls, so they outlast the
 * object and the fixture has to clear them between cases.
 */
#include "game/app/krkrz/Renderer/Renderer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

#include "CapturingSink.h"
#include "NullGlTest.h"
#include "game/app/krkrz/module/Kag.h"

namespace dravel::test::kagrenderer {
namespace {

namespace krkrz = mirel::app::krkrz;

class Renderer : public NullGlTest {
protected:
    // The screen buffers are the process's: a case before may have left
    // them made, and the cases count the buffers from none.
    void SetUp() override
    {
        // The base installs and resets the backend first, so giving up leftover buffers already
        // runs against it.
        NullGlTest::SetUp();
        krkrz::Renderer::terminate();
    }
    void TearDown() override
    {
        // Runs even when a failed ASSERT leaves a case before its own Term, and before the base
        // resets the backend's record.
        krkrz::Renderer::terminate();
        krkrz::Renderer::setWindowSize(800, 600); // as the process started
        NullGlTest::TearDown();
    }
};

TEST_F(Renderer, SizingFollowsTheWindowShape)
{
    // For 1280 x 720 the box is 1280 * 5 / 6 = 1066.67 wide, so it starts at (1280 - 1066.67) / 2
    // = 106.67 and gives 1066.67 / 800 = 1.33 pixels per virtual unit, against 1280 / 800 = 1.6
    // for the whole screen. The last two columns are 1920 / 1280 and 1080 / 720, both 1.5. In the
    // 4:3 rows the box fills the window, so the offset is 0 and both factors agree.
    struct Case {
        int width;
        int height;
        float contentOffsetX;
        float contentPerVirtualX;
        float virtualPerContentX;
        float screenPerVirtualX;
        float hdPerScreenX;
        float hdPerScreenY;
    };
    // A 16:9 window shows the 4:3 stage in its middle five sixths.
    const Case cases[] = {{800, 600, 0.0f, 1.0f, 1.0f, 1.0f, 2.4f, 1.8f},
                          {1920, 1080, 160.0f, 2.0f, 0.5f, 2.4f, 1.0f, 1.0f},
                          {1280, 720, 106.66667f, 1.3333333f, 0.75f, 1.6f, 1.5f, 1.5f},
                          {1024, 768, 0.0f, 1.28f, 0.78125f, 1.28f, 1.875f, 1.40625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        krkrz::Renderer::setWindowSize(c.width, c.height);
        const krkrz::RendererValues& v = krkrz::Renderer::values();
        EXPECT_FLOAT_EQ(v.screenWidth, static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(v.contentOffsetX, c.contentOffsetX);
        EXPECT_FLOAT_EQ(v.contentPerVirtualX, c.contentPerVirtualX);
        EXPECT_FLOAT_EQ(v.virtualPerContentX, c.virtualPerContentX);
        EXPECT_FLOAT_EQ(v.screenPerVirtualX, c.screenPerVirtualX);
        EXPECT_FLOAT_EQ(v.contentPerVirtualY, static_cast<float>(c.height) / 600.0f);
        EXPECT_FLOAT_EQ(v.screenPerVirtualY, v.contentPerVirtualY) << "the box has the window's full height";
        EXPECT_FLOAT_EQ(v.virtualPerScreenX * v.screenPerVirtualX, 1.0f);
        EXPECT_FLOAT_EQ(v.hdPerScreenX, c.hdPerScreenX);
        EXPECT_FLOAT_EQ(v.hdPerScreenY, c.hdPerScreenY);
        // The integer copy drops the fraction: 106.66667 becomes 106.
        EXPECT_EQ(krkrz::Renderer::screen().contentOffsetX, static_cast<int>(c.contentOffsetX));
    }
}

TEST_F(Renderer, InitMakesTheBuffersAndSwapAlternates)
{
    // Offsets other than zero, so that the zeros read after Init show that it cleared them.
    krkrz::Kag::setQuakeOffsets(7, -3);
    const std::int32_t live = krkrz::Renderer::liveFramebufferCount().load();
    krkrz::Renderer renderer;
    renderer.Init(1920, 1080);
    EXPECT_EQ(krkrz::Kag::quakeX(), 0);
    EXPECT_EQ(krkrz::Kag::quakeY(), 0);
    EXPECT_FLOAT_EQ(gl().clearColorValue()[0], 0.39215687f);
    EXPECT_FLOAT_EQ(gl().clearColorValue()[3], 0.0f);
    EXPECT_TRUE(gl().isEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(gl().depthFunction(), static_cast<std::uint32_t>(GL_LEQUAL));
    // Two screen buffers, the text target and the game target, counted on top of whatever was live
    // before Init.
    EXPECT_EQ(krkrz::Renderer::liveFramebufferCount().load(), live + 4);
    for (krkrz::FramebufferObject* buffer :
         {krkrz::Renderer::screenBuffer(0), krkrz::Renderer::screenBuffer(1), krkrz::Renderer::textTargetBuffer(),
          krkrz::Renderer::gameTargetBuffer()}) {
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->bufferWidth(), 1920);
        EXPECT_EQ(buffer->bufferHeight(), 1080);
        // The texture is larger than the picture in it: 1920 and 1080 both go up to 2048, the next
        // power of two.
        EXPECT_EQ(buffer->textureWidth(), 2048);
        EXPECT_EQ(buffer->textureHeight(), 2048);
        EXPECT_NE(buffer->fbID(), 0u);
    }
    // There is no last buffer until the first swap; from then on it is the one that was current
    // before the swap.
    EXPECT_EQ(krkrz::Renderer::lastScreenBuffer(), nullptr);
    renderer.SwapScreenBuffers();
    EXPECT_EQ(krkrz::Renderer::currentScreenIndex(), 1);
    EXPECT_EQ(krkrz::Renderer::lastScreenBuffer(), krkrz::Renderer::screenBuffer(0));
    renderer.SwapScreenBuffers();
    EXPECT_EQ(krkrz::Renderer::currentScreenIndex(), 0);
    EXPECT_EQ(krkrz::Renderer::lastScreenBuffer(), krkrz::Renderer::screenBuffer(1));

    // The capture of the other buffer receives a copy of its picture.
    {
        // The inner scope drops the capture before Term, which would otherwise find a framebuffer
        // still held.
        const auto capture = krkrz::Renderer::captureOtherBuffer();
        EXPECT_EQ(capture->receivedCopies(), 1);
        EXPECT_EQ(capture->width(), 1920);
    }

    renderer.Term();
    EXPECT_EQ(krkrz::Renderer::screenBuffer(0), nullptr);
    EXPECT_EQ(krkrz::Renderer::gameTargetBuffer(), nullptr);
    EXPECT_EQ(krkrz::Renderer::lastScreenBuffer(), nullptr);
}

TEST_F(Renderer, FramebufModeRebuildsOnlyTheScreenPair)
{
    krkrz::Renderer renderer;
    renderer.Init(800, 600);
    // Without a swap the last buffer would be null anyway, and the check for null after the
    // rebuild would show nothing.
    renderer.SwapScreenBuffers();
    krkrz::FramebufferObject* const text = krkrz::Renderer::textTargetBuffer();
    krkrz::Renderer::setSavedCapture(true);
    ASSERT_NE(krkrz::Renderer::superposeBuffer(), nullptr);
    // The request alone changes nothing; the buffers are replaced when applyFramebufMode runs.
    krkrz::Renderer::setRequestedFramebufMode(1);
    EXPECT_EQ(krkrz::Renderer::currentFramebufMode(), 0);
    krkrz::Renderer::applyFramebufMode();
    EXPECT_EQ(krkrz::Renderer::currentFramebufMode(), 1);
    for (int index = 0; index < 2; ++index) {
        ASSERT_NE(krkrz::Renderer::screenBuffer(index), nullptr);
        EXPECT_EQ(krkrz::Renderer::screenBuffer(index)->mode(), 1);
        EXPECT_EQ(krkrz::Renderer::screenBuffer(index)->bufferWidth(), 920);
    }
    EXPECT_EQ(krkrz::Renderer::lastScreenBuffer(), nullptr) << "it named a replaced buffer";
    EXPECT_EQ(krkrz::Renderer::superposeBuffer(), nullptr) << "it published a replaced buffer";
    // The same pointer as before the change: the text target was kept, not rebuilt with equal
    // values.
    EXPECT_EQ(krkrz::Renderer::textTargetBuffer(), text);
    EXPECT_EQ(krkrz::Renderer::textTargetBuffer()->mode(), 0);
    renderer.Term();
    EXPECT_EQ(krkrz::Renderer::requestedFramebufMode(), 0);
}

// The report leaves the count as it is: the buffer still held is live, and
// its later destruction brings the count back to zero, not below.
TEST_F(Renderer, TermReportsLeakedFboAndKeepsTheCount)
{
    const std::int32_t live = krkrz::Renderer::liveFramebufferCount().load();
    krkrz::Renderer renderer;
    renderer.Init(800, 600);
    // The capture keeps one framebuffer beyond the four that Term releases, hence live + 1 in the
    // report.
    auto held = krkrz::Renderer::captureCurrentBuffer();
    {
        CapturingSink sink;
        renderer.Term();
        EXPECT_TRUE(sink.contains("<Renderer::Term> " + std::to_string(live + 1) + " fbo leaked"));
    }
    EXPECT_EQ(krkrz::Renderer::liveFramebufferCount().load(), live + 1);
    held.reset();
    EXPECT_EQ(krkrz::Renderer::liveFramebufferCount().load(), live);

    CapturingSink quiet;
    // With the capture gone, a full Init and Term must stay silent. This relies on nothing else in
    // the process holding a framebuffer, as the reported number covers those too.
    renderer.Init(800, 600);
    renderer.Term();
    EXPECT_FALSE(quiet.contains("fbo leaked"));
}

TEST_F(Renderer, UnbindTargetFollowsTheRenderTarget)
{
    krkrz::Renderer renderer;
    renderer.Init(800, 600);
    // A width unlike the 800 of the buffer, so the 320 found at the end cannot come from the
    // buffer's own size.
    gl().viewport(0, 0, 320, 200);
    ASSERT_TRUE(krkrz::Renderer::textTargetBuffer()->bind());
    krkrz::Renderer::setRenderTarget(3);
    // The scripted error stays pending after the clear until unbindTargetBuffer reads it, which
    // shows that the check runs even for a target that unbinds nothing.
    gl().scriptError("glClear", GL_INVALID_OPERATION, 1);
    gl().clear(0); // leaves an error for the check to find
    {
        CapturingSink sink;
        krkrz::Renderer::unbindTargetBuffer();
        EXPECT_TRUE(sink.contains("-> error: GL_INVALID_OPERATION")) << "the error state is still checked";
    }
    EXPECT_EQ(krkrz::Renderer::boundFramebufferStack().size(), 1u) << "target 3 unbinds nothing";
    // The text buffer is still bound from above; with target 1 the same call takes it off the
    // stack and goes back to framebuffer 0 and the earlier viewport.
    krkrz::Renderer::setRenderTarget(1);
    krkrz::Renderer::unbindTargetBuffer();
    EXPECT_TRUE(krkrz::Renderer::boundFramebufferStack().empty());
    EXPECT_EQ(gl().boundFramebuffer(), 0u);
    EXPECT_EQ(gl().viewport()[2], 320);
    // The target is not part of the local renderer, so the case sets it to 0 for those that
    // follow.
    krkrz::Renderer::setRenderTarget(0);
}

} // namespace
} // namespace dravel::test::kagrenderer
