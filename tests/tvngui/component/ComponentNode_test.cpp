// The component base: animated show and hide through "in_start" and
// "out_start", closed tags, the label hash, the pad cursor, reference
// reloads and copies, the extra scale and the colour matrix.
#include "../../../tvngui/src/component/ComponentNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentSceneSupport.h"
#include "../timeline/TimeLineTestSupport.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "../../../tvngui/src/component/ComponentNodeFactory.h"
#include "../../../tvngui/src/component/CustomComponentNode.h"
#include "tvn/gui/GuiNames.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"

namespace dravel::test {
namespace {

using tvn::gui::ComponentNode;
using tvn::gui::GuiNode;

// "in_start" plays frames 0-15 and "out_start" frames 15-30, at 30 frames a
// second: each range lasts half a second.
std::string inAndOutRanges()
{
    // Frame 15 carries both the Stop that closes the in range and the Play that opens the out
    // range, so the two ranges meet without a gap: 15 / 30 = 0.5 s is the end of one and the start
    // of the other.
    return xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", "in_start"), xmlLabel(15, "Stop", "in_end"),
                                             xmlLabel(15, "Play", "out_start"), xmlLabel(30, "Stop", "out_end")})});
}

// A timeline without "in_start", so a show has no range to switch to and whatever is playing goes
// on. The out range fills frames 0 to 15, again half a second.
std::string outOnlyRange()
{
    return xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", "out_start"), xmlLabel(15, "Stop", "out_end")})});
}

// A component layout: `properties` after the Name, then `children` inside
// the Children element and the timeline after it.
std::string componentBaseLayout(const std::string& properties, const std::string& children = {},
                                const std::string& timeLine = {})
{
    // The timeline comes in as a sibling after Children, so the ranges belong to the component
    // itself and not to a child. Empty arguments leave a bare component with an empty Children
    // element.
    return "<ComponentNode xmlns:xsi=\"x\"><Name>c</Name>" + properties + "<Children>" + children + "</Children>" +
           timeLine + "</ComponentNode>";
}

// A component that counts its own update hook.
class UpdateCountingComponent : public ComponentNode {
public:
    using ComponentNode::ComponentNode;
    // Public so that a test can set it back to 0 and count only the updates of its next step.
    int updates = 0;

protected:
    // Only counts; the base hook is not called from here.
    void onUpdate(float /*dt*/) override { ++updates; }
};

// Makes components as a layout's "ComponentNode" (a custom component) and
// lays them out once, as the widget would.
struct ComponentBaseScene : ComponentScene {
    // Hides the base scene's make and calls it by its qualified name. A null result skips the
    // relayout and is handed on, so a test has to assert on the pointer before using it.
    std::unique_ptr<ComponentNode> make(const std::string& xml)
    {
        auto component = ComponentScene::make("ComponentNode", xml, &GuiNode::asComponentNode);
        if (component != nullptr) {
            component->relayoutRecursive();
        }
        return component;
    }

    // Builds the type directly, because the factory makes its own class for a "ComponentNode"
    // element and would never produce the counting one. The result is therefore never null and its
    // callers do not check it.
    std::unique_ptr<UpdateCountingComponent> makeCounting(const std::string& xml)
    {
        auto component = std::make_unique<UpdateCountingComponent>(widget.get(), nullptr);
        component->loadLayout(read(xml));
        component->relayoutRecursive();
        return component;
    }
};

// One frame as the widget runs it.
void componentFrame(GuiNode& node, float dt)
{
    // The timeline moves first, so the update that follows works from the time just reached and
    // not from that of the frame before.
    node.advanceTimeLineRecursive(dt, false);
    node.updateRecursive(dt, false);
}

// Frames of a quarter second until the node is hidden (at most ten).
void runComponentUntilHidden(GuiNode& node)
{
    // Ten frames are 2.5 s, far beyond the half-second range. The bound keeps a hide that never
    // completes from hanging the test: the loop ends and the caller's check on visibility fails
    // instead.
    for (int frame = 0; frame < 10 && node.isVisible(); ++frame) {
        componentFrame(node, 0.25f);
    }
}

TEST(ComponentNode, HideWaitsForOutStart)
{
    ComponentBaseScene scene;
    auto animated = scene.make(componentBaseLayout("", "", inAndOutRanges()));
    ASSERT_NE(animated, nullptr);
    animated->hide(false);
    EXPECT_TRUE(animated->isVisible()) << "drawn while out_start plays";
    EXPECT_TRUE(animated->isHidePending());
    EXPECT_EQ(animated->getTimeLine()->getCurrentLabel(), qid("out_start"));
    // A quarter of a second is half of the range, so the component must still be drawn here.
    componentFrame(*animated, 0.25f);
    EXPECT_TRUE(animated->isVisible()) << "the range lasts half a second";
    runComponentUntilHidden(*animated);
    EXPECT_FALSE(animated->isVisible()) << "hidden when the range ends";
    EXPECT_FALSE(animated->isHidePending());

    // Without the label, and when told to act at once, the hide is at once.
    auto plain = scene.make(componentBaseLayout(""));
    ASSERT_NE(plain, nullptr);
    plain->hide(false);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_FALSE(plain->isHidePending());
    // A fresh component, since the first one has already played "out_start" and its current label
    // could not show whether this hide played anything.
    auto immediate = scene.make(componentBaseLayout("", "", inAndOutRanges()));
    ASSERT_NE(immediate, nullptr);
    immediate->hide(true);
    EXPECT_FALSE(immediate->isVisible());
    EXPECT_NE(immediate->getTimeLine()->getCurrentLabel(), qid("out_start")) << "nothing played";
}

TEST(ComponentNode, ShowClearsHidePending)
{
    ComponentBaseScene scene;
    // With "in_start": the show plays it, and an end of the earlier
    // "out_start" reported afterwards (a tab or list may play one) hides
    // nothing.
    auto both = scene.make(componentBaseLayout("", "", inAndOutRanges()));
    ASSERT_NE(both, nullptr);
    both->hide(false);
    // Stops halfway through "out_start", so the show below interrupts a hide that is still
    // pending.
    componentFrame(*both, 0.25f);
    both->show(false);
    EXPECT_EQ(both->getTimeLine()->getCurrentLabel(), qid("in_start"));
    EXPECT_FALSE(both->isHidePending());
    // The end is reported by hand because the timeline has moved on to "in_start". With no hide
    // pending, the late report has nothing left to finish.
    both->onEndAnimation(both.get(), qid("out_start"));
    // Six quarter-second frames are 1.5 s, three times the length of a range, so a hide that was
    // merely delayed would have happened by the end.
    for (int frame = 0; frame < 6; ++frame) {
        componentFrame(*both, 0.25f);
    }
    EXPECT_TRUE(both->isVisible()) << "shown last, so it stays shown";

    // Without "in_start" the show is at once while "out_start" runs on to
    // its end, which must not hide the component the caller just showed.
    auto outOnly = scene.make(componentBaseLayout("", "", outOnlyRange()));
    ASSERT_NE(outOnly, nullptr);
    // The show follows with no frame in between, so "out_start" still has its whole range to run
    // when the component is shown.
    outOnly->hide(false);
    outOnly->show(false);
    EXPECT_TRUE(outOnly->getTimeLine()->isPlaying());
    for (int frame = 0; frame < 6; ++frame) {
        componentFrame(*outOnly, 0.25f);
    }
    // Proves that the end of the range was really reached; without it the visibility check below
    // could pass simply because the range was still running.
    EXPECT_FALSE(outOnly->getTimeLine()->isPlaying()) << "the out range has ended";
    EXPECT_TRUE(outOnly->isVisible());
}

TEST(ComponentNode, ShowReplaysInStartOnAVisibleComponent)
{
    ComponentBaseScene scene;
    auto component = scene.makeCounting(componentBaseLayout("", "", inAndOutRanges()));
    component->show(false);
    componentFrame(*component, 0.25f);
    // The time has to be off zero before the second show, or finding it at 0 afterwards would not
    // prove a replay.
    ASSERT_GT(component->getTimeLine()->getTime(), 0.0f);
    // Drops the updates made by the first show and the frame, leaving only what the second show
    // adds.
    component->updates = 0;

    component->show(false);
    EXPECT_TRUE(component->isVisible());
    EXPECT_EQ(component->getTimeLine()->getCurrentLabel(), qid("in_start"));
    EXPECT_EQ(component->getTimeLine()->getTime(), 0.0f) << "played again from its start";
    EXPECT_EQ(component->updates, 1) << "updated once with the show";

    // A show at once neither plays nor updates.
    component->updates = 0;
    componentFrame(*component, 0.25f);
    // The frame itself updates the component, so the count after it is the baseline; the show at
    // once must leave both it and the time as they are.
    const int afterStep = component->updates;
    const float time = component->getTimeLine()->getTime();
    component->show(true);
    EXPECT_EQ(component->getTimeLine()->getTime(), time);
    EXPECT_EQ(component->updates, afterStep);
}

TEST(ComponentNode, ClosedTagLoadsClosed)
{
    ComponentBaseScene scene;
    // The empty entry must not close the components that have no Tag.
    scene.manager->setQIDList({"", "shut"});
    // Only "shut" is in the manager's list. "open" is a tag that is not listed, while the last two
    // rows, no Tag and an empty one, are those that the list's empty entry could match by mistake.
    struct Case {
        const char* properties;
        bool opened;
    } const cases[] = {
        {"<Tag>shut</Tag>", false},
        {"<Tag>open</Tag>", true},
        {"", true},
        {"<Tag></Tag>", true},
    };
    for (const Case& c : cases) {
        auto component = scene.make(componentBaseLayout(c.properties));
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->isOpened(), c.opened) << c.properties;
        EXPECT_EQ(component->isVisible(), c.opened) << c.properties;
    }

    // A reference's own Tag closes it too.
    auto referred = scene.make(componentBaseLayout(""));
    ASSERT_NE(referred, nullptr);
    // The component was made without a Tag and is open at this point, so the closing can only come
    // from the reloaded layout.
    referred->reloadLayout(scene.read(componentBaseLayout("<Tag>shut</Tag>")));
    EXPECT_FALSE(referred->isOpened());
}

TEST(ComponentNode, LabelHashIsTheIdsText)
{
    // At 43 characters the label does not survive unchanged as an id's text, which lets the test
    // tell the key of the id from the key of the full label. A short label such as "second" gives
    // the same key both ways.
    const std::string longLabel = "a_label_much_longer_than_fifteen_characters";
    for (const bool hash : {false, true}) {
        // A new scene for each mode, as the manager's setting has to be in place before the layout
        // that contains the label is read.
        ComponentBaseScene scene;
        scene.manager->setHashLongNames(hash);
        auto component = scene.make(componentBaseLayout("<Label>" + longLabel + "</Label>"));
        ASSERT_NE(component, nullptr);
        // Made with the same flag as the manager, so the expected key follows whichever text the
        // id ends up with.
        const orlet::OlQID id = tvn::gui::makeQID(longLabel.c_str(), hash);
        EXPECT_EQ(component->getLabelHash(), tvn::gui::gutKey(id.c_str())) << "hashing " << hash;
        EXPECT_NE(component->getLabelHash(), tvn::gui::gutKey(longLabel.c_str())) << "not the full text";

        auto unlabelled = scene.make(componentBaseLayout(""));
        ASSERT_NE(unlabelled, nullptr);
        // 0 stands for having no label.
        EXPECT_EQ(unlabelled->getLabelHash(), 0u);
    }
}

TEST(ComponentNode, PadCursorIsADirectChildComponent)
{
    // One child that qualifies and two nodes that must be refused: "deep" is a component but a
    // grandchild, and "picture" is a direct child but an image.
    const std::string children =
        "<ComponentNode><Name>cursor</Name><Children><ComponentNode><Name>deep</Name>"
        "</ComponentNode></Children></ComponentNode><ImageNode><Name>picture</Name>"
        "</ImageNode>";
    struct Case {
        const char* name;
        const char* found;
    } const cases[] = {
        {"cursor", "cursor"}, {"picture", nullptr}, {"deep", nullptr}, {"missing", nullptr}, {"", nullptr},
    };
    ComponentBaseScene scene;
    for (const Case& c : cases) {
        auto component =
            scene.make(componentBaseLayout(std::string("<PadCursorName>") + c.name + "</PadCursorName>", children));
        ASSERT_NE(component, nullptr);
        // The getter returns the interface or null, so null is kept apart before the node behind
        // it is asked for.
        const GuiNode* cursor =
            component->getPadCursorNode() != nullptr ? component->getPadCursorNode()->getNode() : nullptr;
        if (c.found == nullptr) {
            EXPECT_EQ(cursor, nullptr) << c.name;
        } else {
            ASSERT_NE(cursor, nullptr) << c.name;
            EXPECT_EQ(cursor->getName(), qid(c.found));
            EXPECT_EQ(cursor->getParent(), component.get());
        }
    }

    // A copy looks the name up anywhere in its own subtree.
    auto source = scene.make(componentBaseLayout("", children));
    ASSERT_NE(source, nullptr);
    // The tree search reaches the grandchild that the layout's PadCursorName could not name. The
    // setter takes it all the same, which gives the copy a cursor below its direct children to
    // look up.
    GuiNode* deep = source->findInTreeByKey(qid("deep"));
    ASSERT_NE(deep, nullptr);
    source->setPadCursorNode(deep);
    // The clone has no parent, so the test owns it.
    std::unique_ptr<GuiNode> copy(source->clone(nullptr));
    tvn::gui::IGuiNode* copied = copy->getPadCursorNode();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getNode(), copy->findInTreeByKey(qid("deep"))) << "the copy's own node, not the source's";
    EXPECT_NE(copied->getNode(), deep);
    // Copying again rebuilds the children: from a source without a pad
    // cursor the copy keeps none (not its old, deleted one).
    auto bare = scene.make(componentBaseLayout("", children));
    ASSERT_NE(bare, nullptr);
    copy->copyFrom(*bare);
    EXPECT_EQ(copy->getPadCursorNode(), nullptr);

    source->setPadCursorNode(nullptr);
    EXPECT_EQ(source->getPadCursorNode(), nullptr);
    GuiNode plain;
    // "deep" still lives in the source's tree, so the null below comes from the plain node
    // ignoring the call and not from a bad argument.
    plain.setPadCursorNode(deep);
    EXPECT_EQ(plain.getPadCursorNode(), nullptr) << "a plain node keeps none";
}

TEST(ComponentNode, ReloadReadsOwnValuesWithoutChildren)
{
    ComponentBaseScene scene;
    auto component = scene.make(componentBaseLayout("<Label>first</Label><PadCursorName>cursor</PadCursorName>",
                                                    "<ComponentNode><Name>cursor</Name></ComponentNode>"
                                                    "<ComponentNode><Name>other</Name></ComponentNode>"));
    ASSERT_NE(component, nullptr);
    GuiNode* cursor = component->findChildByKey(qid("cursor"));
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(component->getPadCursorNode(), cursor);

    // The new layout names "other", a child that exists. Were the name read again the cursor would
    // move to it, so an unchanged cursor shows that the name was ignored and not just missing.
    component->reloadLayout(scene.read(componentBaseLayout(
        "<Label>second</Label><PadCursorName>other</PadCursorName><IsResizeChildren>true</IsResizeChildren>",
        "<ComponentNode><Name>extra</Name></ComponentNode>")));
    EXPECT_EQ(component->getLabelHash(), tvn::gui::gutKey("second"));
    EXPECT_TRUE(component->isResizeChildren());
    EXPECT_EQ(component->getPadCursorNode(), cursor) << "the pad cursor is not read again";
    int children = 0;
    for (const GuiNode* child = component->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        ++children;
    }
    // The two are "cursor" and "other" from the first load; a third would be "extra" from the
    // reloaded layout.
    EXPECT_EQ(children, 2) << "no children are made";
}

TEST(ComponentNode, CopyTakesLabelHashAndColorMatrix)
{
    ComponentBaseScene scene;
    auto source =
        scene.make(componentBaseLayout("<Label>copied</Label><MulColor><R>0.5</R><G>0.25</G><B>1</B></MulColor>"));
    ASSERT_NE(source, nullptr);
    // The colour matrix is filled in by the update, not by the load. A step of zero seconds builds
    // it without moving time on.
    source->updateRecursive(0.0f, true);
    // Makes sure the source holds something other than a default, or the comparison below would
    // prove little.
    ASSERT_EQ(source->getColorMatrix()->at(0, 0), 0.5f);

    std::unique_ptr<GuiNode> copy(source->clone(nullptr));
    ComponentNode* component = copy->asComponentNode();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getLabelHash(), tvn::gui::gutKey("copied"));
    // The copy is never updated, so its values must have come over with the copy itself; that is
    // why exact equality is expected.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(component->getColorMatrix()->m[i], source->getColorMatrix()->m[i]) << i;
    }
}

TEST(ComponentNode, ColorStepBuildsTheMatrix)
{
    ComponentBaseScene scene;
    auto outer =
        scene.make(componentBaseLayout("<Alpha>0.5</Alpha><AddColor><R>0.1</R><G>0.2</G><B>0.3</B></AddColor>"
                                       "<MulColor><R>0.5</R><G>0.75</G><B>1</B></MulColor>"));
    ASSERT_NE(outer, nullptr);
    // A plain node between two components keeps no matrix; the inner
    // component builds on the outer one's.
    auto* plain = new GuiNode(scene.widget.get(), outer.get());
    // A node belongs to its parent once appended, so freeing the outer component frees both raw
    // nodes and the test deletes neither.
    outer->appendChild(plain, true);
    auto* inner = new ComponentNode(scene.widget.get(), plain);
    plain->appendChild(inner, true);
    inner->setMulColor(0.5f, 1.0f, 1.0f);
    // One call from the top is enough: it goes down the tree, and the inner component builds on
    // the matrix the outer one has just made.
    outer->updateRecursive(0.0f, true);

    const GuiNode::Matrix44* own = outer->getColorMatrix();
    ASSERT_NE(own, nullptr);
    // Multipliers sit on the diagonal, added colour in column 3 and alpha at (3, 3).
    EXPECT_FLOAT_EQ(own->at(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(own->at(1, 1), 0.75f);
    EXPECT_FLOAT_EQ(own->at(0, 3), 0.1f);
    EXPECT_FLOAT_EQ(own->at(2, 3), 0.3f);
    EXPECT_FLOAT_EQ(own->at(3, 3), 0.5f) << "alpha times the widget's opacity of 1";
    EXPECT_EQ(plain->getColorMatrix(), nullptr);
    ASSERT_NE(inner->getColorMatrix(), nullptr);
    // The factors multiply down the tree: red is 0.5 * 0.5 = 0.25, green 0.75 * 1 = 0.75, and
    // alpha stays 0.5 because the inner component adds no fading of its own.
    EXPECT_FLOAT_EQ(inner->getColorMatrix()->at(0, 0), 0.25f);
    EXPECT_FLOAT_EQ(inner->getColorMatrix()->at(1, 1), 0.75f);
    EXPECT_FLOAT_EQ(inner->getColorMatrix()->at(3, 3), 0.5f);
}

TEST(ComponentNode, ExtraScaleMarksOnlyAChange)
{
    ComponentBaseScene scene;
    auto component = scene.make(componentBaseLayout("<Scale><X>1.5</X><Y>1.5</Y></Scale>"));
    ASSERT_NE(component, nullptr);
    // Clears the dirty mark left by loading and layout, so that the marks checked below can only
    // come from setExtraScale.
    component->updateRecursive(0.0f, true);
    ASSERT_FALSE(component->isTransformDirty());
    // The starting values are measured and not assumed to be 1.5, and x must not be 0, since
    // doubling zero would show nothing.
    const float x = component->getWorldMatrix().at(0, 0);
    const float y = component->getWorldMatrix().at(1, 1);
    ASSERT_NE(x, 0.0f);

    component->setExtraScale(1.0f, 1.0f);
    EXPECT_FALSE(component->isTransformDirty()) << "the stored values";
    component->setExtraScale(2.0f, 1.0f);
    EXPECT_TRUE(component->isTransformDirty());
    component->updateRecursive(0.0f, true);
    // The extra scale multiplies the node's own: a world scale of 1.5 across would become 3, while
    // the height keeps its value.
    EXPECT_FLOAT_EQ(component->getWorldMatrix().at(0, 0), 2.0f * x);
    EXPECT_FLOAT_EQ(component->getWorldMatrix().at(1, 1), y);
    // The reference gives the extra scale alone, without the 1.5 from the layout.
    EXPECT_EQ(*component->getScaleFactorRef(), (GuiNode::Pair{2.0f, 1.0f}));
}

TEST(ComponentNode, KindAndCasts)
{
    ComponentBaseScene scene;
    auto custom = scene.make(componentBaseLayout(""));
    ASSERT_NE(custom, nullptr);
    EXPECT_NE(custom->asCustomComponent(), nullptr) << "a layout's ComponentNode";
    // Built directly, with no layout loaded, so the checks below hold for the bare class as well
    // as for the one the factory makes.
    ComponentNode base(scene.widget.get(), nullptr);
    for (ComponentNode* component : {custom.get(), &base}) {
        // Both report the same kind, so the kind alone does not tell a custom component from its
        // base.
        EXPECT_EQ(component->getKind(), 12);
        EXPECT_TRUE(component->isComponent());
        EXPECT_EQ(component->asComponentNode(), component);
        EXPECT_NE(component->getColorMatrix(), nullptr);
        EXPECT_NE(component->getColorBlock(), nullptr);
        EXPECT_NE(component->getEdgeOffsetRef(), nullptr);
        EXPECT_NE(component->getScaleFactorRef(), nullptr);
    }
    // A plain node answers these getters with null, so code that walks a mixed tree has to test
    // the result before using it.
    GuiNode plain;
    EXPECT_FALSE(plain.isComponent());
    EXPECT_EQ(plain.asComponentNode(), nullptr);
    EXPECT_EQ(plain.getColorMatrix(), nullptr);
    EXPECT_EQ(plain.getEdgeOffsetRef(), nullptr);
    EXPECT_EQ(plain.getScaleFactorRef(), nullptr);
}

// The malformed input of 10,000 components nested through their Children
// (binary, as no XML parser reads that deep) loads cut at the nesting limit.
TEST(ComponentNode, DeepChildrenAreCutAtTheLimit)
{
    ComponentBaseScene scene;
    // Must exist before the tree is generated, as the refusal counted at the end is logged during
    // that step.
    CapturingSink log;
    // The fixture is placed in the scene's own file table, and the document then loads it by that
    // path.
    scene.files.access.files["/deep.gutb"] = readFixture("malformed/element_tree/deep_children.gutb");
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load("/deep.gutb", true), tvn::gui::GutDocument::kSuccess);
    // Starts the factory on the document's first entry directly; the factory makes the nested
    // children from there and applies the limit.
    std::unique_ptr<GuiNode> root(scene.manager->getComponentFactory()->generateElement(
        "ComponentNode", *document.getFirstEntry(), scene.widget.get(), nullptr));
    ASSERT_NE(root, nullptr);
    // Counts the root as level 1 and follows first children down, so the limit compared below
    // includes the root.
    int levels = 1;
    for (const GuiNode* node = root->getFirstChild(); node != nullptr; node = node->getFirstChild()) {
        ASSERT_TRUE(node->isComponent());
        ++levels;
    }
    EXPECT_EQ(levels, tvn::gui::ComponentNodeFactory::kMaxElementDepth);
    int refusals = 0;
    for (const CapturingSink::Entry& entry : log.entries()) {
        // The condition adds 1 for an error entry that mentions 256 and 0 for any other entry.
        refusals += entry.level == orlet::OlLogLevel::Error && entry.text.find("256") != std::string::npos;
    }
    // A single entry shows that the descent stops at the refused element; the thousands nested
    // inside it are not tried and log nothing.
    EXPECT_EQ(refusals, 1) << "one refusal, at the first level past the limit";
}

} // namespace
} // namespace dravel::test
