/*
 * Checks the life of an off-screen buffer on the null GL backend: creation, nested binding,
 * captures, and what is left when GL refuses memory or support. Binding saves the current viewport
 * and pushes the buffer on a stack shared through Renderer, so buffers are unbound in the reverse
 * order. Tests script the backend's errors and features before constructing a buffer, because
 * creation happens in the constructor.
 */
#include "game/app/krkrz/Renderer/FramebufferObject.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "NullGlTest.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dravel::test::kagframebuffer {
namespace {

namespace krkrz = mirel::app::krkrz;
using krkrz::Renderer;

class FramebufferObject : public NullGlTest {
protected:
    // Support level and clear availability are settings of the shared backend that some tests
    // change. They go back to working values here, so a test that stops early does not pass them
    // on.
    void TearDown() override
    {
        gl().setFramebufferSupport(0);
        gl().setClearTexImageAvailable(true);
        NullGlTest::TearDown();
    }
    // Copies the four values into an array, which compares and prints as a whole.
    static std::array<int, 4> viewport()
    {
        const std::int32_t* v = gl().viewport();
        return {v[0], v[1], v[2], v[3]};
    }
};

TEST_F(FramebufferObject, NestedBindRestoresViewport)
{
    gl().viewport(0, 0, 640, 480);
    krkrz::FramebufferObject a(100, 50);
    // With mode 1 the 120 pixel margin is added to both sides, so 30 x 20 binds as 150 x 140.
    krkrz::FramebufferObject b(30, 20, 1);
    ASSERT_TRUE(a.bind());
    EXPECT_EQ(gl().boundFramebuffer(), a.fbID());
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 100, 50}));
    ASSERT_TRUE(b.bind());
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 150, 140})) << "mode 1 adds the margin";
    b.unbind();
    EXPECT_EQ(gl().boundFramebuffer(), a.fbID());
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 100, 50}));
    EXPECT_EQ(b.oldViewport()[2], 0) << "the saved viewport is zeroed";
    a.unbind();
    EXPECT_EQ(gl().boundFramebuffer(), 0u);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 640, 480}));
    EXPECT_TRUE(Renderer::boundFramebufferStack().empty());

    // An unbind with nothing bound is repaired, not a crash.
    CapturingSink sink;
    a.unbind();
    EXPECT_TRUE(sink.contains("unbind without a bound framebuffer"));
    EXPECT_EQ(gl().boundFramebuffer(), 0u);
}

TEST_F(FramebufferObject, CreateMakesAnRgbaColourAttachment)
{
    // Counted relative to this value, since buffers made elsewhere may still be alive. The inner
    // block ends the buffer's life before the count is compared again.
    const std::int32_t live = Renderer::liveFramebufferCount().load();
    {
        // The margin makes 2040 x 1200, and the storage rounds each side up to a power of two, so
        // both become 2048. The texture reports the 2040 as its width, while the GL image has the
        // 2048.
        krkrz::FramebufferObject buffer(1920, 1080, 1);
        EXPECT_EQ(Renderer::liveFramebufferCount().load(), live + 1);
        EXPECT_EQ(buffer.bufferWidth(), 2040);
        EXPECT_EQ(buffer.bufferHeight(), 1200);
        EXPECT_EQ(buffer.textureWidth(), 2048);
        EXPECT_EQ(buffer.textureHeight(), 2048);
        const auto& texture = buffer.texture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->name(), "_fbo");
        EXPECT_EQ(texture->width(), 2040);
        EXPECT_EQ(texture->nominalWidth(), 2040);
        EXPECT_EQ(gl().framebufferTexture(buffer.fbID()), texture->textureName());
        const auto* image = gl().texture(texture->textureName());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 2048);
        EXPECT_EQ(image->parameters.at(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(image->parameters.at(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(gl().countCalls("glClearTexImage"), 1u);
        EXPECT_EQ(buffer.mesh().getTexture(0), texture);
        EXPECT_EQ(buffer.mesh().vertices().size(), 4u);
    }
    EXPECT_EQ(Renderer::liveFramebufferCount().load(), live);
    EXPECT_EQ(gl().liveFramebufferCount(), 0u);

    // Without ARB_clear_texture a zero upload clears the storage.
    gl().setClearTexImageAvailable(false);
    gl().reset();
    // Set again so that clearing stays unavailable whatever the reset does to the setting.
    gl().setClearTexImageAvailable(false);
    krkrz::FramebufferObject plain(8, 8);
    EXPECT_EQ(gl().countCalls("glClearTexImage"), 0u);
    // One call allocates the storage and the other uploads the zeros.
    EXPECT_EQ(gl().countCalls("glTexImage2D"), 2u);
}

TEST_F(FramebufferObject, OutOfMemoryRetriesThenFallsBackToFourByFour)
{
    // The last argument is how many calls fail. With one failure the second attempt gets the full
    // 64; with two, the buffer settles for a 4 x 4 image and the log names both the GL error and
    // the constructor.
    gl().scriptError("glTexImage2D", GL_OUT_OF_MEMORY, 1);
    krkrz::FramebufferObject retried(64, 64);
    EXPECT_EQ(gl().texture(retried.texture()->textureName())->width, 64) << "the retry succeeds";

    CapturingSink sink;
    gl().scriptError("glTexImage2D", GL_OUT_OF_MEMORY, 2);
    krkrz::FramebufferObject tiny(64, 64);
    EXPECT_EQ(gl().texture(tiny.texture()->textureName())->width, 4);
    EXPECT_TRUE(sink.contains("glTexImage2D() -> error: GL_OUT_OF_MEMORY"));
    EXPECT_TRUE(sink.contains("FramebufferObject("));
}

TEST_F(FramebufferObject, MissingSupportLeavesTheBufferUncreated)
{
    gl().setFramebufferSupport(2);
    // The second round shows that a failure is not remembered. The buffer object still exists but
    // has no GL name, so bind reports false and callers must check it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        testing::internal::CaptureStdout();
        krkrz::FramebufferObject buffer(16, 16);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Error : フレームバッファオブジェクトがサポートされていません\n")
            << "a failed check is made and printed again";
        EXPECT_EQ(buffer.fbID(), 0u);
        EXPECT_FALSE(buffer.bind());
        buffer.unbind(); // nothing to do
    }
    // Level 1 fails at another stage than level 2, told apart by the printed text.
    gl().setFramebufferSupport(1);
    testing::internal::CaptureStdout();
    krkrz::FramebufferObject noGlew(16, 16);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error : GLEWの初期化に失敗しました\n");
}

TEST_F(FramebufferObject, CapturesAndDefocusedCopy)
{
    Renderer::setWindowSize(64, 48);
    {
        krkrz::FramebufferObject superpose(64, 48);
        krkrz::FramebufferObject capture(64, 48);
        // Renderer is handed a plain pointer to a local buffer, so it is cleared again before the
        // block ends.
        Renderer::setSuperposeBuffer(&superpose);
        capture.captureScreen(true);
        EXPECT_TRUE(capture.lastCaptureUsedSaved());
        capture.captureScreen(false);
        EXPECT_FALSE(capture.lastCaptureUsedSaved());
        Renderer::setSuperposeBuffer(nullptr);
        capture.captureScreen(true);
        EXPECT_FALSE(capture.lastCaptureUsedSaved()) << "nothing published: the screen buffer";
        // All three captures count, whichever source they read.
        EXPECT_EQ(capture.screenCaptures(), 3);

        // The settings are put on the source's own mesh and stay there after the copy is made.
        const auto copy = capture.makeDefocusedCopy(0.25f);
        EXPECT_EQ(copy->width(), 64);
        EXPECT_EQ(copy->mode(), 0);
        EXPECT_EQ(capture.mesh().shaderName, "defocus") << "the source keeps the defocus settings";
        EXPECT_FLOAT_EQ(capture.mesh().uniforms.defocus, 0.25f);
    }
    // Runs after the block, when both local buffers are gone. The window size is static state as
    // well, so it is put back for later tests.
    Renderer::terminate(); // the screen buffer made on demand
    Renderer::setWindowSize(800, 600);
}

} // namespace
} // namespace dravel::test::kagframebuffer
