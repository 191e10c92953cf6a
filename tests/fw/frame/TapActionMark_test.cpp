// The tap marks: which touches spawn records and how many stay, how long a
// record lives, the fit to the screen and its density, the fade ramp, and
// the picture a record draws.
#include "fw/frame/TapActionMark.h"

#include <gtest/gtest.h>

#include <string>

#include "CapturingSink.h"
#include "MarkFixture.h"

namespace dravel::test {
namespace {

using Tap = fw::frame::TapActionMark;

// Builds tap marks from a sprite sheet and a configuration text, and checks their live records or
// the pixels they draw. A touch spawns one record for each of the two layers, the first layer's
// before the second's, so records come in pairs. Calling update with a number of seconds ages them
// and removes those that have ended. As time is passed in by the test, the ages do not depend on a
// clock.
class TapMark : public marks::MarkFixture {
protected:
    Tap make(std::string_view keys, int width = 32, int height = 32, int ppi = 300) const
    {
        // Both files have to be in place before the mark is constructed, since the constructor
        // reads the configuration.
        writeSheet("root/system/tap.png", 4, 2, 8, 8);
        writeConfig(Tap::kConfigName, keys);
        return Tap(root(), width, height, ppi);
    }
    // Passes the two coordinates as arrays of length one.
    static void touch(Tap& mark, int x, int y, bool fromMouse = false) { mark.spawn(&x, &y, 1, fromMouse); }
};

// Gives both layers a picture, because a layer without one ignores the touch position.
constexpr char kBothLayers[] = "mark_texture: root/system/tap.png\nmark2_texture: root/system/tap.png\n";

TEST_F(TapMark, TwentyFourLiveKeepsTwentyFour)
{
    // The first layer's records end at their first cell step; the second's
    // have nothing that ends them.
    Tap mark = make(std::string(kBothLayers) + "pattern_width: 8\npattern_sec: 0.05\n");
    for (int i = 0; i < 12; ++i) {
        touch(mark, i, 0);
    }
    // 12 touches with two layers each.
    ASSERT_EQ(mark.records().size(), 24u);
    touch(mark, 100, 0);
    EXPECT_EQ(mark.records().size(), 24u) << "the two oldest go first";
    // The pair spawned at x = 0 is gone, so the list now starts with the touch at x = 1.
    EXPECT_EQ(mark.records().front().x, 1.0f);
    EXPECT_EQ(mark.records().back().x, 100.0f);

    // 11 touches and a step leave 11 records; 6 more touches make 23, and
    // with 23 live a touch drops nothing.
    Tap fresh = make(std::string(kBothLayers) + "pattern_width: 8\npattern_sec: 0.05\n");
    for (int i = 0; i < 11; ++i) {
        touch(fresh, i, 0);
    }
    fresh.update(0.05f);
    ASSERT_EQ(fresh.records().size(), 11u);
    for (int i = 0; i < 6; ++i) {
        touch(fresh, i, 0);
    }
    ASSERT_EQ(fresh.records().size(), 23u);
    touch(fresh, 50, 0);
    // The limit is checked before the new pair is added: 23 is below 24, nothing is dropped, and
    // 23 + 2 = 25 stay live.
    EXPECT_EQ(fresh.records().size(), 25u);
}

TEST_F(TapMark, SpawnTakesTwoTouchesAndSkipsTheMouseWhenAsked)
{
    struct Case {
        bool onlyTouch;
        bool fromMouse;
        std::size_t records;
    };
    // The mouse is ignored only when the configuration asks for touch devices alone. A count of 4
    // is two touches times two layers.
    for (const Case& c : {Case{true, true, 0}, Case{true, false, 4}, Case{false, true, 4}}) {
        Tap mark = make(std::string(kBothLayers) + "offset_x: 3\nmark2_offset_y: -4\nshow_only_touch_device: " +
                        (c.onlyTouch ? "true\n" : "false\n"));
        const int xs[] = {10, 20, 30};
        const int ys[] = {5, 6, 7};
        mark.spawn(xs, ys, 3, c.fromMouse);
        ASSERT_EQ(mark.records().size(), c.records) << c.onlyTouch << c.fromMouse;
        EXPECT_EQ(mark.isActive(), c.records != 0);
        if (c.records == 4) {
            // The first layer's offset: 10 + 3 = 13. The next check is the second layer's, 5 - 4 =
            // 1.
            EXPECT_EQ(mark.records()[0].x, 13.0f);
            EXPECT_EQ(mark.records()[1].y, 1.0f);
            EXPECT_EQ(mark.records()[3].x, 20.0f) << "the third touch leaves nothing";
        }
    }
    // A layer without a texture spawns its record at the origin.
    Tap bare = make("mark2_texture: root/system/tap.png\noffset_x: 3\n");
    touch(bare, 10, 10);
    // Neither the touch at 10 nor the offset of 3 is applied; the second layer, which has a
    // texture, follows the touch as usual.
    EXPECT_EQ(bare.records()[0].x, 0.0f);
    EXPECT_EQ(bare.records()[1].x, 10.0f);
}

TEST_F(TapMark, RecordsLiveUntilTheirFirstStepTurnOrScaleEnd)
{
    struct Case {
        const char* keys;
        float lives; // seconds; 0 for a record nothing ends
    };
    // The first three cases each end a record in one way. Blinking and fading change how it looks
    // but do not end it, and a negative or NaN duration counts as none.
    for (const Case& c :
         {Case{"pattern_sec: 0.05\npattern_width: 8\n", 0.05f}, Case{"rotation_sec: 0.3\n", 0.3f},
          Case{"scale_sec: 0.2\nscale_begin: 1\nscale_end: 2\n", 0.2f}, Case{"blink_sec: 0.1\nfade_sec: 0.1\n", 0.0f},
          Case{"pattern_sec: -1\nrotation_sec: nan\n", 0.0f}}) {
        // The keys apply to the first layer alone, so the second layer's record stays and the
        // count falls from 2 to 1.
        Tap mark = make(std::string("mark_texture: root/system/tap.png\n") + c.keys);
        touch(mark, 1, 1);
        int steps = 0;
        // The limit of 100 steps, one second in all, stops the loop for records that nothing ends.
        while (steps < 100 && mark.records().size() == 2) {
            mark.update(0.01f);
            ++steps;
        }
        if (c.lives == 0.0f) {
            EXPECT_EQ(mark.records().size(), 2u) << c.keys;
        } else {
            // Adding up 0.01 in floats may reach the end one step late, so the tolerance is one
            // step and a little more.
            EXPECT_NEAR(steps * 0.01f, c.lives, 0.011f) << c.keys;
            ASSERT_EQ(mark.records().size(), 1u) << c.keys;
            EXPECT_EQ(mark.records()[0].layer, &mark.layers()[1]);
        }
    }
}

TEST_F(TapMark, FadeHoldsThenRampsThenJumpsToItsEnd)
{
    Tap mark = make(std::string(kBothLayers) +
                    "fade_start: 0.2\nfade_sec: 0.5\nfade_alpha_begin: 1\n"
                    "fade_alpha_end: 0\n");
    touch(mark, 1, 1);
    // Each call adds to the record's age, so the checks below see it at 0.1, 0.2, 0.3 and 0.5 s.
    const auto alphaAfter = [&](float seconds) {
        mark.update(seconds);
        return mark.records()[0].fadeAlpha;
    };
    EXPECT_FLOAT_EQ(alphaAfter(0.1f), 1.0f);
    EXPECT_FLOAT_EQ(alphaAfter(0.1f), 1.0f);
    // 0.1 s into the ramp: 1 - 0.1 / 0.5 = 0.8.
    EXPECT_NEAR(alphaAfter(0.1f), 0.8f, 1e-5f);
    // At an age of 0.5 s the ramp alone would give 1 - 0.3 / 0.5 = 0.4, but fade_sec has been
    // reached, counted from the spawn and not from fade_start, so the end value applies.
    EXPECT_FLOAT_EQ(alphaAfter(0.2f), 0.0f);
}

TEST_F(TapMark, DrawnAtTheDensityOfTheScreen)
{
    CapturingSink sink;
    // Has to be in force before the mark is made, as the lines checked below are logged during
    // construction.
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    // The base size equals the 32 x 32 screen, so the fit contributes a factor of 1 and the 1.5
    // comes from the density alone.
    Tap mark = make(
        "base_screen_width: 32\nbase_screen_height: 32\nmark_texture: root/system/tap.png\n"
        "pattern_width: 8\npattern_height: 8\nmark2_texture: root/system/missing.png\n");
    EXPECT_TRUE(sink.contains("TapActionMark config.isloaded"));
    EXPECT_TRUE(sink.contains("TapActionMark ppi = 300 rscale 1.50"));
    EXPECT_FLOAT_EQ(mark.screenScale(), 1.5f);
    EXPECT_FLOAT_EQ(mark.layers()[0].drawScale, 1.5f);
    EXPECT_TRUE(mark.layers()[1].textures.empty());

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    touch(mark, 16, 16);
    mark.drawAlone();
    // Cell 0 (0, 255, 128), 8 × 1.5 = 12 pixels wide around the touch.
    const RgbaImage image = readPixels();
    // The 12 pixels reach 6 to each side of x = 16, from 10 up to 22: 11 lies inside, 9 and 23
    // outside. Green tells them apart, as the background is black.
    EXPECT_NEAR(image.at(16, 16)[1], 255, 1);
    EXPECT_NEAR(image.at(11, 16)[1], 255, 1);
    EXPECT_EQ(image.at(9, 16)[1], 0);
    EXPECT_EQ(image.at(23, 16)[1], 0);

    // Without a configuration the mark can still be constructed, but it has nothing to show.
    const Tap none(root() + "/nowhere", 32, 32, 300);
    EXPECT_FALSE(none.hasVisual());
    EXPECT_TRUE(sink.contains("TapActionMark not config.isloaded"));
}

} // namespace
} // namespace dravel::test
