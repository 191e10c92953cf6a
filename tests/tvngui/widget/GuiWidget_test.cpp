/*
 * Exercises a widget mostly without a layer: set-up makes the back and front nodes, and the tests
 * then send visibility, animation, draw, update, open, close and flag requests through the widget
 * and check which of the two trees each one reaches. Recording child nodes write every pass to a
 * shared log, so the order of passes is compared as a list of strings. The later tests cover the
 * layer name, the design size, image assets and components shared by two widgets. Most node tests
 * need setup to run first, because a new widget has neither node.
 */
#include "tvn/gui/GuiWidget.h"

// GLEW goes ahead of any other GL header.
#include "../ScopedGlContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "WidgetTestSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/component/ComponentNode.h"
#include "../../../tvngui/src/component/GeneralComponentManager.h"
#include "../../../tvngui/src/menu/GuiMenuLoader.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test::widget {
namespace {

using tvn::gui::ButtonComponentNode;
using tvn::gui::CollisionNode;
using tvn::gui::GuiNode;

// Follows the sibling chain from the first child, so it counts direct children only and gives 0
// for a node without any.
std::size_t childCount(const GuiNode& node)
{
    std::size_t count = 0;
    for (GuiNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        ++count;
    }
    return count;
}

TEST(Widget, SetupTwiceMakesNodesOnce)
{
    TestWidget widget = makeWidget();
    widget->setup(1, true, true, false);
    tvn::gui::WidgetNode* back = widget->getBackNode();
    tvn::gui::WidgetNode* front = widget->getFrontNode();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);

    // The last argument differs from the first call on purpose. It sets the back hit area's
    // transparency only when the button is made, so this second call must change nothing.
    widget->setup(1, true, true, true);
    EXPECT_EQ(widget->getBackNode(), back);
    EXPECT_EQ(widget->getFrontNode(), front);
    ASSERT_EQ(childCount(*back), 1u);
    ASSERT_EQ(childCount(*front), 1u);

    // asButtonComponent gives null for a node of another kind, so this also checks what set-up has
    // put there.
    auto* button = back->getFirstChild()->asButtonComponent();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(back->getName(), id("tvngui_back_w"));
    EXPECT_EQ(back->getTag(), id("tvngui_back_w"));
    EXPECT_EQ(button->getName(), id("tvngui_back_b"));
    EXPECT_EQ(button->getTag(), id("tvngui_back_b"));
    EXPECT_EQ(button->getActionParam(), id("tvngui_back"));
    ASSERT_EQ(childCount(*button), 1u) << "one hit area, made with the button";
    CollisionNode* hit = button->getCollisionNode();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getName(), id("tvn_btnhit"));
    EXPECT_FALSE(hit->isTransparent()) << "the first set-up's setting stays";
    EXPECT_EQ(hit->getComponent(), button);

    CollisionNode* catcher = widget->getFrontCollision();
    // The front node holds its hit area directly, with no button in between, and unlike the back
    // one it is transparent.
    ASSERT_EQ(front->getFirstChild(), catcher);
    EXPECT_EQ(front->getName(), id("tvngui_front_w"));
    EXPECT_TRUE(tvn::gui::isZeroId(front->getTag()));
    EXPECT_EQ(catcher->getName(), id("tvngui_front_c"));
    EXPECT_TRUE(catcher->isTransparent());
    for (const GuiNode* node :
         {static_cast<const GuiNode*>(back), static_cast<const GuiNode*>(hit), static_cast<const GuiNode*>(catcher)}) {
        // The owner has to reach nodes at every depth, here the top node itself and hit areas one
        // and two levels below one.
        EXPECT_EQ(node->getOwner(), widget.get());
    }
}

TEST(Widget, SetupMakesOnlyWhatIsAskedFor)
{
    TestWidget widget = makeWidget();
    widget->setup(1, false, false, false);
    EXPECT_EQ(widget->getBackNode(), nullptr);
    EXPECT_EQ(widget->getFrontNode(), nullptr);

    // The third argument asks for the back node and the second for the front one. A later set-up
    // can add a node that an earlier one left out.
    widget->setup(1, false, true, false);
    EXPECT_NE(widget->getBackNode(), nullptr);
    EXPECT_EQ(widget->getFrontNode(), nullptr);
    EXPECT_EQ(widget->getFrontCollision(), nullptr);
}

TEST(Widget, BackNodeTagEndsRootVisibilityRequest)
{
    TestWidget widget = makeWidget();
    widget->setup(1, true, true, false);
    // The back node is treated like a root here and answers to its own tag; the front node is not,
    // whatever the tag.
    widget->setRootsVisible(false, id("tvngui_back_w"));
    EXPECT_FALSE(widget->getBackNode()->isVisible());
    EXPECT_TRUE(widget->getFrontNode()->isVisible()) << "the front node is no root";

    widget->setRootsVisible(true, {});
    EXPECT_TRUE(widget->getBackNode()->isVisible()) << "the all-zero tag selects the back node too";
}

TEST(Widget, NodeRequestsSelectByTagOutsideTheFrontTree)
{
    TestWidget widget = makeWidget();
    widget->setup(1, true, true, false);
    GuiNode* back = widget->getBackNode();
    GuiNode* button = back->getFirstChild();
    GuiNode* catcher = widget->getFrontCollision();

    // This request searches below the top nodes: only the tagged button is hidden, and its parent
    // stays visible.
    widget->setNodesVisible(false, id("tvngui_back_b"));
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(back->isVisible());

    // Here the all-zero id matches every node searched, tagged ones included.
    // GuiWidget::setRootPriority differs: there it selects only untagged roots.
    widget->setNodesOpen(false, {});
    EXPECT_FALSE(back->isOpened());
    EXPECT_FALSE(button->getFirstChild()->isOpened());
    EXPECT_TRUE(catcher->isOpened()) << "the front tree is not searched";
}

TEST(Widget, PausingVisibleAnimationsSkipsHiddenTrees)
{
    TestWidget widget = makeWidget();
    widget->setup(1, true, true, false);
    // Set-up gives the two nodes no timeline, so each gets an empty one whose paused mark can be
    // read.
    widget->getBackNode()->setTimeLine(std::make_unique<tvn::gui::NodeTimeLine>());
    widget->getFrontNode()->setTimeLine(std::make_unique<tvn::gui::NodeTimeLine>());
    widget->getFrontNode()->hide(true);

    widget->pauseVisibleAnimations();
    EXPECT_TRUE(widget->getBackNode()->getTimeLine()->isPaused());
    EXPECT_FALSE(widget->getFrontNode()->getTimeLine()->isPaused());
    // Unlike the visible-only call, this one pauses hidden trees too. The resume below then skips
    // the hidden front tree, which therefore stays paused.
    widget->setAnimationsPaused(true);
    EXPECT_TRUE(widget->getFrontNode()->getTimeLine()->isPaused());
    widget->resumeVisibleAnimations();
    EXPECT_FALSE(widget->getBackNode()->getTimeLine()->isPaused());
    EXPECT_TRUE(widget->getFrontNode()->getTimeLine()->isPaused());
}

TEST(Widget, DrawsBackBeforeFrontAndNothingWhenTransparent)
{
    std::vector<std::string> log;
    TestWidget widget = makeWidget();
    widget->setup(1, true, true, false);
    // The front child is added first, so the expected order can only come from the widget's draw
    // and not from the order of adding.
    widget->getFrontNode()->appendChild(new PassRecordingNode("front", log), false);
    widget->getBackNode()->appendChild(new PassRecordingNode("back", log), false);

    widget->draw();
    EXPECT_EQ(log, (std::vector<std::string>{"back:draw", "front:draw"})) << "no shadow or overlay pass for them";

    log.clear();
    widget->getTransform().setOpacity(0.0f);
    widget->draw();
    EXPECT_TRUE(log.empty());

    // The opacity has to be restored first, or an empty log could not tell a hidden tree from a
    // transparent widget.
    widget->getTransform().setOpacity(1.0f);
    widget->getBackNode()->hide(true);
    widget->draw();
    EXPECT_EQ(log, std::vector<std::string>{"front:draw"}) << "a hidden tree is skipped";
}

TEST(Widget, UpdatePassesSkipHiddenNodesUnlessForced)
{
    std::vector<std::string> log;
    TestWidget widget = makeWidget();
    widget->setup(1, false, true, false);
    widget->getBackNode()->appendChild(new PassRecordingNode("back", log), false);
    widget->getBackNode()->hide(true);

    widget->update(0.1f, false);
    EXPECT_TRUE(log.empty());
    // The force argument makes the pass enter hidden nodes as well.
    widget->update(0.1f, true);
    EXPECT_EQ(log, std::vector<std::string>{"back:update"});

    widget->setShown(false);
    // The node is visible again, so only the widget's own shown mark can stop this update.
    widget->getBackNode()->show(true);
    log.clear();
    widget->update(0.1f, false);
    EXPECT_TRUE(log.empty()) << "a widget that is not shown is not updated";
}

TEST(Widget, MenuStatePassesTrackTheOpenedMark)
{
    std::vector<std::string> log;
    TestWidget widget = makeWidget();
    widget->setup(1, true, true, false);
    widget->getBackNode()->appendChild(new PassRecordingNode("back", log), false);
    widget->getFrontNode()->appendChild(new PassRecordingNode("front", log), false);

    EXPECT_FALSE(widget->isOpened());
    widget->broadcastOpenStart();
    widget->broadcastOpened();
    EXPECT_TRUE(widget->isOpened());
    // One call runs both close passes, and it clears the opened mark at once, without waiting for
    // a later broadcast.
    widget->broadcastCloseStart();
    EXPECT_FALSE(widget->isOpened());
    // The two directions differ. Each opening broadcast passes through both trees before the next
    // one starts, while closing finishes the back tree with close1 and close2 before it turns to
    // the front.
    EXPECT_EQ(log, (std::vector<std::string>{"back:open", "front:open", "back:opened", "front:opened", "back:close1",
                                             "back:close2", "front:close1", "front:close2"}));
}

TEST(Widget, FlagWordReachesTopNodesAndTheirChildren)
{
    TestWidget widget = makeWidget();
    widget->setup(1, false, true, false);
    GuiNode* button = widget->getBackNode()->getFirstChild();
    // The button's own bit, set before the widget's, shows that the two are combined and not
    // overwritten.
    button->setFlag(false, 1);

    // With false the bits are set and with true they are cleared. The button then reports its own
    // 1 together with the inherited 2, which is 3; once the widget's 2 is cleared, its 1 is left.
    widget->setFlags(false, 2);
    EXPECT_EQ(widget->getBackNode()->getInheritedFlags(), 2u);
    EXPECT_EQ(button->getInheritedFlags(), 3u);
    widget->setFlags(true, 2);
    EXPECT_EQ(widget->getFlags(), 0u);
    EXPECT_EQ(button->getInheritedFlags(), 1u);
}

TEST(Widget, LayerNameKeptOnlyWhenTheIdCannotSayIt)
{
    using WidgetPtr = orlet::dw::OlRefPtr<tvn::gui::GuiWidget>;
    const WidgetPtr same(new tvn::gui::GuiWidget(id("title"), "title"));
    EXPECT_EQ(same->getLayerName(), "title");
    const WidgetPtr longer(new tvn::gui::GuiWidget(id("a_very_long_layer_name"), "a_very_long_layer_name"));
    // An id cannot hold this name in full, so its text comes back different. That is why the
    // widget keeps the long name beside the id, and why getLayerName and not getName has to be
    // used to get it back.
    EXPECT_STRNE(longer->getName().c_str(), "a_very_long_layer_name");
    EXPECT_EQ(longer->getLayerName(), "a_very_long_layer_name");
}

// The design size from a layer's first element.
std::array<float, 2> designSizeOf(const std::string& xml)
{
    ScopedMemoryFiles files;
    files.access.files["layer.gut"] = xml;
    tvn::gui::GutDocument document;
    // EXPECT and not ASSERT, because a fatal assert can only be used in a function that returns
    // void.
    EXPECT_EQ(document.load("layer.gut", false), tvn::gui::GutDocument::kSuccess) << xml;
    TestWidget widget = makeWidget();
    widget->load(*document.getFirstEntry(), false);
    return widget->getTransform().getDesignSize();
}

TEST(Widget, HeightIsReadOnlyAfterTheWidth)
{
    EXPECT_EQ(designSizeOf("<Layer><ResolutionWidth>1280</ResolutionWidth>"
                           "<ResolutionHeight>960</ResolutionHeight></Layer>"),
              (std::array<float, 2>{1280.0f, 960.0f}));
    // The height comes first and is passed over, so only the 1280 is kept and the height stays 0.
    // The last case has no width at all, and its height is ignored in the same way.
    EXPECT_EQ(designSizeOf("<Layer><ResolutionHeight>960</ResolutionHeight>"
                           "<ResolutionWidth>1280</ResolutionWidth></Layer>"),
              (std::array<float, 2>{1280.0f, 0.0f}));
    EXPECT_EQ(designSizeOf("<Layer><ResolutionHeight>960</ResolutionHeight></Layer>"),
              (std::array<float, 2>{0.0f, 0.0f}));
}

TEST(Widget, ImageAssetsFirstLabelWinsAndAddPathCreates)
{
    // Image textures are made further down, which needs a current GL context for as long as the
    // widget lives.
    const tvn::gui::test::ScopedGlContext gl;
    // A fatal failure inside the context's constructor does not stop this function by itself, so
    // it is checked for here.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ScopedMemoryFiles files;
    files.access.files["assets.gut"] =
        "<ImageAssets>"
        "<Asset><Label>logo</Label></Asset>"
        "<Asset><Label>logo</Label></Asset>"
        "</ImageAssets>";
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load("assets.gut", false), tvn::gui::GutDocument::kSuccess);
    TestWidget widget = makeWidget();
    const tvn::gui::GutElement* first = document.getFirstEntry()->getFirstChild();
    widget->loadImageAsset(*first, false);
    tvn::gui::ImageAsset* logo = widget->findImageAsset(id("logo"));
    ASSERT_NE(logo, nullptr) << "kept under the element's label, even without a ChipList";
    widget->loadImageAsset(*first->getNextSibling(), false);
    // The same pointer comes back: a second asset with a known label neither replaces the first
    // nor invalidates pointers to it.
    EXPECT_EQ(widget->findImageAsset(id("logo")), logo);
    EXPECT_EQ(widget->findImageAsset({}), nullptr);

    EXPECT_FALSE(widget->hasImageTexture(id("bg")));
    widget->addImagePath(id("bg"), "bg.png", true, false);
    ASSERT_NE(widget->findImageAsset(id("bg")), nullptr);
    EXPECT_FALSE(widget->hasImageTexture(id("bg"))) << "a path alone loads nothing";
    widget->ensureImageLoaded(id("bg"));
    EXPECT_TRUE(widget->hasImageTexture(id("bg")));
    EXPECT_FALSE(widget->hasImageTexture(id("logo"))) << "an asset without a file has nothing to load";
    // Releases the texture but keeps the asset, so the ensureAllImagesLoaded call below can load
    // it again from its path.
    widget->releaseImageTexture(id("bg"));
    EXPECT_FALSE(widget->hasImageTexture(id("bg")));
    widget->ensureAllImagesLoaded();
    EXPECT_TRUE(widget->hasImageTexture(id("bg")));
    // Unloading takes the texture away, yet the entry and its path survive, as the last check
    // shows.
    widget->unloadImages();
    EXPECT_FALSE(widget->hasImageTexture(id("bg")));
    EXPECT_EQ(widget->findImageAsset(id("bg"))->getPath(), "bg.png") << "persistent";
}

// A widget that goes hands on the component files it shares: the next user
// owns the component, and the last one's going frees it.
TEST(Widget, DestructionReleasesSharedComponentsFirst)
{
    ScopedMemoryFiles files;
    files.access.files["/gui/components/a.gut"] =
        R"(<ComponentNode xmlns:xsi="x" xsi:type="ButtonComponentNode"><FilePath>a</FilePath></ComponentNode>)";
    TestWidget first = makeWidget("w1");
    // The root path turns the component name "a" into the file registered above,
    // /gui/components/a.gut.
    first.manager->getMenuLoader()->setRootPath("/gui", "layers");
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> second(new tvn::gui::GuiWidget(id("w2"), "w2"));
    // The components are shared through the manager, so both widgets need the same one.
    second->setManager(first.manager.get());

    tvn::gui::ComponentNode* shared = first->loadGeneralComponent("a");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(second->loadGeneralComponent("a"), shared);
    // The first widget to load the component owns it; the second only adds a use.
    EXPECT_EQ(shared->getOwner(), first.get());

    const tvn::gui::GeneralComponentManager& components = *first.manager->getGeneralComponentManager();
    // Drops only the widget. The manager stays alive in `first`, which keeps `components` valid
    // for the checks below.
    first.widget.reset();
    // The component must still exist here: it has moved to the second widget, and the use count
    // has gone down to 1.
    EXPECT_EQ(shared->getOwner(), second.get());
    EXPECT_EQ(components.getUseCount("a"), 1);
    // The last use ends here, so `shared` must not be touched any more; only the count can still
    // be asked for.
    second.reset();
    EXPECT_EQ(components.getUseCount("a"), 0);
}

} // namespace
} // namespace dravel::test::widget
