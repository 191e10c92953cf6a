// The directional search along a component's connections: which edges are
// followed (alignment above 0.2, repeat pulses only over edges that allow
// them), targets that cannot take the cursor passed through, cycles, and
// the reachability searches behind focus groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "FakeElements.h"
#include "ViewTestXml.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/DirectionalMove.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/View.h"

namespace dravel::fw::view {
namespace {

using test::viewxml::box;
using test::viewxml::document;
using test::viewxml::edge;
using test::viewxml::page;

std::string edgeWithoutRepeat(const std::string& id, const std::string& source, const std::string& target)
{
    return "<object label=\"\" allowRepeat=\"0\" id=\"" + id +
           "\"><mxCell style=\"\" edge=\"1\" parent=\"1\" source=\"" + source + "\" target=\"" + target +
           "\"><mxGeometry relative=\"1\" as=\"geometry\"/></mxCell></object>";
}

// One view "tvnview" whose widget holds the given component boxes and edges.
std::string viewWith(const std::string& cells)
{
    return document({page("@views", box("r", "tvnview")),
                     page("tvnview@view", box("f", "menu_.*@frame") + box("l", "base@layer", "f") +
                                              box("w", "main@widget", "l") + cells)});
}

// The view lines of one search from `source` (bound to a plain element).
class Search {
public:
    explicit Search(const std::string& cells) : views_(test::viewxml::buildViews(viewWith(cells))) {}

    Component* component(const std::string& name) { return views_.at("tvnview")->findComponentByName(name); }

    std::vector<std::string> run(const std::string& from, const FvInputValue& value, bool* moved = nullptr)
    {
        Component* source = component(from);
        source->bindElement(&element_);
        FvFocus focus;
        focus.current = source;
        test::CapturingSink sink;
        const bool result = source->moveInDirection(makeDirectionalMove(value), focus);
        if (moved != nullptr) *moved = result;
        source->unbindElement();
        return sink.texts();
    }

private:
    ViewBuilder::ViewTable views_;
    test::fakeelements::FakeElement element_;
};

FvInputValue pressed(std::uint32_t bits)
{
    FvInputValue value;
    value.mask2 = bits;
    value.mask4 = bits;
    return value;
}

FvInputValue repeating(std::uint32_t bits)
{
    FvInputValue value;
    value.mask4 = bits;
    return value;
}

TEST(ViewNav, EightyDegreeEdgeIgnored)
{
    // Centre offsets (17, 98) and (26, 97): about 80 and 75 degrees below the
    // pressed right.
    Search search(box("src", "src", "w", 0, 0) + box("far", "far", "w", 17, 98) + box("near", "near", "w", 26, 97) +
                  edge("e1", "src", "far") + edge("e2", "src", "near"));
    bool moved = true;
    EXPECT_EQ(search.run("src", pressed(kInputRight), &moved),
              (std::vector<std::string>{"[tvnview] フォーカス遷移", "[tvnview] src -> ",
                                        "[tvnview] near (Can't take cursor) -> ", "[tvnview] (Not found)"}));
    EXPECT_FALSE(moved);
    // Pressed down, both edges lie within the limit.
    EXPECT_EQ(search.run("src", pressed(kInputDown)).size(), 5u);
}

TEST(ViewNav, HeldIgnoresNoRepeatEdge)
{
    Search search(box("src", "src", "w", 0, 0) + box("once", "once", "w", 40, 0) +
                  edgeWithoutRepeat("e1", "src", "once"));
    const std::string passed = "[tvnview] once (Can't take cursor) -> ";
    const auto onPress = search.run("src", pressed(kInputRight));
    EXPECT_NE(std::find(onPress.begin(), onPress.end(), passed), onPress.end());
    const auto onRepeat = search.run("src", repeating(kInputRight));
    EXPECT_EQ(std::find(onRepeat.begin(), onRepeat.end(), passed), onRepeat.end());
    EXPECT_EQ(onRepeat.back(), "[tvnview] (Not found)");
}

TEST(ViewNav, PassThroughsAreSearchedOnceAlongACycle)
{
    // a -> b -> c -> a, all to the right of each other and none able to
    // take the cursor: each is passed through once.
    Search search(box("a", "a", "w", 0, 0) + box("b", "b", "w", 40, 0) + box("c", "c", "w", 80, 0) +
                  edge("e1", "a", "b") + edge("e2", "b", "c") + edge("e3", "c", "a") + edge("e4", "c", "b"));
    EXPECT_EQ(
        search.run("a", pressed(kInputRight)),
        (std::vector<std::string>{"[tvnview] フォーカス遷移", "[tvnview] a -> ", "[tvnview] b (Can't take cursor) -> ",
                                  "[tvnview] c (Can't take cursor) -> ", "[tvnview] (Not found)"}));
}

TEST(ViewNav, ReachabilityFollowsEdgesParentsAndChildren)
{
    // x is reached from a through the widget (a's parent) and its other
    // child; nothing leads back into a separate widget.
    const std::string cells = box("a", "a", "w") + box("x", "x", "w") + box("y", "y", "x") +
                              box("w2", "other@widget", "l") + box("z", "z", "w2");
    ViewBuilder::ViewTable views = test::viewxml::buildViews(viewWith(cells));
    View& view = *views.at("tvnview");
    Component* a = view.findComponentByName("a");
    Component* y = view.findComponentByName("y");
    Component* z = view.findComponentByName("z");
    ASSERT_TRUE(a && y && z);
    EXPECT_EQ(ConnectionObject::reaches(a, y), y);
    EXPECT_EQ(ConnectionObject::reaches(y, a), a);
    EXPECT_EQ(ConnectionObject::reaches(a, z), nullptr);
}

} // namespace
} // namespace dravel::fw::view
