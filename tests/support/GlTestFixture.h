#pragma once
// GoogleTest fixture for code that needs a real GL context: a hidden GLFW
// window on the shared X display (the test command starts one Xvfb) and an
// offscreen framebuffer that tests draw into and read back exactly.
#include "ImageCompare.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

struct GLFWwindow;

namespace dravel::test {

class GlTestFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 32;

    void SetUp() override;
    void TearDown() override;

    // The framebuffer's pixels, top row first, RGBA.
    RgbaImage readPixels() const;

    GLFWwindow* window_ = nullptr;
    GLuint framebuffer_ = 0;
    GLuint colorBuffer_ = 0;
};

} // namespace dravel::test
