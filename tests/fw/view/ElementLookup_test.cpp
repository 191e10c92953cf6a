// Passing from one view to the next: the widget or component standing at the
// same place by frame, layer, widget and component names, and children by
// name.
#include "dravel/fw/view/ElementLookup.h"

#include <gtest/gtest.h>

#include <string>

#include "ViewTestXml.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/Widget.h"

namespace dravel::fw::view {
namespace {

using test::viewxml::box;
using test::viewxml::document;
using test::viewxml::page;

// Frame f, layer l, widget w with component c holding child d; `extra` adds
// cells. Ids carry the prefix so the pages differ.
std::string lookupPage(const std::string& name, const std::string& extra)
{
    const std::string p = name + "_";
    return page(name + "@view", box(p + "f", "f@frame") + box(p + "l", "l@layer", p + "f") +
                                    box(p + "w", "w@widget", p + "l") + box(p + "c", "c", p + "w") +
                                    box(p + "d", "d", p + "c") + extra);
}

TEST(ElementLookup, FindsCounterpartsByNames)
{
    const std::string xml = document({
        page("@views", box("a", "prev") + box("b", "next", "1", 0, 50)),
        lookupPage("prev", box("prev_x", "x@widget", "prev_l")),
        lookupPage("next", box("next_e", "e", "next_w")),
    });
    const auto table = test::viewxml::buildViews(xml);
    const View& prev = *table.at("prev");
    const View& next = *table.at("next");
    Widget* prevW = prev.findFrame("f")->findLayer("l")->findWidget("w");
    Widget* nextW = next.findFrame("f")->findLayer("l")->findWidget("w");
    Component* prevC = prevW->findComponent("c");
    Component* prevD = prevC->findChild("d");
    Component* nextC = nextW->findComponent("c");

    ElementLookup lookup(prev, next);
    EXPECT_EQ(lookup.findComponent(*prevD), nextC->findChild("d"));
    EXPECT_EQ(lookup.findComponent(*prevD), nextC->findChild("d"));
    EXPECT_EQ(lookup.findComponent(*prevC), nextC);
    EXPECT_EQ(lookup.findComponent(*prevW), nextW);
    EXPECT_EQ(lookup.findComponent(*prev.findFrame("f")->findLayer("l")->findWidget("x")), nullptr);

    EXPECT_EQ(lookup.findChildByName(*prevW, *nextC), prevC);
    EXPECT_EQ(lookup.findChildByName(*prevC, *nextC->findChild("d")), prevD);
    EXPECT_EQ(lookup.findChildByName(*prevW, *nextW->findComponent("e")), nullptr);
}

// Frames, layers and widgets of the next view find their namesakes in the
// previous view down the same chain of names; a miss at any step is null.
TEST(ElementLookup, CachesFramesLayersWidgets)
{
    const std::string xml = document({
        page("@views", box("a", "prev") + box("b", "next", "1", 0, 50)),
        lookupPage("prev", ""),
        lookupPage("next", box("next_x", "x@widget", "next_l") + box("next_m", "m@layer", "next_f") +
                               box("next_y", "w@widget", "next_m") + box("next_g", "g@frame")),
    });
    const auto table = test::viewxml::buildViews(xml);
    const View& prev = *table.at("prev");
    const View& next = *table.at("next");
    const Frame* prevF = prev.findFrame("f");
    const Layer* prevL = prevF->findLayer("l");
    const Frame* nextF = next.findFrame("f");
    const Layer* nextL = nextF->findLayer("l");
    const Layer* nextM = nextF->findLayer("m");
    ASSERT_NE(nextM, nullptr);

    ElementLookup lookup(prev, next);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "looked up" : "remembered");
        EXPECT_EQ(lookup.findPreviousFrame(*nextF), prevF);
        EXPECT_EQ(lookup.findPreviousFrame(*next.findFrame("g")), nullptr);
        EXPECT_EQ(lookup.findPreviousLayer(*nextL), prevL);
        EXPECT_EQ(lookup.findPreviousLayer(*nextM), nullptr);
        EXPECT_EQ(lookup.findPreviousWidget(*nextL->findWidget("w")), prevL->findWidget("w"));
        EXPECT_EQ(lookup.findPreviousWidget(*nextL->findWidget("x")), nullptr);
        EXPECT_EQ(lookup.findPreviousWidget(*nextM->findWidget("w")), nullptr) << "its layer has no namesake";
    }
}

} // namespace
} // namespace dravel::fw::view
