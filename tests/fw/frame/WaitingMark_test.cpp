// The waiting mark: its fade through the six states with the timer carried
// over between fades, the keys and their clamps, the fit to the design
// screen, the cell, turn and blink animations, and the picture it draws.
#include "fw/frame/WaitingMark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CapturingSink.h"
#include "MarkFixture.h"

namespace dravel::test {
namespace {

using Waiting = fw::frame::standby::WaitingMark;

constexpr char kWaitingConfig[] = "root/system/waiting.config";

class WaitingMark : public marks::MarkFixture {
protected:
    // Writes the keys to the waiting config under the fixture's root first, because the
    // constructor reads that file. The default 32 by 32 screen is the size the pixel checks of the
    // drawing test count on.
    Waiting make(std::string_view keys, int width = 32, int height = 32) const
    {
        writeConfig(kWaitingConfig, keys);
        return Waiting(root(), kWaitingConfig, width, height);
    }
};

TEST_F(WaitingMark, HideBeforeDelayNeverShows)
{
    // The 0.25 s step below is half of the 0.5 s delay, so the hide arrives while nothing has been
    // drawn yet.
    Waiting mark = make("fade_in_delay_sec: 0.5\nfade_in_sec: 1.0\nback_alpha_max: 1.0\n");
    mark.show();
    mark.update(0.25f);
    EXPECT_EQ(mark.state(), fw::frame::kMarkFadeInDelay);
    EXPECT_EQ(mark.backAlpha(), 0.0f);
    mark.hide();
    EXPECT_EQ(mark.state(), fw::frame::kMarkHidden) << "a hide in the delay hides at once";
    // A further 1.0 s is more than the rest of the delay, so a show that had survived the hide
    // would become visible here.
    mark.update(1.0f);
    EXPECT_EQ(mark.state(), fw::frame::kMarkHidden);
    EXPECT_EQ(mark.backAlpha(), 0.0f);
}

TEST_F(WaitingMark, ShowDuringFadeOutResumes)
{
    // The two fades differ in length on purpose: only then does the carried-over timer have to be
    // rescaled rather than copied.
    Waiting mark = make("fade_in_sec: 2.0\nfade_out_sec: 1.0\nback_alpha_max: 0.5\n");
    mark.show();
    mark.update(0.0f); // the delay of 0 ends: fading in with no time spent
    mark.update(2.0f);
    ASSERT_EQ(mark.state(), fw::frame::kMarkShown);
    EXPECT_FLOAT_EQ(mark.backAlpha(), 0.5f);
    // No fade_out_delay_sec is set, so an update of no time is enough to pass the delay and start
    // the fade-out.
    mark.hide();
    mark.update(0.0f);
    ASSERT_EQ(mark.state(), fw::frame::kMarkFadingOut);
    mark.update(0.3f);
    // 0.3 s of the 1.0 s fade-out leaves 70 % of the maximum: 0.5 × 0.7 = 0.35.
    EXPECT_FLOAT_EQ(mark.backAlpha(), 0.35f);

    // 30 % into the fade-out: the fade-in goes on from 70 % of its length.
    mark.show();
    EXPECT_EQ(mark.state(), fw::frame::kMarkFadingIn);
    // 70 % of the 2.0 s fade-in is 1.4 s. At that point the alpha is again 0.35, so the picture
    // does not jump when the direction changes.
    EXPECT_FLOAT_EQ(mark.fade().fadeTimer(), 1.4f);
    mark.update(0.0f);
    EXPECT_FLOAT_EQ(mark.backAlpha(), 0.35f);
}

TEST_F(WaitingMark, HideDuringTheFadeInWaitsWithFadeInComplete)
{
    struct Case {
        bool complete;
        std::vector<std::int32_t> states; // after each step of 0.25 s
    };
    using fw::frame::kMarkFadeOutDelay, fw::frame::kMarkFadingOut, fw::frame::kMarkHidden;
    // Halfway through the fade-in: with fade_in_complete the fade-in ends,
    // the mark stays 0.4 s and then fades; without, it turns back at once
    // from the alpha it reached (0.1 s of the 0.2 s fade-out are left).
    for (const Case& c : {Case{true, {kMarkFadeOutDelay, kMarkFadeOutDelay, kMarkFadingOut, kMarkHidden, kMarkHidden}},
                          Case{false, {kMarkHidden, kMarkHidden, kMarkHidden, kMarkHidden, kMarkHidden}}}) {
        // With fade_in_complete the first step ends the fade-in at 0.5 s. The second leaves 0.25 s
        // of the 0.4 s stay used, the third reaches 0.5 s and carries 0.1 s into the fade-out, and
        // the fourth brings that to 0.35 s, past its 0.2 s. Without the key, the first step of
        // 0.25 s already exceeds the 0.1 s left.
        Waiting mark =
            make(std::string("fade_in_sec: 0.5\nfade_out_sec: 0.2\nfade_out_delay_sec: 0.4\nback_alpha_max: 1\n") +
                 (c.complete ? "fade_in_complete: true\n" : ""));
        mark.show();
        mark.update(0.0f);
        mark.update(0.25f);
        mark.hide();
        EXPECT_EQ(mark.state(), c.complete ? fw::frame::kMarkFadingIn : kMarkFadingOut);
        // The hide is remembered only when the fade-in has to finish first; otherwise the state
        // has changed already and nothing is left pending.
        EXPECT_EQ(mark.fade().hidePending(), c.complete);
        std::vector<std::int32_t> states;
        for (int i = 0; i < 5; ++i) {
            mark.update(0.25f);
            states.push_back(mark.state());
        }
        EXPECT_EQ(states, c.states) << "fade_in_complete " << c.complete;
    }
}

TEST_F(WaitingMark, KeysAreClampedAndLogged)
{
    // Four columns and two rows of 8 × 8 cells make a texture of 32 × 16, the size the clamps
    // below are measured against.
    writeSheet("root/system/sheet.png", 4, 2, 8, 8);
    CapturingSink sink;
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    // Nearly all of these values are out of range or not finite. Such a value is replaced on its
    // own, and the valid ones beside it, such as blink_sec and pattern_width, are still taken.
    const Waiting mark = make(
        "base_screen_width: 32\nbase_screen_height: 32\nfade_in_sec: -2\nfade_out_delay_sec: nan\n"
        "mark_texture: root/system/sheet.png\nmark_scale: -1\nmark_alpha_max: 1.5\npattern_width: 8\n"
        "pattern_height: 99\npatterns: 40\npattern_sec: -0.1\nrotation_sec: inf\nblink_sec: 0.5\n"
        "mark2_texture: root/system/missing.png\nmark2_offset_x: 7\nmark2_rotation_sec: 2\n");
    EXPECT_TRUE(sink.contains("WaitingMark config.isloaded"));
    EXPECT_TRUE(mark.hasVisual());
    EXPECT_EQ(mark.fade().fadeInSec(), 0.0f);
    EXPECT_EQ(mark.fade().fadeOutDelaySec(), 0.0f) << "a period that is no number is off";
    const auto& first = mark.layer(0);
    EXPECT_EQ(first.texturePath, root() + "/root/system/sheet.png");
    EXPECT_EQ(first.textureWidth, 32);
    // A negative scale falls back to 1, while the alpha of 1.5 is cut to the upper limit of 1.
    EXPECT_EQ(first.scale, 1.0f);
    EXPECT_EQ(first.alphaMax, 1.0f);
    EXPECT_EQ(first.patternWidth, 8);
    EXPECT_EQ(first.patternHeight, 16) << "taller than the texture: the whole height";
    // The grid follows from the clamped cell: 32 / 8 = 4 columns and 16 / 16 = 1 row. The 40
    // patterns asked for are therefore cut to 4 × 1 = 4.
    EXPECT_EQ(first.columns, 4);
    EXPECT_EQ(first.rows, 1);
    EXPECT_EQ(first.patternCount, 4);
    EXPECT_EQ(first.patternSec, 0.0f);
    EXPECT_EQ(first.rotationSec, 0.0f);
    EXPECT_EQ(first.blinkSec, 0.5f);
    const auto& second = mark.layer(1);
    EXPECT_FALSE(second.texture);
    EXPECT_EQ(second.offsetX, 7) << "kept without a texture";
    EXPECT_EQ(second.rotationSec, 2.0f);

    // A config that does not exist still gives a usable mark, one with nothing to show.
    const Waiting empty(root(), "root/system/none.config", 32, 32);
    EXPECT_TRUE(sink.contains("WaitingMark not config.isloaded"));
    EXPECT_FALSE(empty.hasVisual());
}

TEST_F(WaitingMark, ScaleFitsTheBaseScreen)
{
    writeSheet("root/system/sheet.png", 1, 1, 8, 8);
    struct Case {
        int baseWidth, baseHeight, width, height;
        float scale;
    };
    // The smaller of the two ratios wins, so the design screen fits whole. 1920 × 720 gives 3 and
    // 2, hence 2; 640 × 720 gives 1 and 2, hence 1. A base side of 0 allows no ratio, and the
    // scale stays 1.
    for (const Case& c : {Case{640, 360, 1280, 720, 2.0f}, Case{640, 360, 1920, 720, 2.0f},
                          Case{640, 360, 640, 720, 1.0f}, Case{0, 360, 1280, 720, 1.0f}}) {
        CapturingSink sink;
        const Waiting mark = make("base_screen_width: " + std::to_string(c.baseWidth) +
                                      "\nbase_screen_height: " + std::to_string(c.baseHeight) +
                                      "\nmark_texture: root/system/sheet.png\noffset_x: 10\n"
                                      "offset_y: -4\nmark_scale: 0.5\n",
                                  c.width, c.height);
        EXPECT_FLOAT_EQ(mark.scale(), c.scale) << c.baseWidth << " on " << c.width << "x" << c.height;
        // Offsets and the mark's own scale grow with the screen: at scale 2 the offset 10, -4
        // becomes 20, -8 and mark_scale 0.5 becomes 1.
        EXPECT_FLOAT_EQ(mark.layer(0).drawOffsetX, 10.0f * c.scale);
        EXPECT_FLOAT_EQ(mark.layer(0).drawOffsetY, -4.0f * c.scale);
        EXPECT_FLOAT_EQ(mark.layer(0).drawScale, 0.5f * c.scale);
        EXPECT_EQ(sink.contains("base screen 0x360 is not a size"), c.baseWidth == 0);
    }
}

TEST_F(WaitingMark, CellsTurnAndBlink)
{
    writeSheet("root/system/sheet.png", 4, 2, 8, 8);
    // The sheet has room for 8 cells but patterns is 5, so the cycle must wrap after cell 4. The
    // second layer has no texture and is expected to turn all the same.
    Waiting mark = make(
        "mark_texture: root/system/sheet.png\npattern_width: 8\npattern_height: 8\npatterns: 5\n"
        "pattern_sec: 0.1\nrotation_sec: 1.0\nrotation_inverse: true\nblink_sec: 1.0\n"
        "blink_alpha_begin: 0.2\nblink_alpha_end: 1.0\nmark2_rotation_sec: 1.0\n");
    mark.show();
    mark.update(0.0f);
    std::vector<std::int32_t> cells;
    for (int i = 0; i < 6; ++i) {
        // Recorded before the step, so the list starts with cell 0 and the clock stands at 0.6 s
        // when the loop ends.
        cells.push_back(mark.layer(0).currentPattern);
        mark.update(0.1f);
    }
    EXPECT_EQ(cells, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 0}));
    // 0.6 s in: the first layer turns back, the second forward.
    EXPECT_NEAR(mark.layer(0).angle, 6.2831855f - 0.6f * 6.2831855f, 1e-4f);
    EXPECT_NEAR(mark.layer(1).angle, 0.6f * 6.2831855f, 1e-4f);
    // Brings the clock to 1.0 s, one full blink period; the next 0.5 s lands in the middle of the
    // second.
    mark.update(0.4f);
    EXPECT_NEAR(mark.layer(0).blinkAlpha, 1.0f, 1e-4f) << "a period starts at the end alpha";
    mark.update(0.5f);
    EXPECT_NEAR(mark.layer(0).blinkAlpha, 0.2f, 1e-4f) << "and is at the begin alpha halfway";
}

TEST_F(WaitingMark, DrawsTheDimmingAndTheCurrentCell)
{
    writeSheet("root/system/sheet.png", 4, 2, 8, 8);
    Waiting mark = make(
        "back_alpha_max: 0.5\nmark_texture: root/system/sheet.png\n"
        "pattern_width: 8\npattern_height: 8\npattern_sec: 1\n");
    // A white background makes the dimming measurable: 255 × 0.5 is about 128.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    mark.drawAlone();
    EXPECT_EQ(readPixels().at(0, 0)[0], 255) << "hidden, nothing is drawn";

    mark.show();
    mark.update(0.0f);
    mark.update(1.0f); // shown, cell 1
    mark.drawAlone();
    const RgbaImage image = readPixels();
    // White dimmed by half; the 8 × 8 cell in the middle of the 32 × 32 screen.
    EXPECT_NEAR(image.at(2, 2)[0], 128, 1);
    const std::uint8_t* centre = image.at(16, 16);
    // The centred cell covers pixels 12 to 19, so 16 lies inside and 11 just outside. A green of
    // 235 is brighter than the 128 the dimming leaves, so the cell must be drawn over the dimming
    // and not under it.
    EXPECT_NEAR(centre[0], 20, 2);
    EXPECT_NEAR(centre[1], 235, 2);
    EXPECT_NEAR(image.at(11, 16)[0], 128, 1) << "outside the cell";
}

} // namespace
} // namespace dravel::test
