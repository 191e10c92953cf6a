// The engine's screen effects on the shared display: the cover's fades, a
// named effect layer, the background picture's choice of decoder and its
// cover fit, and the capture.
#include "dravel/fw/vfx/VfxManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "DrawTestFixture.h"
#include "FileBytes.h"
#include "TempDir.h"
#include "TestImageFiles.h"
#include "dravel/fw/gameengine/InProcessGameEngine.h"
#include "dravel/fw/world/World.h"
#include "dravel/fw/world/scene/SceneVfx.h"

namespace dravel::test {
namespace {

using fw::vfx::VfxManager;

constexpr std::uint8_t kRed[] = {255, 0, 0, 255};
constexpr std::uint8_t kGreen[] = {0, 255, 0, 255};

// `width` × `height` RGBA pixels of `fill`, with column 0 `edge`.
Bytes pictureRgba(int width, int height, const std::uint8_t* fill, const std::uint8_t* edge)
{
    Bytes rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* colour = x == 0 ? edge : fill;
            rgba.insert(rgba.end(), colour, colour + 4);
        }
    }
    return rgba;
}

Bytes pngOf(int width, int height, const std::uint8_t* fill, const std::uint8_t* edge)
{
    PngDescription png;
    png.width = static_cast<std::uint32_t>(width);
    png.height = static_cast<std::uint32_t>(height);
    png.rows = pictureRgba(width, height, fill, edge);
    return encodePng(png);
}

class EngineVfx : public orlet::dw::DrawTestFixture {
protected:
    void SetUp() override
    {
        DrawTestFixture::SetUp();
        // Created once the base fixture has set up drawing, and released in TearDown before the
        // base goes, because the manager can still hold textures then.
        effects_ = &VfxManager::createInstance();
    }
    void TearDown() override
    {
        VfxManager::releaseInstance();
        DrawTestFixture::TearDown();
    }
    void clearTo(float red, float green, float blue)
    {
        glClearColor(red, green, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    std::vector<std::uint8_t> centre() const
    {
        const RgbaImage image = readPixels();
        const std::uint8_t* p = image.at(kWidth / 2, kHeight / 2);
        return {p[0], p[1], p[2]};
    }

    // Borrowed from the manager's single instance and valid until TearDown releases it.
    VfxManager* effects_ = nullptr;
    TempDir dir_;
};

TEST_F(EngineVfx, FadeOutThenInSameFrameIsClear)
{
    const std::vector<std::uint8_t> white{255, 255, 255};
    const std::vector<std::uint8_t> black{0, 0, 0};
    // The cover is black, so a white backing tells covered from uncovered by one pixel.
    clearTo(1, 1, 1);
    effects_->drawFade(kWidth, kHeight);
    EXPECT_EQ(centre(), white) << "a new manager covers nothing until it is told to";

    // A duration of 0 takes effect without an update. With both calls before one draw, the later
    // one decides.
    effects_->fadeOut(0.0f, orlet::OlQID());
    effects_->fadeIn(0.0f, orlet::OlQID());
    effects_->drawFade(kWidth, kHeight);
    EXPECT_EQ(centre(), white);
    EXPECT_EQ(effects_->layer(0).alpha, 0.0f);

    effects_->fadeIn(0.0f, orlet::OlQID());
    effects_->fadeOut(0.0f, orlet::OlQID());
    effects_->drawFade(kWidth, kHeight);
    EXPECT_EQ(centre(), black) << "covered at once";
}

TEST_F(EngineVfx, TimedFadeRampsAndStopsAtItsDuration)
{
    effects_->fadeOut(1.0f, orlet::OlQID());
    effects_->update(0.25f);
    effects_->drawFade(kWidth, kHeight);
    EXPECT_FLOAT_EQ(effects_->layer(0).alpha, 0.25f);
    // 0.25 + 0.9 gives 1.15. The step is added whole because the fade was still running when it
    // began; the next update finds it past 1.0 and adds nothing.
    effects_->update(0.9f);
    EXPECT_FLOAT_EQ(effects_->layer(0).elapsed, 1.15f) << "the last step may pass the duration";
    effects_->update(0.5f);
    EXPECT_FLOAT_EQ(effects_->layer(0).elapsed, 1.15f);
    effects_->fadeIn(2.0f, orlet::OlQID());
    // A new fade starts its time from zero: 0.5 of 2.0 seconds is a quarter, and reversed that
    // leaves 1 - 0.25 = 0.75.
    effects_->update(0.5f);
    effects_->drawFade(kWidth, kHeight);
    EXPECT_FLOAT_EQ(effects_->layer(0).alpha, 0.75f) << "reversed for a fade-in";

    CapturingSink sink;
    // The fade-in before left the layer reversed, so a reverse of 0 afterwards shows that the
    // fade-out was set up although the assertion was logged.
    effects_->setFadeInEnabled(false);
    effects_->fadeOut(0.0f, orlet::OlQID());
    EXPECT_TRUE(sink.contains("fadeinenable_"));
    EXPECT_EQ(effects_->layer(0).reverse, 0) << "set up after the assertion";
}

TEST_F(EngineVfx, NamedEffectLayerShowsItsEffectUntilItEnds)
{
    // The world keeps the engine's address, so the engine is declared first and destroyed last.
    fw::gameengine::InProcessGameEngine engine;
    fw::world::World world(&engine);
    engine.loadVfx("cover");
    auto* effect = world.factory().create(5, orlet::OlQID("cover"), "cover", {}, nullptr, 0)->asVfx();
    // The world has to be set before the fade, which looks up the effect by its id there.
    effects_->setWorld(&world);
    clearTo(1, 1, 1);
    effects_->fadeOut(0.5f, orlet::OlQID("cover"));
    EXPECT_TRUE(effect->isVisible());
    EXPECT_TRUE(effect->getPlayFlag());
    // True when there are calls and the last one restarted the effect; the empty check comes first
    // because back() needs an element.
    EXPECT_FALSE(engine.calls().empty() || engine.calls().back() != "restartEffect cover");
    effects_->update(0.2f);
    // At 0.2 of 0.5 seconds a colour cover would already have darkened the white.
    effects_->drawFade(kWidth, kHeight);
    EXPECT_EQ(centre(), (std::vector<std::uint8_t>{255, 255, 255})) << "a named layer is no colour cover";
    effects_->fadeIn(0.5f, orlet::OlQID());
    EXPECT_STREQ(effects_->layer(0).name.c_str(), "cover") << "the empty id keeps the name";
    // 0.6 passes the fade-in's 0.5 seconds, so the layer ends: it hides the effect and drops the
    // name.
    effects_->update(0.6f);
    EXPECT_FALSE(effect->isVisible());
    EXPECT_STREQ(effects_->layer(0).name.c_str(), "");
    // The manager outlives this local world, so its pointer is cleared before the world is
    // destroyed.
    effects_->setWorld(nullptr);
}

TEST_F(EngineVfx, PictureDecoderFollowsTheLowerCasedName)
{
    const Bytes png = pngOf(4, 3, kRed, kRed);
    writeBytes(dir_.file("pic.PNG"), png);
    // PNG bytes under a name with both endings: it loads, so ".png" anywhere in the name wins over
    // the final ".webp". The .bmp below holds the same bytes and is refused, so the name decides,
    // not the content.
    writeBytes(dir_.file("both.png.webp"), png);
    writeBytes(dir_.file("pic.WEBP"), encodeLosslessWebp(pictureRgba(4, 3, kRed, kRed), 4, 3));
    writeBytes(dir_.file("pic.bmp"), png);
    writeBytes(dir_.file("bad.png"), Bytes{1, 2, 3});
    struct Case {
        const char* name;
        bool made;
    };
    const Case cases[] = {{"pic.PNG", true},   {"pic.WEBP", true},    {"both.png.webp", true}, {"pic.bmp", false},
                          {"gone.png", false}, {"../pic.PNG", false}, {"/tmp/pic.png", false}};
    for (const Case& c : cases) {
        // Without this a picture left from the case before would make the texture check
        // meaningless.
        effects_->releasePicture();
        EXPECT_EQ(effects_->loadTexture(dir_.path().string(), c.name, 1.0f), c.made) << c.name;
        EXPECT_EQ(effects_->pictureTexture() != nullptr, c.made) << c.name;
    }
    // The explicit length of 8 keeps the zero byte in the name; built from the bare literal the
    // string would end at "pic".
    EXPECT_FALSE(effects_->loadTexture(dir_.path().string(), std::string("pic\0.png", 8), 1.0f));
    // Three bytes can be read but not decoded. An alpha other than the 1.0 used so far shows that
    // it was stored all the same.
    EXPECT_FALSE(effects_->loadTexture(dir_.path().string(), "bad.png", 0.5f));
    EXPECT_EQ(effects_->pictureAlpha(), 0.5f) << "the alpha follows any read";
}

TEST_F(EngineVfx, WidePictureIsCroppedLeftAndRight)
{
    // 16 × 12 with a green first column: cover-fitted on the square screen
    // it is 42.7 wide from x = -5.3, so the column falls outside.
    writeBytes(dir_.file("wide.png"), pngOf(16, 12, kRed, kGreen));
    ASSERT_TRUE(effects_->loadTexture(dir_.path().string(), "wide.png", 1.0f));
    // Blue as background, because the picture has no blue: a blue value of 255 means nothing was
    // drawn over it.
    clearTo(0, 0, 1);
    effects_->draw(kWidth, kHeight);
    EXPECT_EQ(readPixels().at(kWidth / 2, kHeight / 2)[2], 255) << "hidden until it is shown";
    effects_->setShowPicture(true);
    effects_->draw(kWidth, kHeight);
    const RgbaImage image = readPixels();
    // The green column is 42.7 / 16 = 2.7 wide and ends near x = -2.7. Stretching the picture to
    // the screen would put green at x 0 instead.
    for (const int x : {0, kWidth - 1}) {
        const std::uint8_t* p = image.at(x, kHeight / 2);
        EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3), (std::vector<std::uint8_t>{255, 0, 0})) << "x " << x;
    }
    // Covering needs the larger scale, 32 / 10 = 3.2, which makes the height 96, and (32 - 96) / 2
    // = -32.
    const VfxManager::PictureRect tall = VfxManager::coverFit(32, 32, 10, 30);
    EXPECT_FLOAT_EQ(tall.y, -32.0f) << "a tall picture is cropped top and bottom";
}

TEST_F(EngineVfx, CaptureIsTakenOnceAndDrawnBack)
{
    // A landscape capture of the lower half of the framebuffer.
    constexpr int kCaptureHeight = kHeight / 2;
    clearTo(1, 0, 0);
    effects_->setScreenshotPath(dir_.file("capture.png"));
    CapturingSink sink;
    effects_->capture(kWidth, kCaptureHeight);
    ASSERT_NE(effects_->captureTexture(), nullptr);
    EXPECT_TRUE(sink.contains("write " + dir_.file("capture.png") + " file"));
    const Bytes file = readBytes(dir_.file("capture.png"));
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(file[1], 'P');
    // The file must be readable and writable by its owner alone.
    EXPECT_EQ(std::filesystem::status(dir_.file("capture.png")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    orlet::dw::OlTexture* first = effects_->captureTexture();
    // The screen is blue now, so the red drawn back below can come from the first capture alone.
    clearTo(0, 0, 1);
    effects_->capture(kWidth, kCaptureHeight);
    EXPECT_EQ(effects_->captureTexture(), first) << "none while a capture exists";
    effects_->drawCapture(kWidth, kCaptureHeight);
    const RgbaImage image = readPixels();
    const std::uint8_t* drawn = image.at(kWidth / 2, kHeight - kCaptureHeight / 2);
    EXPECT_EQ(std::vector<std::uint8_t>(drawn, drawn + 3), (std::vector<std::uint8_t>{255, 0, 0}));

    clearTo(0, 0, 1);
    // A 16 × 32 screen against a 32 × 16 capture. The texture is replaced by one 8 pixels wide, so
    // the earlier pointer must not be used from here on.
    effects_->drawCapture(kWidth / 2, kHeight);
    ASSERT_NE(effects_->captureTexture(), nullptr);
    EXPECT_EQ(effects_->captureTexture()->getWidth(), 8) << "a portrait screen: the landscape capture gave way";
    const RgbaImage covered = readPixels();
    const std::uint8_t* black = covered.at(kWidth / 4, kHeight / 2);
    EXPECT_EQ(std::vector<std::uint8_t>(black, black + 3), (std::vector<std::uint8_t>{0, 0, 0}))
        << "the square that gives way covers the screen in black";
}

} // namespace
} // namespace dravel::test
