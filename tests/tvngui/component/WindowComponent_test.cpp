// The window: BackName and ButtonName name direct children only, a referring
// element cannot change them, and a copy finds them again by name.
#include "../../../tvngui/src/component/WindowComponentNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentSceneSupport.h"
#include "../../../tvngui/src/component/ComponentNodeFactory.h"
#include "../../../tvngui/src/node/GuiNodeFactory.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/gut/GutDocument.h"

namespace dravel::test {
namespace {

using tvn::gui::GuiNode;
using tvn::gui::WindowComponentNode;

// A window with a background image, a close button and a group that holds
// an image "deep" (a grandchild of the window); `properties` follow the Name.
std::string windowLayout(const std::string& properties)
{
    return "<WindowComponentNode><Name>window</Name>" + properties +
           "<Children><ImageNode><Name>back</Name></ImageNode>"
           "<ButtonComponentNode><Name>close</Name></ButtonComponentNode>"
           "<ComponentNode><Name>group</Name><Children><ImageNode><Name>deep</Name></ImageNode></Children>"
           "</ComponentNode></Children></WindowComponentNode>";
}

std::string windowParts(const std::string& back, const std::string& button)
{
    return "<BackName>" + back + "</BackName><ButtonName>" + button + "</ButtonName>";
}

// Makes windows as a layout's "WindowComponentNode".
struct WindowScene : ComponentScene {
    std::unique_ptr<WindowComponentNode> make(const std::string& xml)
    {
        return ComponentScene::make("WindowComponentNode", xml, &GuiNode::asWindowComponent);
    }
};

// The name of a window reference that must be a direct child of `window`;
// "" for null.
std::string windowPartName(const GuiNode* part, const GuiNode& window)
{
    if (part == nullptr) {
        return "";
    }
    EXPECT_EQ(part->getParent(), &window) << part->getName().c_str();
    return part->getName().c_str();
}

TEST(WindowComponent, NamesDirectChildrenOnly)
{
    struct Case {
        const char* properties;
        const char* back;
        const char* button;
    };
    const std::string named = windowParts("back", "close");
    const std::string grandchild = windowParts("deep", "group");
    const std::string unknown = windowParts("missing", "nothing");
    const std::string empty = windowParts("", "");
    const Case cases[] = {
        {named.c_str(), "back", "close"},
        {grandchild.c_str(), "", "group"},
        {unknown.c_str(), "", ""},
        {empty.c_str(), "", ""},
        {"", "", ""},
    };
    WindowScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        auto window = scene.make(windowLayout(c.properties));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getKind(), 18);
        EXPECT_TRUE(window->isComponent());
        EXPECT_EQ(windowPartName(window->getBackNode(), *window), c.back);
        EXPECT_EQ(windowPartName(window->getButtonNode(), *window), c.button);
    }

    // Code gets the same class from the node factory's slot 28.
    std::unique_ptr<GuiNode> made(tvn::gui::GuiNodeFactory::getInstance()->create(
        tvn::gui::GuiNodeFactory::Slot::WindowComponentNode, scene.widget.get(), nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->asWindowComponent(), nullptr);
}

// What a reference does: a copy of the source, then the referring element's
// own values, whose BackName and ButtonName change nothing.
TEST(WindowComponent, ReferenceKeepsTheCopiedReferences)
{
    WindowScene scene;
    auto source = scene.make(windowLayout(windowParts("back", "close")));
    ASSERT_NE(source, nullptr);
    std::unique_ptr<GuiNode> cloned(source->clone(nullptr));
    ASSERT_NE(cloned, nullptr);
    WindowComponentNode* copy = cloned->asWindowComponent();
    ASSERT_NE(copy, nullptr);
    copy->reloadLayout(
        scene.read("<WindowComponentNode><Name>ref</Name>" + windowParts("close", "back") + "</WindowComponentNode>"));
    EXPECT_EQ(copy->getName(), orlet::OlQID("ref"));
    EXPECT_EQ(windowPartName(copy->getBackNode(), *copy), "back");
    EXPECT_EQ(windowPartName(copy->getButtonNode(), *copy), "close");
    EXPECT_NE(copy->getBackNode(), source->getBackNode()) << "the copy's own child, not the source's";
}

TEST(WindowComponent, CopyFindsTheSourcesNamesAgain)
{
    WindowScene scene;
    auto source = scene.make(windowLayout(windowParts("back", "close")));
    auto target = scene.make(windowLayout(windowParts("back", "close")));
    auto bare = scene.make(windowLayout(""));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(bare, nullptr);

    target->copyFrom(*source);
    EXPECT_EQ(windowPartName(target->getBackNode(), *target), "back");
    EXPECT_EQ(windowPartName(target->getButtonNode(), *target), "close");

    // A source without references leaves the copy without them; so does a
    // source that is no window, since the children it pointed at are gone.
    target->copyFrom(*bare);
    EXPECT_EQ(target->getBackNode(), nullptr);
    EXPECT_EQ(target->getButtonNode(), nullptr);
    auto reloaded = scene.make(windowLayout(windowParts("back", "close")));
    ASSERT_NE(reloaded, nullptr);
    const tvn::gui::ComponentNode plain(scene.widget.get(), nullptr);
    reloaded->copyFrom(plain);
    EXPECT_EQ(reloaded->getBackNode(), nullptr);
    EXPECT_EQ(reloaded->getButtonNode(), nullptr);
}

} // namespace
} // namespace dravel::test
