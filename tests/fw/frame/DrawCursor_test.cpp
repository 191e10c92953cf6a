// The drawn cursor: the built-in swing of the engine's forms, the fade every
// cursor shares with its immediate show and hide, moves that add up along
// their sequence, cell sheets, the keys with their limits, and the records
// the GUI draws from.
#include "dravel/fw/frame/DrawCursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CapturingSink.h"
#include "MarkFixture.h"

namespace dravel::test {
namespace {

using Cursor = fw::frame::DrawCursor;

// Fixture for cursors built over the test's root directory. Every cursor steps the same static
// fade state, so a test that left it shown or fading would change what the next one starts from.
class DrawCursor : public marks::MarkFixture {
protected:
    // The fade state is the program's: each test starts and leaves it hidden.
    void SetUp() override
    {
        MarkFixture::SetUp();
        settleHidden();
    }
    void TearDown() override
    {
        // This must come before the base TearDown, because the settling cursor is still built from
        // root().
        settleHidden();
        MarkFixture::TearDown();
    }
    // Hides through a throwaway cursor and takes three steps of 100 s, far longer than the fades
    // and delays used here. The assertion returns only from this helper, but a fatal failure
    // during SetUp makes gtest skip the test body.
    void settleHidden() const
    {
        Cursor settle(root(), "none.config", 32, 32);
        settle.hide(true);
        for (int i = 0; i < 3; ++i) {
            settle.update(100.0f);
        }
        ASSERT_EQ(Cursor::fadeState(), fw::frame::kMarkHidden);
    }
    // Each call overwrites the same configuration file and then builds a cursor from it, so the
    // file on disk holds the keys of the latest call only.
    std::unique_ptr<Cursor> make(std::string_view keys) const
    {
        writeConfig(Cursor::kConfigName, keys);
        return std::make_unique<Cursor>(root(), Cursor::kConfigName, 32, 32);
    }
};

TEST_F(DrawCursor, DefaultSwingRepeatsEverySecond)
{
    writeSheet("root/system/cursor.png", 1, 1, 6, 4);
    const std::unique_ptr<Cursor> cursor = make("wait_animation: 0\n");
    // The defaults bring the built-in image, fade times and swing, but leave a loaded
    // wait_animation of 0 alone. The normal mode stays at -1, which means no animation.
    cursor->applyDefaults();
    ASSERT_EQ(cursor->images().size(), 1u);
    const auto& image = cursor->images()[0];
    EXPECT_EQ(image.offsetX, -22);
    EXPECT_EQ(image.offsetY, 8);
    EXPECT_EQ(image.patternWidth, 6);
    EXPECT_EQ(image.patterns, 1);
    EXPECT_EQ(cursor->fade().fadeOutSec(), 0.2f);
    EXPECT_EQ(cursor->fade().fadeOutDelaySec(), 0.1f);
    const tvn::gui::GuiCursorOffset hotspot = cursor->getHotspot();
    EXPECT_EQ(hotspot.x, 16.0f);
    EXPECT_EQ(hotspot.y, -8.0f);
    EXPECT_EQ(hotspot.w, 1.0f);
    EXPECT_EQ(cursor->modeSelect()[0].animation, -1);
    EXPECT_EQ(cursor->modeSelect()[1].animation, 0) << "the wait mode keeps its loaded animation";

    // Only the wait mode has an animation here, so the swing would not move the cursor in the
    // normal mode.
    cursor->setWaitMode();
    cursor->show(true);
    std::vector<float> xs;
    // The first step of 0 s samples the start, and eight steps of 0.25 s then cover two full
    // swings. Each swing goes from 0 to 12 in half a second and back in the next half, so the odd
    // samples fall midway through a move.
    for (int quarter = 0; quarter <= 8; ++quarter) {
        cursor->update(quarter == 0 ? 0.0f : 0.25f);
        xs.push_back(cursor->moveX());
    }
    // The two directions use different easing kinds, so their midpoints are computed separately.
    const float right = tvn::gui::easeValue(2, 0.0f, 12.0f, 0.5f);
    const float back = tvn::gui::easeValue(1, 12.0f, 0.0f, 0.5f);
    const std::vector<float> expected{0.0f, right, 12.0f, back, 0.0f, right, 12.0f, back, 0.0f};
    ASSERT_EQ(xs.size(), expected.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(xs[i], expected[i], 1e-4f) << "quarter " << i;
    }
    EXPECT_EQ(cursor->moveY(), 0.0f);

    cursor->setNormalMode();
    cursor->update(0.25f);
    EXPECT_EQ(cursor->moveX(), 0.0f) << "the normal mode has no animation";
}

TEST_F(DrawCursor, ImmediateShowAndHideSkipTheDelaysAndEveryCursorShares)
{
    writeSheet("root/system/cursor.png", 1, 1, 4, 4);
    // The delays of 1 s are longer than the steps taken below, so a state that moves on at once
    // shows that its delay was skipped.
    const std::unique_ptr<Cursor> cursor = make(
        "fade_in_delay_sec: 1\nfade_out_delay_sec: 1\nfade_in_sec: 0.5\nfade_out_sec: 0.5\ncursor_img_num: 1\n"
        "image0_texture: root/system/cursor.png\n");
    const std::unique_ptr<Cursor> other = make("");
    // Without the immediate flag the cursor first waits in the fade-in delay. A hide during that
    // wait goes straight to hidden, with no fade-out.
    cursor->show(false);
    EXPECT_EQ(Cursor::fadeState(), fw::frame::kMarkFadeInDelay);
    cursor->hide(false);
    EXPECT_EQ(Cursor::fadeState(), fw::frame::kMarkHidden);

    // The immediate show goes past the 1 s delay. A step of 0.25 s is half of fade_in_sec, which
    // gives an alpha of 0.5, and the second step completes the fade.
    cursor->show(true);
    EXPECT_EQ(Cursor::fadeState(), fw::frame::kMarkFadingIn);
    cursor->update(0.25f);
    EXPECT_FLOAT_EQ(cursor->images()[0].fadeAlpha, 0.5f);
    EXPECT_TRUE(cursor->isVisible());
    cursor->update(0.25f);
    EXPECT_EQ(Cursor::fadeState(), fw::frame::kMarkShown);

    // The hide is asked of one cursor and stepped through another. The step of 0.5 s equals the
    // fade_out_sec of the cursor being stepped, so it ends the fade.
    other->hide(true);
    EXPECT_EQ(Cursor::fadeState(), fw::frame::kMarkFadingOut) << "one fade for every cursor";
    cursor->update(0.5f);
    EXPECT_EQ(Cursor::fadeState(), fw::frame::kMarkHidden);
    EXPECT_FALSE(cursor->isVisible());
}

TEST_F(DrawCursor, MovesAddUpTurnAndJumpBackWhenTheyRepeat)
{
    // The two moves last 1 s each and run one after the other: first 10 in x, then a further 5 in
    // x and 2 in y. Type 0 is linear, as the halfway values below show.
    const std::unique_ptr<Cursor> cursor = make(
        "cursor_anm_num: 1\nnormal_animation: 0\nanim0_move_num: 2\nanim0_move0_sec: 1\nanim0_move0_x: 10\n"
        "anim0_move0_type: 0\nanim0_move1_sec: 1\nanim0_move1_x: 5\nanim0_move1_y: 2\nanim0_move1_type: 0\n"
        "anim0_rotate_num: 2\nanim0_rotate0_sec: 4\nanim0_rotate0_inverse: true\nanim0_rotate1_sec: 1\n");
    cursor->show(true);
    // Steps accumulate over the calls, so the samples below are taken at 0.5 s, 1.5 s and 2 s.
    const auto after = [&](float seconds) {
        cursor->update(seconds);
        return std::pair{cursor->moveX(), cursor->moveY()};
    };
    EXPECT_EQ(after(0.5f), (std::pair{5.0f, 0.0f}));
    // At 1.5 s the first move is complete and the second is half done: 10 + 2.5 in x and 1 in y.
    EXPECT_EQ(after(1.0f), (std::pair{12.5f, 1.0f}));
    EXPECT_EQ(after(0.5f), (std::pair{0.0f, 0.0f})) << "the sum of 15 does not come back: it jumps";
    // Only the first turn counts: 2 s of 4, backwards.
    EXPECT_NEAR(cursor->angle(), 6.2831855f - 3.14159274f, 1e-4f);
}

TEST_F(DrawCursor, SheetCellsCycleAndTheGuiReadsTheFirstImage)
{
    writeSheet("root/system/sheet.png", 4, 2, 16, 16);
    // Cells of 16 by 16 cut the 64 pixel wide sheet into 4 columns and 2 rows, so the pattern
    // count of 8 needs no key of its own.
    const std::unique_ptr<Cursor> cursor = make(
        "cursor_img_num: 1\nimage0_texture: root/system/sheet.png\nimage0_pattern_width: 16\n"
        "image0_pattern_height: 16\nimage0_pattern_sec: 0.1\nimage0_offset_x: 3\nimage0_alpha_max: 0.5\n"
        "image0_blink_sec: 1\nimage0_blink_alpha_begin: 0.25\nimage0_blink_alpha_end: 1\n");
    const auto& image = cursor->images()[0];
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.patternsX, 4);
    EXPECT_EQ(image.patternsY, 2);
    EXPECT_EQ(image.patterns, 8);
    cursor->show(true);
    cursor->setPosition(7.0f, 9.0f, 0.0f, 1.0f);
    cursor->setAlpha(0.75f);
    cursor->setScale(2.0f);
    std::vector<std::int32_t> cells;
    // Each step after the first lasts exactly image0_pattern_sec and moves on one cell. The ninth
    // sample comes after 8 cells and is back at cell 0.
    for (int i = 0; i < 9; ++i) {
        cursor->update(i == 0 ? 0.0f : 0.1f);
        cells.push_back(cursor->currentPattern());
    }
    EXPECT_EQ(cells, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
    cursor->update(0.4f); // 1.2 s of blink: past the begin alpha at 0.5 s

    const tvn::gui::GuiCursorSprite* sprite = cursor->firstImage();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture, image.texture.get());
    EXPECT_EQ(sprite->offsetX, 3);
    EXPECT_EQ(sprite->chipWidth, 16);
    EXPECT_EQ(sprite->columns, 4);
    EXPECT_EQ(sprite->rows, 2);
    // Blink and fade reach the GUI as two separate opacities. The alpha given to setAlpha is in
    // neither of them; it travels in the state record.
    EXPECT_FLOAT_EQ(sprite->opacityA, image.blinkAlpha);
    EXPECT_FLOAT_EQ(sprite->opacityB, 0.5f) << "the fade at its end is alpha_max";
    const tvn::gui::GuiCursorState* state = cursor->state();
    EXPECT_EQ(state->x, 7.0f);
    EXPECT_EQ(state->y, 9.0f);
    EXPECT_EQ(state->scale, 2.0f);
    EXPECT_EQ(state->opacity, 0.75f);
    EXPECT_EQ(state->chipIndex, cursor->currentPattern());
    EXPECT_EQ(cursor->getAlpha(), 0.75f);
}

TEST_F(DrawCursor, KeysWithTheirLimitsAndWhatCannotBeStepped)
{
    CapturingSink sink;
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    // Built before make() writes the configuration, so this cursor finds no file to load and has
    // nothing to draw.
    const Cursor none(root(), Cursor::kConfigName, 32, 32);
    EXPECT_TRUE(sink.contains("Cursor not config.isloaded"));
    EXPECT_FALSE(none.hasVisual());
    EXPECT_EQ(none.firstImage(), nullptr);

    // Each key tests a limit: 900 images are cut to 64, texture 70 lies past those 64, and
    // animation 5 lies past the two animations. The step times are negative or nan. A nan compares
    // false with everything, so a plain test for zero or less would let it through.
    const std::unique_ptr<Cursor> cursor = make(
        "base_cursor_offset_x: 5\nbase_cursor_offset_y: 6\nback_alpha_max: 0.5\ncursor_img_num: 900\n"
        "cursor_anm_num: 2\nnormal_texture: 70\nwait_texture: 1\nwait_animation: 5\n"
        "image0_texture: root/system/missing.png\nanim0_move_num: 99999\nanim0_move0_sec: -1\n"
        "anim1_rotate_num: 1\nanim1_rotate0_sec: -2\nanim1_move_num: 1\nanim1_move0_sec: nan\n");
    EXPECT_TRUE(sink.contains("Cursor config.isloaded"));
    EXPECT_TRUE(sink.contains("cursor_img_num 900 is more than 64"));
    EXPECT_TRUE(cursor->hasVisual()) << "a back alpha is something to draw";
    EXPECT_EQ(cursor->images().size(), 64u) << "images without texture still count";
    EXPECT_FALSE(cursor->images()[0].texture);
    ASSERT_EQ(cursor->animations().size(), 2u);
    // Although 99999 moves are announced, the list ends up empty: the first has a negative time
    // and the others have no keys at all.
    EXPECT_TRUE(cursor->animations()[0].moves.empty()) << "moves that take no time are dropped";
    EXPECT_TRUE(cursor->animations()[1].rotations.empty());
    EXPECT_TRUE(cursor->animations()[1].moves.empty());
    EXPECT_EQ(cursor->getHotspot().x, 5.0f);
    EXPECT_EQ(cursor->getHotspot().y, 6.0f);

    // Indexes past the lists skip their part of the step.
    for (const bool wait : {false, true}) {
        // The first pass leaves the mode untouched and so also checks that a new cursor starts in
        // the normal mode, 0.
        if (wait) {
            cursor->setWaitMode();
        }
        cursor->show(true);
        cursor->update(0.5f);
        EXPECT_EQ(cursor->mode(), wait ? 1 : 0);
        EXPECT_FLOAT_EQ(cursor->backAlpha(), 0.5f);
        EXPECT_EQ(cursor->moveX(), 0.0f);
    }
}

} // namespace
} // namespace dravel::test
