// Positions, the links that arrows make, and parent chains.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "dravel/fw/diagram/Page.h"
#include "DiagramTestXml.h"

namespace dravel::test::pagelinks {
namespace {

using namespace dravel::test::diagramxml;

// "FROM>TO DX DY" for every link of the page, in object order, rounded.
std::vector<std::string> linkLines(const diagram::Page& page)
{
    // Walking the objects and then the links of each fixes the order of the result, so a caller
    // can compare the whole list at once: a two-way edge from S to T gives "S>T" first because S
    // is written before T.
    std::vector<std::string> lines;
    for (const diagram::Object* object : page.objects()) {
        for (const diagram::Link& link : object->links()) {
            char text[128];
            // Rounding to three places can leave a negative zero: -0.0004 times 1000 rounds to -0,
            // which would print as "-0.000". Adding 0.0f turns it into plain zero, so expected
            // strings need only "0.000".
            std::snprintf(text, sizeof text, "%s>%s %.3f %.3f", object->id(), link.target->id(),
                          std::round(link.dx * 1000.0f) / 1000.0f + 0.0f,
                          std::round(link.dy * 1000.0f) / 1000.0f + 0.0f);
            lines.emplace_back(text);
        }
    }
    return lines;
}

// A box's x and y are relative to its container, so positions are sums along the parent chain: 100
// + 5 = 105 and 40 + 5 = 45.
TEST(DiagramPosition, ChildAddsContainerPosition)
{
    // The child is written before the container it names, so this passes only if parents are
    // resolved after the cells have been read.
    const auto page = readOnePage(onePage(box("c1", 5, 5, 20, 10, "container") + box("container", 100, 40, 200, 100)));
    ASSERT_NE(page, nullptr);
    const diagram::Object* child = page->findObject("c1");
    EXPECT_EQ(child->parentObject(), page->findObject("container"));
    EXPECT_EQ(page->findObject("container")->children().count("c1"), 1u);
    const diagram::IntPoint at = child->absolutePosition();
    EXPECT_EQ(at.x, 105);
    EXPECT_EQ(at.y, 45);
    // pointAt takes fractions of the box's size, so (0, 0) is the top left corner, already in page
    // coordinates.
    const diagram::FloatPoint corner = child->pointAt(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(corner.x, 105.0f);
    EXPECT_FLOAT_EQ(corner.y, 45.0f);
    // The half sizes are added to the absolute corner: 105 + 0.5 * 20 = 115 and 45 + 0.5 * 10 =
    // 50. The valid 1.0 for x is dropped together with the negative y; used alone it would give
    // 125.
    const diagram::FloatPoint centre = child->pointAt(1.0f, -1.0f); // one negative: both 0.5
    EXPECT_FLOAT_EQ(centre.x, 115.0f);
    EXPECT_FLOAT_EQ(centre.y, 50.0f);
}

// Each link's direction is a unit vector with y pointing down, seen from the object that holds the
// link. The cases cover its sources: a waypoint, a side named in an orthogonal style, or the line
// between the two centres. They also cover which arrow heads make links at all.
TEST(DiagramLinks, DirectionsByWaypointSideOrLine)
{
    // Centres are (10, 10) and (110, 10) here, so the plain line from S to T is (1, 0). In the
    // layout below, T's centre is (10, 110) and the line is (0, 1).
    const std::string twoBoxes = box("S", 0, 0, 20, 20) + box("T", 100, 0, 20, 20);
    const std::string below = box("S", 0, 0, 20, 20) + box("T", 0, 100, 20, 20);
    const char* points = R"(<Array as="points"><mxPoint x="10" y="0"/><mxPoint x="10" y="50"/></Array>)";
    struct Case {
        const char* what;
        std::string cells;
        std::vector<std::string> links;
    };
    // In the case with one waypoint, the point is (60, 0) because its missing y reads as 0. From
    // S's centre (10, 10) that is (50, -10), of length about 50.99, hence (0.981, -0.196). From
    // T's centre (110, 10) it is (-50, -10), hence (-0.981, -0.196).
    const Case cases[] = {
        {"straight, side by side", twoBoxes + edge("e", "S", "T", ""), {"S>T 1.000 0.000"}},
        {"orthogonal by the sides",
         twoBoxes + edge("e", "S", "T", "edgeStyle=orthogonalEdgeStyle;exitX=1;exitY=0.5;entryX=0;entryY=0.5;"),
         {"S>T 1.000 0.000"}},
        {"orthogonal both ways",
         twoBoxes + edge("e", "S", "T",
                         "edgeStyle=orthogonalEdgeStyle;exitX=1;exitY=0.5;entryX=0;entryY=0.5;startArrow=block;"),
         {"S>T 1.000 0.000", "T>S -1.000 0.000"}},
        // y rows come first: exitY=0 wins over exitX=1.
        {"orthogonal, top before right",
         twoBoxes +
             edge("e", "S", "T", "edgeStyle=orthogonalEdgeStyle;exitX=1;exitY=0;entryX=0.5;entryY=1;startArrow=1"),
         {"S>T 0.000 -1.000", "T>S 0.000 1.000"}},
        // No side row (no keys): up or down by where the other end lies.
        {"orthogonal without sides",
         below + edge("e", "S", "T", "edgeStyle=orthogonalEdgeStyle;startArrow=classic"),
         {"S>T 0.000 1.000", "T>S 0.000 -1.000"}},
        {"waypoints, first and last",
         below + edge("e", "S", "T", "startArrow=classic", points),
         // S's centre (10, 10) to (10, 0); T's centre (10, 110) to (10, 50).
         {"S>T 0.000 -1.000", "T>S 0.000 -1.000"}},
        {"one waypoint is first and last",
         twoBoxes + edge("e", "S", "T", "startArrow=classic", R"(<Array as="points"><mxPoint x="60"/></Array>)"),
         {"S>T 0.981 -0.196", "T>S -0.981 -0.196"}},
        {"Array of another kind",
         twoBoxes + edge("e", "S", "T", "", R"(<Array as="other"><mxPoint x="10"/></Array>)"),
         {"S>T 1.000 0.000"}},
        {"only back", twoBoxes + edge("e", "S", "T", "endArrow=none;startArrow=classic;"), {"T>S -1.000 0.000"}},
        {"nowhere", twoBoxes + edge("e", "S", "T", "endArrow=none;"), {}},
        {"self edge", twoBoxes + edge("e", "S", "S", ""), {}},
        {"missing end", twoBoxes + edge("e", "S", "X", "startArrow=block"), {}},
        {"edge before its boxes", edge("e", "S", "T", "") + twoBoxes, {"S>T 1.000 0.000"}},
    };
    for (const Case& c : cases) {
        // A self edge, a missing end or an edge without arrow heads must still leave a readable
        // page, just one with no links, so the page is required in each case.
        const auto page = readOnePage(onePage(c.cells));
        ASSERT_NE(page, nullptr) << c.what;
        EXPECT_EQ(linkLines(*page), c.links) << c.what;
    }
}

// The edge's own parent, not that of its boxes, is what shifts the waypoints.
TEST(DiagramLinks, WaypointsFollowEdgeParent)
{
    // Waypoints are relative to the parent box: (10, 0) in a container at
    // (0, 100) lies below S's centre.
    const auto page =
        readOnePage(onePage(box("S", 0, 0, 20, 20) + box("T", 200, 0, 20, 20) + box("group", 0, 100, 10, 10) +
                            edge("e", "S", "T", "", R"(<Array as="points"><mxPoint x="10" y="0"/></Array>)", "group")));
    ASSERT_NE(page, nullptr);
    // The waypoint becomes (10, 100), which is 90 below S's centre (10, 10). Without the
    // container's offset it would lie above and give (0, -1), and the line to T would give (1, 0),
    // so the expected value tells the three apart.
    EXPECT_EQ(linkLines(*page), (std::vector<std::string>{"S>T 0.000 1.000"}));
    EXPECT_EQ(page->relations().at(0)->parentObject(), page->findObject("group"));
    // The incoming list holds the objects that links come from, not the links themselves.
    EXPECT_EQ(page->findObject("T")->incoming(), (std::vector<diagram::Object*>{page->findObject("S")}));
}

// A missing or empty attribute leaves repeating allowed. Otherwise a number other than zero allows
// it, while "0" and text that is not a number forbid it.
TEST(DiagramLinks, AllowRepeatFromProperty)
{
    struct Case {
        const char* attribute;
        bool allowRepeat;
    };
    const Case cases[] = {{"", true},
                          {R"(allowRepeat="")", true},
                          {R"(allowRepeat="0")", false},
                          {R"(allowRepeat="2")", true},
                          {R"(allowRepeat="yes")", false}};
    for (const Case& c : cases) {
        // The edge is written in object form because the property sits on the outer element. Its
        // style is empty but present, since an edge with no style attribute is not read.
        const auto page = readOnePage(onePage(box("S", 0, 0, 20, 20) + box("T", 100, 0, 20, 20) +
                                              "<object label=\"\" " + c.attribute +
                                              R"( id="e"><mxCell edge="1" parent="1" source="S" target="T" style="">)"
                                              R"(<mxGeometry relative="1"/></mxCell></object>)"));
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->findObject("S")->links().size(), 1u) << c.attribute;
        EXPECT_EQ(page->findObject("S")->links()[0].allowRepeat, c.allowRepeat) << c.attribute;
    }
}

// A parent link that would close a loop is dropped and the child is left without a parent, so each
// walk up the chain ends. The other links of the ring stay.
TEST(DiagramParents, CycleIsRefused)
{
    // a is its own parent; b and c parent each other; d, e, f make a ring.
    const auto page =
        readOnePage(onePage(box("a", 1, 1, 5, 5, "a") + box("b", 2, 0, 5, 5, "c") + box("c", 3, 0, 5, 5, "b") +
                            box("d", 1, 0, 5, 5, "f") + box("e", 1, 0, 5, 5, "d") + box("f", 1, 0, 5, 5, "e")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findObject("a")->parentObject(), nullptr);
    // Linked in id order: b takes c, then c's link to b would close the loop.
    EXPECT_EQ(page->findObject("b")->parentObject(), page->findObject("c"));
    EXPECT_EQ(page->findObject("c")->parentObject(), nullptr);
    // Of the ring, d takes f and e takes d first, so f's link to e is the one that would close it.
    EXPECT_EQ(page->findObject("f")->parentObject(), nullptr);
    // d adds f's offset, 1 + 1 = 2, and b adds c's, 2 + 3 = 5. The links that were kept still
    // count in positions.
    EXPECT_EQ(page->findObject("d")->absolutePosition().x, 2);
    EXPECT_EQ(page->findObject("b")->absolutePosition().x, 5);
}

// A chain of 5000 nested boxes must be linked and summed in full, with no limit on depth cutting
// it short.
TEST(DiagramParents, LongChainAddsUp)
{
    std::string cells = box("n0", 1, 2, 5, 5, "1");
    constexpr int kDepth = 5000;
    // Each box names the one before it as its parent, and n0 hangs on the editor's cell "1", which
    // has no position to add.
    for (int i = 1; i <= kDepth; ++i) cells += box("n" + std::to_string(i), 1, 2, 5, 5, "n" + std::to_string(i - 1));
    const auto page = readOnePage(onePage(cells));
    ASSERT_NE(page, nullptr);
    const diagram::IntPoint at = page->findObject("n" + std::to_string(kDepth))->absolutePosition();
    // There are kDepth + 1 boxes, n0 included, each adding (1, 2): 5001 across and 10002 down.
    EXPECT_EQ(at.x, kDepth + 1);
    EXPECT_EQ(at.y, 2 * (kDepth + 1));
}

} // namespace
} // namespace dravel::test::pagelinks
