// Views built from a definition: one per tree node (the first view made for a
// label keeps it), children in edge order, detail pages by name, the objects
// by position, child components, and connections.
#include "dravel/fw/view/ViewBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "ViewTestXml.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/Widget.h"

namespace dravel::fw::view {
namespace {

using test::viewxml::box;
using test::viewxml::buildViews;
using test::viewxml::document;
using test::viewxml::edge;
using test::viewxml::page;

// Builds views from small diagram documents and checks the table that comes back, keyed by view
// name. A case writes its XML with the box, edge and page helpers or reads a fixture, passes it to
// buildViews, then walks from a view down through frame, layer and widget to the components. The
// tables are held for the whole test because the raw pointers taken from them are followed later.
// GameView adds nothing to View; its distinct type lets a dynamic_cast tell a view made by the
// factory from a plain one.
class GameView : public View {};

// Keeps the order of the input, so comparing the result checks order and count as well as names.
std::vector<std::string> namesOf(const std::vector<View*>& views)
{
    std::vector<std::string> names;
    for (const View* view : views) names.push_back(view->getName());
    return names;
}

// Takes whatever list has pointer-like elements, which lets frames, widgets and components share
// one helper.
template <typename List>
std::vector<std::string> nameList(const List& objects)
{
    std::vector<std::string> names;
    for (const auto& object : objects) names.push_back(object->getName());
    return names;
}

// A frame f holding layer l, widget w and component c, all suffixed.
std::string frameChain(const std::string& suffix)
{
    // The third argument of box is the parent's id, so suffix "a" gives fa > la > wa > ca. The
    // last label has no "@" kind, and that makes it a component.
    return box("f" + suffix, "f" + suffix + "@frame") + box("l" + suffix, "l" + suffix + "@layer", "f" + suffix) +
           box("w" + suffix, "w" + suffix + "@widget", "l" + suffix) + box("c" + suffix, "c" + suffix, "w" + suffix);
}

TEST(ViewBuilder, FirstLabelWins)
{
    // n1 and n2 share the label "menu" but name different detail pages. The edge starts at n1, so
    // "title" belongs under the view that both nodes load into.
    const std::string xml = document({
        page("@views", box("n1", "menu", "1", 0, 0, "detail=\"a\"") + box("n2", "menu", "1", 100, 0, "detail=\"b\"") +
                           box("n3", "title", "1", 0, 100) + edge("e", "n1", "n3")),
        page("a@view", frameChain("a")),
        page("b@view", frameChain("b")),
    });
    // Both lists grow in call order, which makes made[0] the view of the first "menu" node.
    std::vector<std::string> asked;
    std::vector<View*> made;
    const auto table = buildViews(xml, [&](const std::string& name) -> std::shared_ptr<View> {
        asked.push_back(name);
        // A null answer must not lose the node: "title" still has to appear in the table, just not
        // as a GameView.
        if (name == "title") return nullptr;
        auto view = std::make_shared<GameView>();
        made.push_back(view.get());
        return view;
    });

    // The factory is asked once per node, even for a label already taken: three calls, but two
    // table entries. The second "menu" view is not the one kept, so only made[0] is compared.
    EXPECT_EQ(asked, (std::vector<std::string>{"menu", "menu", "title"}));
    ASSERT_EQ(table.size(), 2u);
    const View& menu = *table.at("menu");
    EXPECT_EQ(&menu, made[0]);
    EXPECT_EQ(dynamic_cast<const GameView*>(table.at("title").get()), nullptr);

    // Both nodes named "menu" load into the one view, each adding its own
    // detail page's objects.
    EXPECT_EQ(menu.getName(), "menu");
    EXPECT_EQ(nameList(menu.frames()), (std::vector<std::string>{"fa", "fb"}));
    EXPECT_EQ(nameList(menu.widgets()), (std::vector<std::string>{"wa", "wb"}));
    EXPECT_EQ(nameList(menu.components()), (std::vector<std::string>{"ca", "cb"}));
    const Widget* wb = menu.findFrame("fb")->findLayer("lb")->findWidget("wb");
    ASSERT_NE(wb, nullptr);
    // The second page's component hangs under its own widget and is not mixed into the first
    // page's chain.
    EXPECT_EQ(nameList(wb->components()), std::vector<std::string>{"cb"});

    // The edge is checked from both ends, as the child in the list and as the parent link back.
    EXPECT_EQ(namesOf(menu.children()), std::vector<std::string>{"title"});
    EXPECT_EQ(table.at("title")->parent(), &menu);
}

TEST(ViewBuilder, TreeChildrenDetailAndConnections)
{
    // The names expected below come from the fixture, so the two have to change together. No
    // factory is passed here.
    const auto table = buildViews(test::readFixture("view/tree.xml"));
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(namesOf(table.at("tvnview")->children()), (std::vector<std::string>{"title", "config"}));

    // "config" takes the page "settings@view" through its detail property.
    const View& config = *table.at("config");
    const Frame* frame = config.findFrame("main");
    ASSERT_NE(frame, nullptr);
    const Layer* layer = frame->findLayer("base");
    ASSERT_NE(layer, nullptr);
    const Widget* list = layer->findWidget("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(nameList(list->components()), (std::vector<std::string>{"item1", "item2"}));

    Component* item1 = list->findComponent("item1");
    Component* item2 = list->findComponent("item2");
    ASSERT_EQ(item1->connections().size(), 1u);
    const Connection& down = item1->connections()[0];
    // The link runs straight towards larger y: dx is 0 and dy is 1.
    EXPECT_EQ(down.target, item2);
    EXPECT_FLOAT_EQ(down.dx, 0.0f);
    EXPECT_FLOAT_EQ(down.dy, 1.0f);
    EXPECT_TRUE(down.allowRepeat);
    // Being the target of a link is not enough. item1 has a connection and remembers itself, while
    // item2, which is only pointed at, has no focus memory.
    EXPECT_EQ(item1->focusMemory(), item1);
    EXPECT_EQ(item2->focusMemory(), nullptr);

    EXPECT_EQ(nameList(table.at("title")->frames()), std::vector<std::string>{"main"});
    EXPECT_TRUE(table.at("title")->widgets().empty());
}

TEST(ViewBuilder, DetailPagesByNameFirstOneKept)
{
    // A box without a detail property looks for the page "<label>@view". "menu" finds two such
    // pages, "lost" finds none, and "packed" finds one whose body is text instead of nested
    // elements.
    const std::string xml = document({
        page("@views", box("m", "menu") + box("x", "lost", "1", 0, 50) + box("p", "packed", "1", 0, 100)),
        page("menu@view", box("f", "first@frame")),
        page("menu@view", box("f", "second@frame")),
        "<diagram name=\"packed@view\">dZHBDoIwDIafpkcTNhT1iCh68cTB88IqLA5Kxgzo0wuZ</diagram>",
    });
    const auto table = buildViews(xml);
    ASSERT_EQ(table.size(), 3u);
    // The second page of the same name neither replaces the first nor adds to it. This differs
    // from two nodes sharing a label, where each node brings its own page.
    EXPECT_EQ(nameList(table.at("menu")->frames()), std::vector<std::string>{"first"});
    // Having no usable page leaves a view empty but still in the table.
    for (const char* name : {"lost", "packed"}) {
        const View& view = *table.at(name);
        EXPECT_TRUE(view.frames().empty()) << name;
        EXPECT_TRUE(view.widgets().empty()) << name;
        EXPECT_TRUE(view.components().empty()) << name;
    }
}

TEST(ViewBuilder, ChildComponentsAndConnectionsByPosition)
{
    // The positions matter to the link directions: w2 lies at x 200, to the right of w. inner and
    // inner2 have outer as parent, so they are one level deeper than outer and other.
    const std::string xml = document({
        page("@views", box("v", "v")),
        page("v@view", box("f", "f@frame") + box("l", "l@layer", "f") + box("w", "w@widget", "l") +
                           box("w2", "w2@widget", "l", 200, 0) + box("outer", "outer", "w") +
                           box("inner", "inner", "outer", 0, 50) + box("inner2", "inner2", "outer", 0, 80) +
                           box("other", "other", "w", 100, 0) + edge("toFrame", "inner", "f") +
                           edge("toWidget", "inner", "w2") + edge("toOther", "outer", "other") +
                           edge("alsoToOther", "inner2", "other")),
    });
    const auto table = buildViews(xml);
    const View& view = *table.at("v");
    // The view's list is flat: nested components stand in it beside those placed directly in a
    // widget.
    EXPECT_EQ(nameList(view.components()), (std::vector<std::string>{"outer", "inner", "inner2", "other"}));
    EXPECT_EQ(nameList(view.widgets()), (std::vector<std::string>{"w", "w2"}));

    Widget* w = view.findFrame("f")->findLayer("l")->findWidget("w");
    Widget* w2 = view.findFrame("f")->findLayer("l")->findWidget("w2");
    // A widget takes its components in id order, the view in page order.
    EXPECT_EQ(nameList(w->components()), (std::vector<std::string>{"other", "outer"}));
    Component* outer = w->findComponent("outer");
    Component* other = w->findComponent("other");
    Component* inner = outer->findChild("inner");
    ASSERT_NE(inner, nullptr);
    // A nested component knows its parent component and also the widget around both. One step up
    // from inner is outer; outer has no parent component, so its step up is the widget.
    EXPECT_EQ(inner->parent(), outer);
    EXPECT_EQ(inner->widget(), w);
    EXPECT_EQ(inner->getParentConnection(), outer);
    EXPECT_EQ(outer->getParentConnection(), w);

    // The link to the frame gives nothing; the one to the widget does.
    ASSERT_EQ(inner->connections().size(), 1u);
    EXPECT_EQ(inner->connections()[0].target, w2);
    // Only the sign is checked: w2 lies to the right of inner.
    EXPECT_GT(inner->connections()[0].dx, 0.0f);
    ASSERT_EQ(outer->connections().size(), 1u);
    EXPECT_EQ(outer->connections()[0].target, other);

    // Focus memory: the first connected object found at the deepest level.
    EXPECT_EQ(nameList(outer->children()), (std::vector<std::string>{"inner", "inner2"}));
    // outer has a link of its own, yet the answer is inner, since the connected children are
    // deeper and inner comes before inner2. inner has no children and answers with itself; other
    // has no outgoing link and gets null.
    EXPECT_EQ(outer->focusMemory(), inner);
    EXPECT_EQ(inner->focusMemory(), inner);
    EXPECT_EQ(other->focusMemory(), nullptr);
}

} // namespace
} // namespace dravel::fw::view
