#include <gtest/gtest.h>

#include <vector>

#include "game/app/vfx/VfxManager.h"

namespace {

using mirel::app::vfx::VfxManager;

TEST(VfxManager, FadeValueRunsFromClearToBlackOrBack)
{
    VfxManager* vfx = VfxManager::create();
    EXPECT_EQ(VfxManager::create(), vfx);
    const struct {
        bool fromBlack;
        float duration;
        float advanced;
        float expected;
    } cases[] = {
        {false, 1.0f, 0.25f, 0.25f}, {false, 1.0f, 1.0f, 2.0f}, // finished toward black: fully black once clamped
        {false, 0.0f, 0.0f, 2.0f},   {true, 1.0f, 0.25f, 0.75f},
        {true, 1.0f, 1.5f, -1.0f}, // finished from black: nothing drawn
    };
    for (const auto& c : cases) {
        if (c.fromBlack) {
            vfx->fadeFromBlack(c.duration);
        } else {
            vfx->fadeToBlack(c.duration);
        }
        vfx->advanceFade(c.advanced);
        EXPECT_FLOAT_EQ(vfx->fadeValue(), c.expected) << c.fromBlack << " " << c.advanced;
        EXPECT_TRUE(vfx->fade().active);
    }

    // The time stops at the first step past the duration.
    vfx->fadeToBlack(0.5f);
    vfx->advanceFade(0.4f);
    vfx->advanceFade(0.4f);
    vfx->advanceFade(0.4f);
    EXPECT_FLOAT_EQ(vfx->fade().elapsed, 0.8f);
    EXPECT_TRUE(vfx->isFadeFinished());

    vfx->resetFade();
    EXPECT_FLOAT_EQ(vfx->fade().duration, 0.0f);
    EXPECT_FALSE(vfx->fade().inverted);
    VfxManager::destroy();
    EXPECT_EQ(VfxManager::instance(), nullptr);
}

// The overlay's level moves one step an update toward its target, either way,
// and stays there.
TEST(VfxManager, OverlayStepsToItsTarget)
{
    VfxManager* vfx = VfxManager::create();
    VfxManager::Overlay& overlay = vfx->overlay();
    overlay.currentLevel = 0;
    overlay.targetLevel = 2;
    std::vector<int> levels;
    for (int update = 0; update < 3; ++update) {
        vfx->advanceOverlay();
        levels.push_back(overlay.currentLevel);
    }
    overlay.targetLevel = 1;
    vfx->advanceOverlay();
    levels.push_back(overlay.currentLevel);
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 2, 1}));
    VfxManager::destroy();
}

} // namespace
