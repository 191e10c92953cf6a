/*
 * Runs a VfxManager through its end-of-frame work without a renderer. The fixture swaps the
 * manager's pixel reader, texture maker and quad drawer for lambdas that count calls and keep what
 * they were given. A test asks for something (a capture, a callback, a file, a still image, a
 * split), calls onEndFrame with a screen area, which is when the request is carried out, and then
 * checks those records. The manager is created before a test and destroyed after it, so captures
 * and settings do not carry over. Fades need no frame and are read straight from the manager's
 * state.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "TempDir.h"
#include "game/app/vfx/VfxFrameRead.h"
#include "game/app/vfx/VfxManager.h"

namespace {

using mirel::app::vfx::VfxManager;
using Rect = VfxManager::Rect;

// One call of the quad drawer. Both rectangles are fractions, the source of the texture and the
// destination of the screen area, so a destination below 0 or above 1 lies off screen. The texture
// pointer is for comparing only and keeps nothing alive.
struct DrawnQuad {
    orlet::dw::OlTexture* texture;
    Rect source;
    Rect destination;
    float alpha;
};

// The manager with a fake frame (pixels counting up, alpha 0), textures that
// only wrap a name, and the quads it draws kept.
class GameVfx : public ::testing::Test {
protected:
    void SetUp() override
    {
        vfx_ = VfxManager::create();
        // The lambdas hold this fixture's address. TearDown destroys the manager before the
        // fixture's members go, so none of them can run on a dead fixture.
        vfx_->setPixelReader([this](int x, int y, int width, int height) {
            ++reads_;
            readArea_ = {x, y, width, height};
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                // Colour bytes equal their index modulo 256, so a reordered or shifted copy shows
                // up. Alpha is 0, so an opaque pixel later on can only come from the manager.
                pixels[i] = i % 4 == 3 ? 0 : static_cast<std::uint8_t>(i);
            }
            return pixels;
        });
        vfx_->setTextureMaker(
            [this](orlet::dw::OlRefPtr<orlet::dw::OlTexture>& holder, const std::uint8_t*, int width, int height) {
                ++madeTextures_;
                orlet::dw::OlTexture::wrapGlTexture(holder, 7, width, height);
            });
        vfx_->setQuadDrawer(
            [this](orlet::dw::OlTexture* texture, const Rect& source, const Rect& destination, float alpha) {
                quads_.push_back({texture, source, destination, alpha});
            });
    }
    void TearDown() override { VfxManager::destroy(); }

    static void expectRect(const Rect& rect, const Rect& expected, const char* what)
    {
        EXPECT_FLOAT_EQ(rect.x0, expected.x0) << what;
        EXPECT_FLOAT_EQ(rect.y0, expected.y0) << what;
        EXPECT_FLOAT_EQ(rect.x1, expected.x1) << what;
        EXPECT_FLOAT_EQ(rect.y1, expected.y1) << what;
    }

    VfxManager* vfx_ = nullptr;
    int reads_ = 0;
    int madeTextures_ = 0;
    VfxManager::ScreenArea readArea_;
    std::vector<DrawnQuad> quads_;
};

// An area 10 pixels in from the left. With the same offset on the right the full width is 10 +
// 1260 + 10 = 1280, which the still image is fitted to.
constexpr VfxManager::ScreenArea kScreen{10, 0, 1260, 720};

TEST_F(GameVfx, CaptureBlockedUntilReleased)
{
    vfx_->setCaptureAlpha(0.25f);
    vfx_->requestCapture();
    vfx_->onEndFrame(kScreen);
    ASSERT_TRUE(vfx_->hasCapture());
    EXPECT_FALSE(vfx_->isCaptureRequested());
    EXPECT_EQ(readArea_.x, 10);
    EXPECT_EQ(readArea_.width, 1260);
    EXPECT_EQ(vfx_->captureTexture()->getWidth(), 1260);
    EXPECT_FLOAT_EQ(vfx_->captureAlpha(), 1.0f) << "a new capture starts opaque";
    // Kept for identity: a second capture would replace the texture and change this pointer.
    orlet::dw::OlTexture* first = vfx_->captureTexture();

    // While the texture exists a request reads nothing and keeps it.
    vfx_->requestCapture();
    vfx_->onEndFrame(kScreen);
    EXPECT_EQ(reads_, 1);
    EXPECT_EQ(vfx_->captureTexture(), first);
    EXPECT_FALSE(vfx_->isCaptureRequested()) << "the request is spent";

    vfx_->releaseCapture();
    EXPECT_FALSE(vfx_->hasCapture());
    vfx_->requestCapture();
    vfx_->onEndFrame(kScreen);
    EXPECT_EQ(reads_, 2);
    EXPECT_EQ(madeTextures_, 2);
    EXPECT_TRUE(vfx_->hasCapture());
}

TEST_F(GameVfx, CallbackTakesTheFrameOnceWithoutATexture)
{
    dravel::test::CapturingSink sink;
    int calls = 0;
    bool opaque = true;
    ASSERT_TRUE(vfx_->getCapture([&](const std::uint8_t* pixels, int width, int height) {
        ++calls;
        for (int i = 0; i < width * height; ++i) {
            // Each alpha was read as 0, so 255 throughout means the manager filled it in before
            // the callback.
            opaque = opaque && pixels[i * 4 + 3] == 255;
        }
        EXPECT_EQ(pixels[4], 4) << "colour bytes as read";
    }));
    EXPECT_FALSE(vfx_->getCapture([](const std::uint8_t*, int, int) {})) << "one pending callback";
    EXPECT_TRUE(sink.contains("capture callback already pending"));

    // The first frame serves the callback, the second the plain request. A callback that was not
    // cleared would raise calls to 2.
    vfx_->onEndFrame({0, 0, 8, 4});
    vfx_->requestCapture();
    vfx_->onEndFrame({0, 0, 8, 4});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(opaque);
    EXPECT_EQ(madeTextures_, 1) << "only the later plain request made a texture";
    EXPECT_TRUE(vfx_->getCapture([](const std::uint8_t*, int, int) {})) << "the callback was cleared";
}

TEST_F(GameVfx, StillImagePillarbox)
{
    // Fitted into the area and centred, in pixels.
    const struct {
        const char* name;
        int imageWidth, imageHeight, areaWidth, areaHeight;
        Rect expected;
    } cases[] = {
        {"4:3 on 16:9 pillar-boxed", 640, 480, 1280, 720, {160.0f, 0.0f, 1120.0f, 720.0f}},
        {"21:9 on 16:9 letter-boxed", 2520, 1080, 1280, 720, {0.0f, 85.714294f, 1280.0f, 634.28571f}},
        {"same aspect fills", 640, 360, 1280, 720, {0.0f, 0.0f, 1280.0f, 720.0f}},
    };
    for (const auto& c : cases) {
        // The smaller of the two ratios scales the image. For 640x480 in 1280x720 they are 2 and
        // 1.5, giving 960x720 and a left edge of (1280 - 960) / 2 = 160.
        expectRect(VfxManager::fitCentred(c.imageWidth, c.imageHeight, c.areaWidth, c.areaHeight), c.expected, c.name);
    }

    // Drawn each end of frame in fractions of the area (viewport + both
    // offsets), the whole texture, with the capture alpha.
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> still;
    orlet::dw::OlTexture::wrapGlTexture(still, 3, 640, 480);
    vfx_->setStillImage(still);
    vfx_->onEndFrame(kScreen);
    ASSERT_EQ(quads_.size(), 1u);
    // The 160 to 1120 pixels of the first case above, divided by 1280.
    expectRect(quads_[0].destination, {0.125f, 0.0f, 0.875f, 1.0f}, "still on screen");
    expectRect(quads_[0].source, {0.0f, 0.0f, 1.0f, 1.0f}, "whole texture");
    EXPECT_EQ(quads_[0].texture, still.get());
}

TEST_F(GameVfx, SplitCaptureHalvesMoveApart)
{
    vfx_->requestCapture();
    vfx_->onEndFrame({0, 0, 1280, 720});
    vfx_->setSplitDrawing(true);
    vfx_->setSplit(0.25f);
    vfx_->onEndFrame({0, 0, 1280, 720});
    // The frame that took the capture drew nothing, or there would be more than two quads here.
    ASSERT_EQ(quads_.size(), 2u);
    // d = 1280 x 0.5 x 0.25 = 160 pixels = 0.125 of the width.
    expectRect(quads_[0].source, {0.0f, 0.0f, 0.5f, 1.0f}, "left half");
    expectRect(quads_[0].destination, {-0.125f, 0.0f, 0.375f, 1.0f}, "left moved left");
    expectRect(quads_[1].source, {0.5f, 0.0f, 1.0f, 1.0f}, "right half");
    expectRect(quads_[1].destination, {0.625f, 0.0f, 1.125f, 1.0f}, "right moved right");

    quads_.clear();
    // With no split the capture is drawn as one quad, not as two halves that touch.
    vfx_->setSplit(0.0f);
    vfx_->onEndFrame({0, 0, 1280, 720});
    ASSERT_EQ(quads_.size(), 1u);
    expectRect(quads_[0].destination, {0.0f, 0.0f, 1.0f, 1.0f}, "whole");
}

TEST_F(GameVfx, CaptureFileIsAPrivatePngAndCallsBackOnce)
{
    dravel::test::CapturingSink sink;
    const dravel::test::TempDir dir;
    const std::string name = (dir.path() / "shot.png").string();
    std::vector<std::string> written;
    vfx_->requestCaptureFile(name, [&](const std::string& file) { written.push_back(file); });
    vfx_->onEndFrame({0, 0, 4, 2});
    // Released so that no held texture can block the second capture, which has to go through to
    // show that the file request and its callback are spent.
    vfx_->releaseCapture();
    vfx_->requestCapture();
    vfx_->onEndFrame({0, 0, 4, 2});

    EXPECT_EQ(written, std::vector<std::string>{name});
    EXPECT_TRUE(sink.contains("write " + name + " file"));
    struct stat info {};
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    // The mask drops the file type bits; what is left is read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream file(name, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A PNG starts with a byte outside ASCII followed by these three letters, hence the offset of
    // 1.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    // A path the system refuses: logged, and the callback still hears of it.
    const std::string refused = (dir.path() / "missing" / "shot.png").string();
    written.clear();
    vfx_->releaseCapture();
    vfx_->requestCaptureFile(refused, [&](const std::string& file) { written.push_back(file); });
    vfx_->onEndFrame({0, 0, 4, 2});
    EXPECT_EQ(written, std::vector<std::string>{refused});
    EXPECT_TRUE(sink.contains("capture " + refused + " not written"));
}

TEST_F(GameVfx, FadesIgnoredUnderTheNoFadeSwitch)
{
    bool locked = true;
    // The manager keeps the address and reads it at each fade, so changing the variable below
    // takes effect without another call.
    vfx_->setNoFadeSwitch(&locked);
    vfx_->resetFade();
    vfx_->fadeToBlack(1.0f);
    vfx_->fadeFromBlack(1.0f);
    EXPECT_FLOAT_EQ(vfx_->fade().duration, 0.0f);
    locked = false;
    vfx_->fadeFromBlack(1.0f);
    EXPECT_FLOAT_EQ(vfx_->fade().duration, 1.0f);
    EXPECT_TRUE(vfx_->fade().inverted);
    // The switch is a local variable and the manager lives until TearDown, so the address is taken
    // back first.
    vfx_->setNoFadeSwitch(nullptr);
}

} // namespace
