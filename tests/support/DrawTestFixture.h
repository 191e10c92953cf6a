#pragma once
// A GL test with the draw layer initialised on the fixture's context and the
// viewport covering its framebuffer.
#include "GlTestFixture.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"

#include <vector>

namespace orlet::dw {

class DrawTestFixture : public dravel::test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(OlDwApi::initialize(&userContext_), 0);
        initialized_ = true;
        OlDwApi::setViewport(0, 0, kWidth, kHeight);
    }

    void TearDown() override
    {
        if (initialized_) {
            OlDwApi::finalize();
        }
        GlTestFixture::TearDown();
    }

    // Draw coordinates in framebuffer pixels, the origin at the top left.
    static void setPixelTransform()
    {
        OlDwQueue::getInstance().setTransform(Matrix44::makeOrtho(0, kWidth, kHeight, 0, -1, 1));
    }

    // A screen-aligned quad as a triangle strip, texture coordinates 0..1.
    static std::vector<OlDwVertex> quad(float x0, float y0, float x1, float y1, std::uint32_t rgba)
    {
        std::vector<OlDwVertex> vertices(4);
        const float xs[] = {x0, x1, x0, x1};
        const float ys[] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i) {
            vertices[i].x = xs[i];
            vertices[i].y = ys[i];
            vertices[i].u = static_cast<float>(i % 2);
            vertices[i].v = static_cast<float>(i / 2);
            vertices[i].r = static_cast<std::uint8_t>(rgba >> 24);
            vertices[i].g = static_cast<std::uint8_t>(rgba >> 16);
            vertices[i].b = static_cast<std::uint8_t>(rgba >> 8);
            vertices[i].a = static_cast<std::uint8_t>(rgba);
        }
        return vertices;
    }

    int userContext_ = 0;
    bool initialized_ = false;
};

} // namespace orlet::dw
