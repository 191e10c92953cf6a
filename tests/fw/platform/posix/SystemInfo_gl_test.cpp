#include "dravel/fw/platform/SystemInfo.h"

#include "GlTestFixture.h"

#include <GL/glxew.h>

namespace platform = dravel::fw::platform;

using SystemInfoGl = dravel::test::GlTestFixture;

// With a current context the renderer's own figure is used, not the fallback.
TEST_F(SystemInfoGl, VideoMemoryComesFromTheCurrentContext)
{
    unsigned int reported = 0;
    if (glXQueryCurrentRendererIntegerMESA == nullptr ||
        !glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VIDEO_MEMORY_MESA, &reported) || reported == 0) {
        GTEST_SKIP() << "the renderer reports no video memory";
    }
    EXPECT_EQ(platform::getVideoMemoryMB(), static_cast<std::int32_t>(reported));
}
