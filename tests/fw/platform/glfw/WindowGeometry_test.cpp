// The ".win.bin" geometry file: ten text integers, rejected sizes, and
// saving only a positive size.
#include "fw/platform/glfw/Window.h"
#include "dravel/fw/util/EnginePaths.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace dravel::fw::platform {
namespace {

// The window state and the data directory are shared by the whole process. The fixture points the
// directory at a temporary folder, so the geometry file lands there, and puts the saved state back
// afterwards.
struct WindowGeometry : ::testing::Test {
    test::TempDir dir;
    WindowState saved = windowState();

    WindowGeometry() { util::EnginePaths::setDataDirectory(dir.path().string()); }
    ~WindowGeometry() override
    {
        windowState() = saved;
        util::EnginePaths::setDataDirectory("");
    }
};

TEST_F(WindowGeometry, ParsesTenValuesOrRejectsANonPositiveSize)
{
    // The values come in the order width, height, x, y, a fifth one, full screen, then the earlier
    // x, y, width and height. Newlines and spaces both separate them, and only the first two
    // decide whether the text is accepted.
    const struct {
        const char* text;
        bool accepted;
        int x;
        int fullscreen;
        int preHeight;
    } cases[] = {
        {"800\n600\n10\n20\n1\n0\n-1\n-1\n-1\n-1\n", true, 10, 0, -1},
        {"800 600 10 20 1 1 5 6 640 480", true, 10, 1, 480},
        {"800\n600\nabc\n20\n1\n1\n", true, 0, 1, 0}, // unparsable and missing values count as 0
        {"0\n600\n10\n20\n1\n1\n0\n0\n1\n1\n", false, 0, 0, 0},
        {"800\n-5\n10\n20\n1\n1\n0\n0\n1\n1\n", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        WindowState state;
        // No row contains 77, so it survives only if parsing leaves the state alone.
        state.windowX = 77;
        EXPECT_EQ(parseWindowGeometry(c.text, state), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(state.windowWidth, 800);
            EXPECT_EQ(state.windowX, c.x);
            EXPECT_EQ(state.fullscreen, c.fullscreen);
            EXPECT_EQ(state.preHeight, c.preHeight);
        } else {
            EXPECT_EQ(state.windowX, 77) << "a rejected file changes nothing";
        }
    }
}

TEST_F(WindowGeometry, SavesTheTenLinesPrivatelyAndLoadsThemBack)
{
    // A reference to the shared state, so the later assignments to s reset what saving and loading
    // work on.
    WindowState& s = windowState();
    s = WindowState{};
    s.windowWidth = 1280;
    s.windowHeight = 720;
    s.windowX = 30;
    s.windowY = 40;
    s.fullscreen = 1;
    s.preX = 1;
    s.preY = 2;
    s.preWidth = 1024;
    s.preHeight = 576;
    s.geometryDirty = true;
    saveWindowGeometry();
    EXPECT_FALSE(s.geometryDirty);
    // The fifth line is not set above; its 1 is the default of a fresh WindowState.
    EXPECT_EQ(dir.read(".win.bin"), "1280\n720\n30\n40\n1\n1\n1\n2\n1024\n576\n");
    struct stat info {};
    ASSERT_EQ(::stat(getWindowGeometryPath().c_str(), &info), 0);
    // The mask removes the file type bits that st_mode also carries; only the owner may read or
    // write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Wiping the state first means that the values checked below can only have come from the file.
    s = WindowState{};
    EXPECT_TRUE(loadWindowGeometry());
    EXPECT_TRUE(s.geometryLoaded);
    EXPECT_EQ(s.windowX, 30);
    EXPECT_EQ(s.preWidth, 1024);
}

TEST_F(WindowGeometry, NothingIsWrittenForANonPositiveSize)
{
    WindowState& s = windowState();
    s = WindowState{};
    s.geometryDirty = true;
    saveWindowGeometry();
    // The flag is cleared although nothing was written, so the skipped save does not stay pending.
    EXPECT_FALSE(s.geometryDirty);
    EXPECT_FALSE(std::filesystem::exists(dir.file(".win.bin")));
    EXPECT_FALSE(loadWindowGeometry());
}

TEST_F(WindowGeometry, ScaleFactorsFollowTheFramebuffer)
{
    WindowState& s = windowState();
    s = WindowState{};
    s.windowWidth = 800;
    s.windowHeight = 600;
    s.framebufferWidth = 1600;
    s.framebufferHeight = 900;
    updateScaleFactors();
    // Framebuffer size over window size: 1600 / 800 = 2 and 900 / 600 = 1.5.
    EXPECT_FLOAT_EQ(s.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(s.scaleY, 1.5f);
    // A zero height would be a divisor, so both factors fall back to 1, even X, whose width is
    // still valid.
    s.windowHeight = 0;
    updateScaleFactors();
    EXPECT_FLOAT_EQ(s.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(s.scaleY, 1.0f);
}

} // namespace
} // namespace dravel::fw::platform
