/*
 * Gives each GL test a hidden window with its own context and an offscreen framebuffer to draw
 * into, and reads the result back with the top row first. The order in SetUp matters: GLEW needs a
 * current context, and the framebuffer calls need GLEW. TearDown deletes the GL objects before the
 * window, since the context goes with it.
 */
#include "GlTestFixture.h"

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "dravel/fw/platform/GlDriverStart.h"

namespace dravel::test {

void GlTestFixture::SetUp()
{
    const char* display = std::getenv("DISPLAY");
    // A failed ASSERT returns from SetUp only, so a derived SetUp must check HasFatalFailure
    // before it uses GL.
    ASSERT_TRUE(display && *display)
        << "GL tests need an X display; run them through the test command, which starts Xvfb";
    // Held in an optional so that it can end right after GLEW has started; an early ASSERT return
    // destroys it too.
    std::optional<fw::platform::GlDriverStart> driverStart(std::in_place);
    ASSERT_TRUE(glfwInit()) << "glfwInit failed on DISPLAY=" << display;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    window_ = glfwCreateWindow(kWidth, kHeight, "gl-test", nullptr, nullptr);
    ASSERT_NE(window_, nullptr) << "cannot create a GL window";
    glfwMakeContextCurrent(window_);
    glewExperimental = GL_TRUE;
    ASSERT_EQ(glewInit(), static_cast<GLenum>(GLEW_OK));
    driverStart.reset();

    // Pixels of a hidden window's own buffer may be undefined, so tests draw into a renderbuffer.
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, kWidth, kHeight);
}

void GlTestFixture::TearDown()
{
    if (window_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &colorBuffer_);
        glDeleteFramebuffers(1, &framebuffer_);
        glfwDestroyWindow(window_);
        window_ = nullptr;
    }
    // GLFW stays initialised for the life of the test process: terminating it
    // unloads the GL driver, after which LeakSanitizer can no longer name (and
    // so suppress) the driver's own allocations.
}

RgbaImage GlTestFixture::readPixels() const
{
    RgbaImage image{kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 4)};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(image.pixels.size());
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y) {
        // glReadPixels delivers the bottom row first, so image row 0 comes from buffer row kHeight
        // - 1.
        std::memcpy(&image.pixels[y * row], &bottomUp[(kHeight - 1 - y) * row], row);
    }
    return image;
}

} // namespace dravel::test
