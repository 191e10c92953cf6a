#include <gtest/gtest.h>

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
        {false, 1.0f, 0.25f, 0.25f},
        {false, 1.0f, 1.0f, 2.0f}, // finished toward black: fully black once clamped
        {false, 0.0f, 0.0f, 2.0f},
        {true, 1.0f, 0.25f, 0.75f},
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

} // namespace
