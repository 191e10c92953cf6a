// The alpha and slide transitions, the flag words and the order in which a
// request creates its transitions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TransitionTestSupport.h"
#include "../../../tvngui/src/transition/GuiTransition.h"
#include "../../../tvngui/src/transition/GuiTransitionRequest.h"

namespace {

using dravel::test::transition::kDesignHeight;
using dravel::test::transition::kDesignWidth;
using dravel::test::transition::TransitionBench;
using tvn::gui::GuiMenu;
using tvn::gui::GuiSlideTransition;
using tvn::gui::GuiTransitionRequest;
using tvn::gui::GuiTransitionSet;

TEST(GuiTransitions, SlidesMoveOneAxisOverTheDesignSize)
{
    const float half = 1.0f - std::sin(std::numbers::pi_v<float> / 4.0f);
    struct Case {
        std::int32_t kind;
        float progress;
        float x;
        float y;
    };
    // The other axis keeps the (5, 7) it had.
    const Case cases[] = {
        {GuiSlideTransition::kFromLeft, 0.0f, -kDesignWidth, 7.0f},
        {GuiSlideTransition::kFromLeft, 0.5f, -kDesignWidth * half, 7.0f},
        {GuiSlideTransition::kFromLeft, 1.0f, 0.0f, 7.0f},
        {GuiSlideTransition::kFromRight, 0.0f, kDesignWidth, 7.0f},
        {GuiSlideTransition::kFromRight, 0.5f, kDesignWidth * half, 7.0f},
        {GuiSlideTransition::kFromTop, 0.0f, 5.0f, -kDesignHeight},
        {GuiSlideTransition::kFromTop, 0.5f, 5.0f, -kDesignHeight * half},
        {GuiSlideTransition::kFromBottom, 0.0f, 5.0f, kDesignHeight},
        {GuiSlideTransition::kFromBottom, 1.0f, 5.0f, 0.0f},
    };
    TransitionBench bench;
    GuiMenu* menu = bench.load("title");
    tvn::gui::WidgetTransform& transform = menu->getCurrentWidget()->getTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " p " << c.progress);
        transform.setOffset(5.0f, 7.0f);
        GuiSlideTransition(c.kind).apply(*menu, c.progress);
        EXPECT_NEAR(transform.getOffset()[0], c.x, 1e-3f);
        EXPECT_NEAR(transform.getOffset()[1], c.y, 1e-3f);
        EXPECT_EQ(transform.getOpacity(), 1.0f);
    }
    tvn::gui::GuiAlphaTransition().apply(*menu, 0.25f);
    EXPECT_EQ(transform.getOpacity(), 0.25f);
}

TEST(GuiTransitions, WordsTable)
{
    const std::pair<const char*, std::int32_t> cases[] = {
        {"alpha", 1},      {"slide", 2}, {"slideright", 4}, {"slideleft", 8}, {"slideup", 16},
        {"slidedown", 32}, {"Alpha", 0}, {"slideRight", 0}, {"alpha ", 0},    {"", 0},
    };
    for (const auto& [word, flag] : cases) {
        EXPECT_EQ(GuiTransitionSet::flagOfWord(word), flag) << word;
    }
}

TEST(GuiTransitions, RequestCreatesTransitionsInBitOrder)
{
    TransitionBench bench;
    GuiMenu* menu = bench.load("title");
    const auto& offset = menu->getCurrentWidget()->getTransform().getOffset();

    // "slideright" (4) and "slideleft" (8) both set x: 8 is created later
    // and wins.
    GuiTransitionRequest both(menu, 1 | 4 | 8 | 16 | 32 | 2 | 64, 0.2f, GuiTransitionRequest::kOpen);
    both.createTransitions();
    EXPECT_EQ(both.getEffectCount(), 5u) << "bits 2 and 64 create nothing";
    both.step(0.0f);
    EXPECT_EQ(offset[0], kDesignWidth);
    EXPECT_EQ(offset[1], kDesignHeight);
    EXPECT_EQ(menu->getCurrentWidget()->getTransform().getOpacity(), 0.0f);

    GuiTransitionRequest none(menu, 2 | 64, 0.2f, GuiTransitionRequest::kOpen);
    none.createTransitions();
    EXPECT_EQ(none.getEffectCount(), 0u);
}

// Hooks run whether or not there is a widget to move.
TEST(GuiTransitions, MenuWithoutWidgetStillChangesState)
{
    TransitionBench bench;
    bench.files.access.files["/gui/frame/bare.xml"] = "<MenuFile><menu></menu></MenuFile>";
    GuiMenu* menu = bench.manager->loadMenu("bare");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getCurrentWidget(), nullptr);
    bench.takeEvents();
    const std::int32_t all = GuiTransitionSet::kAlpha | GuiTransitionSet::kSlideLeft | GuiTransitionSet::kSlideDown;
    ASSERT_TRUE(bench.transitions().pushOpen(menu->getName(), all, 0.05f));
    bench.step(6);
    EXPECT_FALSE(bench.transitions().isBusy());
    EXPECT_EQ(bench.takeEvents(), (std::vector<std::string>{"onOpenMenu bare 0", "onOpenedMenu bare"}));
    EXPECT_TRUE(menu->isOpen());
}

} // namespace
