// The alpha and slide effects and the order in which a set creates them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TransitionTestSupport.h"
#include "tvn/gui/GuiTransitionEffect.h"
#include "tvn/gui/GuiTransitionRequest.h"

namespace {

using dravel::test::transition::kDesignHeight;
using dravel::test::transition::kDesignWidth;
using dravel::test::transition::TransitionBench;
using tvn::gui::GuiMenu;
using tvn::gui::GuiSlideEffect;
using tvn::gui::GuiTransitionRequest;
using tvn::gui::GuiTransitionSet;
using From = GuiSlideEffect::From;

TEST(TransitionEffect, SlidesMoveOneAxisOverTheDesignSize)
{
    // At half progress a slide has covered sin(45°), about 0.707, of its way, so about 0.293 of
    // the design size is still left. The expected offsets at progress 0.5 rest on this sine curve;
    // a linear slide would leave 0.5 and fail.
    const float half = 1.0f - std::sin(std::numbers::pi_v<float> / 4.0f);
    struct Case {
        From from;
        float progress;
        float x;
        float y;
    };
    // The other axis keeps the (5, 7) it had.
    const Case cases[] = {
        {From::Left, 0.0f, -kDesignWidth, 7.0f},
        {From::Left, 0.5f, -kDesignWidth * half, 7.0f},
        {From::Left, 1.0f, 0.0f, 7.0f},
        {From::Right, 0.0f, kDesignWidth, 7.0f},
        {From::Right, 0.5f, kDesignWidth * half, 7.0f},
        {From::Top, 0.0f, 5.0f, -kDesignHeight},
        {From::Top, 0.5f, 5.0f, -kDesignHeight * half},
        {From::Bottom, 0.0f, 5.0f, kDesignHeight},
        {From::Bottom, 1.0f, 5.0f, 0.0f},
    };
    TransitionBench bench;
    GuiMenu* menu = bench.load("title");
    tvn::gui::WidgetTransform& transform = menu->getCurrentWidget()->getTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << static_cast<int>(c.from) << " p " << c.progress);
        // Put back before each case: the previous case has overwritten one axis, and the untouched
        // axis can be recognised by its 5 or 7 alone.
        transform.setOffset(5.0f, 7.0f);
        GuiSlideEffect(c.from).apply(*menu, c.progress);
        EXPECT_NEAR(transform.getOffset()[0], c.x, 1e-3f);
        EXPECT_NEAR(transform.getOffset()[1], c.y, 1e-3f);
        // A slide must leave the opacity alone, because effects of one set are combined and the
        // alpha effect owns that value.
        EXPECT_EQ(transform.getOpacity(), 1.0f);
    }
    tvn::gui::GuiAlphaEffect().apply(*menu, 0.25f);
    EXPECT_EQ(transform.getOpacity(), 0.25f);
}

TEST(TransitionEffect, SetCreatesEffectsInBitOrder)
{
    TransitionBench bench;
    GuiMenu* menu = bench.load("title");
    // Held as a reference and read after the step below, so it must follow what the effects write
    // into the transform.
    const auto& offset = menu->getCurrentWidget()->getTransform().getOffset();

    // Left (4) and right (8) both set x: right is created later and wins.
    GuiTransitionRequest both(menu, 1 | 4 | 8 | 16 | 32 | 2 | 64, 0.2f, GuiTransitionRequest::kOpen);
    both.createTransitions();
    EXPECT_EQ(both.getEffectCount(), 5u) << "bits 2 and 64 create nothing";
    // The first step applies progress 0 whatever time it is given, so the slides stand a full
    // design size away and the alpha is 0. The bottom slide's positive height remains, which shows
    // that it is applied after the top one.
    both.step(0.0f);
    EXPECT_EQ(offset[0], kDesignWidth);
    EXPECT_EQ(offset[1], kDesignHeight);
    EXPECT_EQ(menu->getCurrentWidget()->getTransform().getOpacity(), 0.0f);

    GuiTransitionRequest none(menu, 2 | 64, 0.2f, GuiTransitionRequest::kOpen);
    none.createTransitions();
    EXPECT_EQ(none.getEffectCount(), 0u);
}

// Hooks run whether or not there is a widget to move.
TEST(TransitionEffect, MenuWithoutWidgetStillChangesState)
{
    TransitionBench bench;
    bench.files.access.files["/gui/frame/bare.xml"] = "<MenuFile><menu></menu></MenuFile>";
    GuiMenu* menu = bench.manager->loadMenu("bare");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getCurrentWidget(), nullptr);
    bench.takeEvents();
    const std::int32_t all = GuiTransitionSet::kAlpha | GuiTransitionSet::kSlideLeft | GuiTransitionSet::kSlideBottom;
    ASSERT_TRUE(bench.transitions().requestTransition(menu, GuiTransitionRequest::kOpen, all, 0.05f, false, false));
    // Three frames of 1/60 s cover 0.05 s; with the starting step and the ending step that makes
    // about five, so six leave one to spare for rounding.
    bench.step(6);
    EXPECT_FALSE(bench.transitions().isBusy());
    EXPECT_EQ(bench.takeEvents(), (std::vector<std::string>{"onOpenMenu bare 0", "onOpenedMenu bare"}));
    EXPECT_TRUE(menu->isOpen());
}

} // namespace
