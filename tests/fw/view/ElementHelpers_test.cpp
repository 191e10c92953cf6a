// Whether an element is seen through its owners (tab pages included), the
// walk up the owner chain and bringing an element into its scroll view.
#include "dravel/fw/view/ElementHelpers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "FakeElements.h"

namespace dravel::fw::view {
namespace {

using test::fakeelements::FakeElement;
using test::fakeelements::FakeScrollview;
using test::fakeelements::FakeTab;

TEST(ElementShown, TabSecondPageHidden)
{
    // The chain is button, second page, tab, widget. The nodes are not linked to each other, so
    // the owner pointers are the one path by which the button can be found hidden.
    FakeElement widget(tvn::gui::kKindNumberWidget);
    FakeTab tab(&widget);
    FakeElement firstPage(tvn::gui::kKindNumberComponent, &tab);
    FakeElement secondPage(tvn::gui::kKindNumberComponent, &tab);
    tab.addPage(firstPage);
    tab.addPage(secondPage);
    FakeElement button(tvn::gui::kKindNumberButton, &secondPage);

    // Nothing was hidden by hand. The button is not shown because its owner is page 1 while the
    // tab starts with page 0 selected.
    EXPECT_FALSE(isElementShown(&button));
    EXPECT_TRUE(isElementShown(&firstPage));

    // Selecting changes just an index in the fake tab, so the swapped results come from comparing
    // pages with that index and not from node visibility.
    tab.select(1);
    EXPECT_TRUE(isElementShown(&button));
    EXPECT_FALSE(isElementShown(&firstPage));
}

TEST(ElementShown, EveryOwnerMustBeVisible)
{
    FakeElement top(tvn::gui::kKindNumberWidget);
    FakeElement middle(tvn::gui::kKindNumberComponent, &top);
    FakeElement element(tvn::gui::kKindNumberButton, &middle);
    EXPECT_TRUE(isElementShown(&element));
    EXPECT_FALSE(isElementShown(nullptr));

    // Hiding the topmost owner hides the element two steps below it. It is shown again before the
    // element itself is hidden, so that each check has a single cause.
    top.setShown(false);
    EXPECT_FALSE(isElementShown(&element));
    top.setShown(true);
    element.setShown(false);
    EXPECT_FALSE(isElementShown(&element));
    // An element outside the tab's pages is not judged by the selection.
    FakeTab tab;
    FakeElement beside(tvn::gui::kKindNumberButton, &tab);
    // The tab has no pages, so index 3 names none. The element is owned by the tab but is not one
    // of its pages, and therefore stays shown.
    tab.select(3);
    EXPECT_TRUE(isElementShown(&beside));
}

TEST(ElementChain, VisitsOwnerInnerPairsUntilATestAnswers)
{
    FakeElement top(tvn::gui::kKindNumberWidget);
    FakeElement middle(tvn::gui::kKindNumberComponent, &top);
    FakeElement element(tvn::gui::kKindNumberButton, &middle);

    std::vector<std::pair<tvn::gui::IGuiElement*, tvn::gui::IGuiElement*>> visited;
    // The callback answers false each time, which keeps the walk going to the top of the chain.
    // Three elements give two pairs, because the topmost one has no owner.
    const bool found = findInElementChain(&element, [&](tvn::gui::IGuiElement* owner, tvn::gui::IGuiElement* inner) {
        visited.emplace_back(owner, inner);
        return false;
    });
    EXPECT_FALSE(found);
    const std::vector<std::pair<tvn::gui::IGuiElement*, tvn::gui::IGuiElement*>> expected{{&middle, &element},
                                                                                          {&top, &middle}};
    EXPECT_EQ(visited, expected);

    visited.clear();
    EXPECT_TRUE(findInElementChain(&element, [&](tvn::gui::IGuiElement* owner, tvn::gui::IGuiElement* inner) {
        visited.emplace_back(owner, inner);
        return true;
    }));
    // The first true ends the walk, so the pair of top and middle is not visited.
    EXPECT_EQ(visited.size(), 1u);
}

TEST(RevealInEnclosing, OnlyTheNearestScrollViewScrolls)
{
    FakeScrollview outer;
    FakeElement holder(tvn::gui::kKindNumberComponent, &outer);
    FakeScrollview inner(&holder);
    // The element sits inside both scroll views: inner directly, and outer through holder and
    // inner.
    FakeElement element(tvn::gui::kKindNumberButton, &inner);

    revealInEnclosing(&element);
    EXPECT_EQ(inner.revealed, std::vector<tvn::gui::IGuiNode*>{element.getNodeInterface()});
    EXPECT_TRUE(outer.revealed.empty());

    // This element shares the holder with the inner scroll view but is not inside it, so the walk
    // goes past the holder to the outer one.
    FakeElement besideInner(tvn::gui::kKindNumberButton, &holder);
    revealInEnclosing(&besideInner);
    EXPECT_EQ(outer.revealed, std::vector<tvn::gui::IGuiNode*>{besideInner.getNodeInterface()});

    FakeElement unscrolled(tvn::gui::kKindNumberButton);
    revealInEnclosing(&unscrolled);
    revealInEnclosing(nullptr);
    // The total is still one reveal in each scroll view: an element without a scroll view above it
    // and a null element are both accepted and scroll nothing.
    EXPECT_EQ(outer.revealed.size() + inner.revealed.size(), 2u);
}

} // namespace
} // namespace dravel::fw::view
