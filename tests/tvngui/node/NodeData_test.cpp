// The base layout properties: the table, the reading from Name to Children,
// each property's value form, the timeline after Children, and reloading.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CapturingSink.h"
#include "NodePassesTestSupport.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/node/NodeData.h"
#include "tvn/gui/NodeTimeLine.h"

namespace {

using dravel::test::node::makeScreenWidget;
using dravel::test::node::NodeLayout;
using dravel::test::node::ProbeNode;
using tvn::gui::GuiNode;
using tvn::gui::GutElement;
using tvn::gui::NodeData;

orlet::OlQID nodeId(const char* text)
{
    return orlet::OlQID(text);
}

// The manager reads its colour sets from the fixture folder's font/.
void loadColorSets(tvn::gui::GuiManager& manager)
{
    // The file set lives only for this call, so the manager has to take in the colour sets before
    // it returns. Tests that read a ColorDefine call this before loadLayout.
    dravel::test::ScopedMemoryFiles files;
    files.access.files["/nodes/font/CompositionColor.cfg"] =
        dravel::test::readFixture("gui/nodes/font/CompositionColor.cfg");
    manager.loadCompositionColors("/nodes");
}

TEST(NodeData, TableHoldsTheBaseProperties)
{
    // A table built without entries gets the built-in ones. The size counts distinct keys, so it
    // changes when a property is added or removed, and no handler is current until apply has run.
    NodeData data;
    EXPECT_EQ(data.size(), 29u);
    EXPECT_EQ(data.getCurrentHandler(), nullptr);
}

TEST(NodeData, DuplicateKeyIsLoggedAndTheLaterHandlerWins)
{
    // Static, so that the handlers can count without a capture.
    static int calls = 0;
    calls = 0; // a repeated run counts afresh
    // A handler's result steers the reading: false stops it at the element just handled. The first
    // handler returns true and the second false, so where apply stops tells which of them was
    // kept.
    const NodeData::Entry entries[] = {
        {"Name", [](NodeData&, GuiNode&, const GutElement&) { return true; }},
        {"Name", [](NodeData&, GuiNode&, const GutElement&) { return ++calls, false; }},
    };
    // The duplicate is reported while the table is being built, so the sink has to be listening
    // before that.
    dravel::test::CapturingSink sink;
    NodeData data(entries);
    EXPECT_EQ(data.size(), 1u);
    EXPECT_TRUE(sink.contains("NodeData key already exits [Name]"));

    NodeLayout layout("anchors.gut");
    ASSERT_TRUE(layout.isLoaded());
    auto w = makeScreenWidget();
    GuiNode node(w.get(), nullptr);
    const GutElement* element = layout.node("none");
    ASSERT_NE(element, nullptr);
    // The later handler stops at the Name element itself.
    EXPECT_EQ(data.apply(*element, node), element->findChild(tvn::gui::gutKey("Name")));
    EXPECT_EQ(calls, 1);
    // The handler that stopped the reading remains the current one after apply has returned.
    EXPECT_EQ(data.getCurrentHandler(), entries[1].handler);
}

// The expected numbers are bit masks. Bottom is 2, so the 10 of bottom_right is 2 + 8, 5 holds
// neither of these bits and 15 holds all four. The 0 of "none" means the starting anchor was
// cleared, while the 2 of "no_text" means it was left alone.
TEST(NodeData, AnchorWordsTable)
{
    NodeLayout layout("anchors.gut");
    ASSERT_TRUE(layout.isLoaded());
    auto w = makeScreenWidget();
    struct Case {
        const char* node;
        std::uint8_t anchor;
    };
    // Every node starts from Bottom alone (2) so that a kept anchor shows.
    for (const Case& c : {Case{"top_left", 5}, Case{"tip_left", 5}, Case{"bottom_right", 10}, Case{"none", 0},
                          Case{"no_text", 2}, Case{"top_bottom", 15}, Case{"cut_short", 10}}) {
        // A fresh node for each case, so that no anchor carries over from the one before.
        GuiNode node(w.get(), nullptr);
        node.setAnchor(GuiNode::kAnchorBottom, false);
        ASSERT_NE(layout.node(c.node), nullptr) << c.node;
        EXPECT_NE(node.loadLayout(*layout.node(c.node)), nullptr) << c.node;
        EXPECT_EQ(node.getAnchor(), c.anchor) << c.node;
    }
    // Only the exact text "ADD" makes the node additive.
    for (const auto& [name, mode] : {std::pair{"add", 1}, std::pair{"add_blank", 0}, std::pair{"add_lower", 0}}) {
        // This node keeps its initial blend mode, so 0 means the text was not accepted.
        GuiNode node(w.get(), nullptr);
        node.loadLayout(*layout.node(name));
        EXPECT_EQ(node.getBlendMode(), mode) << name;
    }
}

// On success loadLayout returns the element that ended the base properties, here Children.
// Expectations on properties that appear twice or out of place depend on the order of elements in
// the fixture, so moving one there can change the results here.
TEST(NodeData, EveryPropertyOfTheFixtureNode)
{
    NodeLayout layout("properties.gut");
    ASSERT_TRUE(layout.isLoaded());
    auto w = makeScreenWidget();
    // ColorDefine is resolved by name while the layout is read, so the sets must already be
    // loaded.
    loadColorSets(*w.manager);
    ProbeNode node(w.get(), nullptr);
    const GutElement* stop = node.loadLayout(*layout.root());
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->getNameKey(), tvn::gui::gutKey("Children"));

    EXPECT_EQ(node.getName(), nodeId("panel"));
    EXPECT_EQ(node.getTag(), nodeId("group_a"));
    EXPECT_EQ(node.getPosition(), (GuiNode::Pair{12.0f, -7.0f}));
    EXPECT_EQ(node.getSize(), (GuiNode::Pair{200.0f, 100.0f}));
    // Reading Size fills both the current size and the layout size.
    EXPECT_EQ(node.getLayoutSize(), (GuiNode::Pair{200.0f, 100.0f}));
    EXPECT_EQ(node.getScale(), (GuiNode::Pair{1.5f, 0.5f}));
    EXPECT_EQ(node.getRotation(), (GuiNode::Pair{30.0f, 0.0f}));
    EXPECT_EQ(node.getCenterShort(), (GuiNode::ShortPair{100, 50}));
    EXPECT_EQ(node.getAnchor(), GuiNode::kAnchorBottom | GuiNode::kAnchorRight);
    EXPECT_EQ(node.getBound(), (GuiNode::ShortRect{10, 20, 60, 40}));
    EXPECT_TRUE(node.isFit());
    EXPECT_TRUE(node.isFitScale());
    EXPECT_FALSE(node.isFitSize());
    EXPECT_EQ(node.getResolutionLevel(), 2) << "IsHighReso read after ResolutionLevel wins";
    EXPECT_TRUE(node.hasChildMask());
    EXPECT_FALSE(node.isShadow());
    EXPECT_TRUE(node.isCursorAnchorDisabled());
    EXPECT_TRUE(node.isParentAnchor());
    EXPECT_TRUE(node.isVisiblePreview()) << "outside preview mode the preview switch stays on";
    // The empty Alpha read last reads as 0; the Alpha before Name is never read.
    EXPECT_EQ(node.getAlpha(), 0.0f);
    // IsVisible after Children is the caller's.
    EXPECT_TRUE(node.isVisible());
    // ColorDefine "Warm": the set's id and both its colours.
    EXPECT_EQ(node.getColorDefine(), 1);
    EXPECT_EQ(node.getAddColor(), (tvn::gui::IGuiNode::Rgb{0.25f, 0.5f, 0.125f}));
    EXPECT_EQ(node.getMulColor(), (tvn::gui::IGuiNode::Rgb{1.0f, 0.75f, 0.5f}));
    // The TimeLine after Children, prepared: its first label plays.
    ASSERT_NE(node.getTimeLine(), nullptr);
    EXPECT_EQ(node.getTimeLine()->getCurrentLabel(), nodeId("in_start"));
    // A timeline with nothing above it is its own clock; a child's takes the parent's, as the
    // reload test shows.
    EXPECT_EQ(node.getTimeLine()->getClock(), node.getTimeLine()) << "a root of a widget without a timeline";
}

TEST(NodeData, ResolutionAndPreviewFollowTheirOrder)
{
    NodeLayout layout("properties.gut");
    ASSERT_TRUE(layout.isLoaded());
    auto w = makeScreenWidget();
    // The same layout leaves the preview switch on while this mode is off, so the mode has to be
    // set before the node is loaded.
    w.manager->setPreviewMode(true);
    GuiNode node(w.get(), nullptr);
    node.loadLayout(*layout.root());
    EXPECT_FALSE(node.isVisiblePreview());
    EXPECT_TRUE(node.isHidden()) << "hidden from the preview";

    // ResolutionLevel after IsHighReso wins the other way round.
    dravel::test::ScopedMemoryFiles files;
    files.access.files["/n.gut"] =
        "<Node><Name>n</Name><IsHighReso>true</IsHighReso><ResolutionLevel>260</ResolutionLevel><Children/></Node>";
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load("/n.gut", true), 0);
    GuiNode other(w.get(), nullptr);
    other.loadLayout(*document.getFirstEntry());
    // 260 is 256 + 4, so 4 remains. The IsHighReso read just before leaves no trace in the result.
    EXPECT_EQ(other.getResolutionLevel(), 4) << "the low 8 bits of 260";
}

TEST(NodeData, BoundWithoutAreaAndMissingNameOrChildren)
{
    NodeLayout layout("fit.gut");
    ASSERT_TRUE(layout.isLoaded());
    auto w = makeScreenWidget();
    GuiNode reversed(w.get(), nullptr);
    reversed.loadLayout(*layout.node("reversed_bound"));
    // A reversed rectangle becomes all zeros; its corners are not swapped and no negative extent
    // is kept.
    EXPECT_EQ(reversed.getBound(), (GuiNode::ShortRect{0, 0, 0, 0}));

    dravel::test::ScopedMemoryFiles files;
    // The first layout lacks Name, where reading starts; the second lacks Children, where it ends.
    // Both return null, but only the first leaves the node as it was, so null does not mean that
    // nothing was read.
    files.access.files["/a.gut"] = "<Node><Size><W>5</W><H>5</H></Size><Children/></Node>";
    files.access.files["/b.gut"] =
        "<Node><Name>b</Name><Size><W>5</W><H>6</H></Size><TimeLine><Fps>30</Fps></TimeLine></Node>";
    tvn::gui::GutDocument noName;
    tvn::gui::GutDocument noChildren;
    ASSERT_EQ(noName.load("/a.gut", true), 0);
    ASSERT_EQ(noChildren.load("/b.gut", true), 0);
    GuiNode a(w.get(), nullptr);
    EXPECT_EQ(a.loadLayout(*noName.getFirstEntry()), nullptr);
    EXPECT_EQ(a.getSize(), (GuiNode::Pair{0.0f, 0.0f})) << "nothing before Name is read";
    GuiNode b(w.get(), nullptr);
    EXPECT_EQ(b.loadLayout(*noChildren.getFirstEntry()), nullptr);
    EXPECT_EQ(b.getSize(), (GuiNode::Pair{5.0f, 6.0f})) << "what was read before the end stays";
    // The layout does hold a TimeLine, but it is looked for only after Children, which this
    // reading never reached.
    EXPECT_EQ(b.getTimeLine(), nullptr);

    // A node without a widget has no way to a manager, a third cause of a null result.
    GuiNode orphan(nullptr, nullptr);
    EXPECT_EQ(orphan.loadLayout(*layout.node("fit")), nullptr) << "no manager, no table";
}

// Two reloads of one node: first from a layout without a TimeLine, then from the original. Each
// value checked after the first was either set by the original layout or changed by hand, so it
// shows whether the reset reached it.
TEST(NodeData, ReloadResetsTheLayoutStateAndKeepsTheTimeline)
{
    NodeLayout layout("properties.gut");
    NodeLayout other("fit.gut");
    ASSERT_TRUE(layout.isLoaded());
    ASSERT_TRUE(other.isLoaded());
    auto w = makeScreenWidget();
    loadColorSets(*w.manager);
    ProbeNode node(w.get(), nullptr);
    node.loadLayout(*layout.root());
    // The child loads after its parent, whose timeline therefore already exists to be taken as the
    // clock.
    ProbeNode* child = node.addProbe();
    child->loadLayout(*layout.root());
    ASSERT_NE(child->getTimeLine(), nullptr);
    EXPECT_EQ(child->getTimeLine()->getClock(), node.getTimeLine()) << "a child inherits its parent's timeline";
    tvn::gui::NodeTimeLine* timeline = node.getTimeLine();
    // Loading leaves "in_start" playing, so a current label of "loop" later proves that the first
    // reload did not restart the timeline.
    ASSERT_TRUE(timeline->play(nodeId("loop")));
    // Neither the offset nor the hiding comes from the first layout's reading; the reset has to
    // undo them as well.
    node.setPositionOffset(3.0f, 4.0f);
    node.hide(true);

    // Reloaded from a layout without TimeLine: the state goes back to its
    // first values, the Bound and the timeline stay.
    ASSERT_NE(node.reloadLayout(*other.node("fit_size")), nullptr);
    EXPECT_EQ(node.getName(), nodeId("fit_size"));
    EXPECT_EQ(node.getTag(), orlet::OlQID());
    EXPECT_EQ(node.getPosition(), (GuiNode::Pair{0.0f, 0.0f}));
    EXPECT_EQ(node.getPositionOffset(), (GuiNode::Pair{0.0f, 0.0f}));
    EXPECT_EQ(node.getScale(), (GuiNode::Pair{1.0f, 1.0f}));
    EXPECT_EQ(node.getCenterShort(), (GuiNode::ShortPair{0, 0}));
    EXPECT_EQ(node.getAlpha(), 1.0f);
    EXPECT_EQ(node.getAddColor(), (tvn::gui::IGuiNode::Rgb{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(node.getAnchor(), GuiNode::kAnchorTop | GuiNode::kAnchorLeft);
    EXPECT_FALSE(node.isFit());
    EXPECT_FALSE(node.hasChildMask());
    EXPECT_TRUE(node.isVisible());
    EXPECT_TRUE(node.isFitSize());
    EXPECT_TRUE(node.isFitScale()) << "switches the reset does not name stay";
    EXPECT_EQ(node.getBound(), (GuiNode::ShortRect{10, 20, 60, 40}));
    EXPECT_EQ(node.getTimeLine(), timeline);
    EXPECT_EQ(timeline->getCurrentLabel(), nodeId("loop"));

    // Reloaded with its TimeLine again: the same timeline object, read anew,
    // the child linked to it again.
    child->getTimeLine()->setClock(nullptr);
    ASSERT_NE(node.reloadLayout(*layout.root()), nullptr);
    EXPECT_EQ(node.getTimeLine(), timeline);
    // The label track is held apart from the counted tracks: the count is 0 although the label
    // track exists.
    EXPECT_EQ(timeline->getTrackCount(), 0);
    ASSERT_NE(timeline->getLabelTrack(), nullptr);
    EXPECT_NE(timeline->findLabel(nodeId("loop")), nullptr);
    EXPECT_EQ(child->getTimeLine()->getClock(), timeline);
}

// Applying a set by name changes only colours, whereas the ColorDefine property of a layout also
// stores the set's id.
TEST(NodeData, ApplyColorDefineLeavesTheGroup)
{
    auto w = makeScreenWidget();
    loadColorSets(*w.manager);
    ProbeNode node(w.get(), nullptr);
    node.setColorDefine(7);
    // Differs from the initial add colour of 0, so a set that cleared it would be noticed.
    node.setAddColor(0.5f, 0.5f, 0.5f);
    node.applyColorDefine("Shade");
    EXPECT_EQ(node.getColorDefine(), 7);
    EXPECT_EQ(node.getMulColor(), (tvn::gui::IGuiNode::Rgb{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(node.getAddColor(), (tvn::gui::IGuiNode::Rgb{0.5f, 0.5f, 0.5f})) << "a set without add colour keeps it";
    // An unknown name changes nothing: the multiply colour is still the one "Shade" gave.
    node.applyColorDefine("NoSuchSet");
    EXPECT_EQ(node.getMulColor(), (tvn::gui::IGuiNode::Rgb{0.5f, 0.5f, 0.5f}));
}

} // namespace
