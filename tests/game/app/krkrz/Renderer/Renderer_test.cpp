#include "game/app/krkrz/Renderer/Renderer.h"

#include <gtest/gtest.h>

namespace dravel::test::kagrenderer {
namespace {

using mirel::app::krkrz::Renderer;
namespace krkrz = mirel::app::krkrz;

TEST(KagRenderer, ScreenValuesFollowTheWindowShape)
{
    struct Case {
        int width;
        int height;
        float renderScale;
        int targetWidth;
        int contentWidth;
        int contentOffsetX;
    };
    // A 16:9 window shows the 4:3 stage in its middle five sixths.
    const Case cases[] = {{1280, 720, 1.0f, 1280, 1066, 106},
                          {1024, 768, 1.0f, 1024, 1024, 0},
                          {1920, 1080, 0.5f, 960, 1600, 160},
                          {800, 600, 2.0f, 800, 800, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.renderScale);
        Renderer::setWindowSize(c.width, c.height, c.renderScale);
        const auto& s = Renderer::screen();
        EXPECT_EQ(s.targetWidth, c.targetWidth);
        EXPECT_EQ(s.contentWidth, c.contentWidth);
        EXPECT_EQ(s.contentOffsetX, c.contentOffsetX);
        EXPECT_FLOAT_EQ(s.contentScaleX, c.contentWidth / 800.0f);
        EXPECT_FLOAT_EQ(s.scaleY, c.height / 600.0f);
        EXPECT_FLOAT_EQ(s.inverseContentScaleX * s.contentScaleX, 1.0f);
        EXPECT_EQ(Renderer::captureCurrentBuffer()->width(), c.targetWidth);
    }
    Renderer::setWindowSize(0, 600); // ignored: no zero-sized screen
    EXPECT_EQ(Renderer::screen().targetWidth, 800);
    Renderer::setWindowSize(800, 600); // as the process started
}

TEST(KagRenderer, DrawsGoToTheBoundFramebuffer)
{
    Renderer::clearDrawLog();
    krkrz::ComponentMesh mesh(0);
    mesh.offsetX = 12.0f;
    krkrz::FramebufferObject target(64, 32);
    Renderer::bindFramebuffer(target);
    mesh.draw({});
    Renderer::unbindFramebuffer();
    mesh.draw({});
    ASSERT_EQ(Renderer::drawLog().size(), 2u);
    EXPECT_EQ(Renderer::drawLog()[0].target, &target);
    EXPECT_EQ(Renderer::drawLog()[0].params.position[0], 12.0f) << "no position: the mesh's own offset";
    EXPECT_EQ(Renderer::drawLog()[1].target, &Renderer::currentScreenBuffer());
    Renderer::clearDrawLog();
}

} // namespace
} // namespace dravel::test::kagrenderer
