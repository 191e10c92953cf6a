// A component's children from its layout's "Children" element: text nodes
// and the types the factory knows, with unknown types skipped and nesting
// that goes past the limit cut off.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "tvn/gui/ComponentNode.h"
#include "tvn/gui/ComponentNodeFactory.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/GutDocument.h"

namespace {

using dravel::test::GutbNode;
using tvn::gui::GuiNode;
using tvn::gui::GuiNodeKind;

// The manager is declared before the widget, which is given a plain pointer to it, so the scene's
// reference to the widget is released first.
struct ComponentScene {
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
    dravel::test::WidgetRef widget{new tvn::gui::GuiWidget(orlet::OlQID("layer"), "layer")};

    ComponentScene() { widget->setManager(manager.get()); }

    // Serves the bytes from memory under the given path, parses them and has the factory build the
    // tree. Files and document last only for this call, while the caller owns the component. The
    // load result is checked with EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    std::unique_ptr<tvn::gui::ComponentNode> load(const std::string& path, const std::string& bytes)
    {
        dravel::test::ScopedMemoryFiles files;
        files.access.files[path] = bytes;
        tvn::gui::GutDocument document;
        EXPECT_EQ(document.load(path.c_str(), true), tvn::gui::GutDocument::kSuccess);
        return std::unique_ptr<tvn::gui::ComponentNode>(manager->getComponentFactory()->generateElement(
            "ComponentNode", *document.getFirstEntry(), widget.get(), 0));
    }
};

TEST(ComponentChildren, MadeFromTheLayout)
{
    ComponentScene scene;
    dravel::test::CapturingSink log;
    // The two Node elements take their type from xsi:type, while the button has none and is typed
    // by its element name.
    auto component = scene.load("/c.gut", R"(<ComponentNode xmlns:xsi="x"><Name>c</Name><Children>
<Node xsi:type="TextNode"><Name>t</Name><Position><X>3</X><Y>4</Y></Position><Size><W>5</W><H>6</H></Size>
<Center><X>70000</X><Y>-2</Y></Center></Node>
<Node xsi:type="MysteryNode"><Name>m</Name></Node>
<ButtonComponentNode><Name>b</Name></ButtonComponentNode>
</Children></ComponentNode>)");
    ASSERT_NE(component, nullptr);
    GuiNode* text = component->getFirstChild();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->asTextNode(), nullptr);
    EXPECT_EQ(text->getParent(), component.get());
    EXPECT_EQ(text->getPosition(), (GuiNode::Pair{3, 4}));
    EXPECT_EQ(text->getSize(), (GuiNode::Pair{5, 6}));
    EXPECT_EQ(text->getLayoutSize(), (GuiNode::Pair{5, 6}));
    // 70000 does not fit in 16 bits and wraps to 70000 - 65536 = 4464, while -2 is kept as it is.
    EXPECT_EQ(text->getCenterShort(), (GuiNode::ShortPair{static_cast<std::int16_t>(70000), -2})) << "kept as 16 bits";
    GuiNode* button = text->getNextSibling();
    ASSERT_NE(button, nullptr) << "the unknown type is skipped";
    EXPECT_NE(button->asButtonComponent(), nullptr) << "typed by its element name";
    EXPECT_EQ(button->getNextSibling(), nullptr);
    EXPECT_TRUE(log.contains("GenerateElement::未対応 MysteryNode"));
}

TEST(ComponentChildren, DeepNestingIsCut)
{
    // The tree is built from the inside out: each pass wraps the tree so far in a new outer
    // component. After 80 passes the root has 80 levels below it.
    GutbNode node{"Node", "ComponentNode", 0, 0, false, 0, {}, {dravel::test::gutbText("Name", "leaf")}};
    for (int level = 0; level < 80; ++level) {
        GutbNode outer{"Node", "ComponentNode", 0, 0, false, 0, {}, {dravel::test::gutbText("Name", "n")}};
        // `node` is moved from here and must be given a new value before the next pass, which the
        // following line does.
        outer.children.push_back(dravel::test::gutbParent("Children", {std::move(node)}));
        node = std::move(outer);
    }
    ComponentScene scene;
    dravel::test::CapturingSink log;
    auto component = scene.load("/deep.gutb", dravel::test::GutbWriter().build(node));
    ASSERT_NE(component, nullptr);
    int depth = 0;
    // The root itself is not counted, so 64 of the 80 levels below it remain.
    for (const GuiNode* n = component->getFirstChild(); n != nullptr; n = n->getFirstChild()) {
        ++depth;
    }
    EXPECT_EQ(depth, 64);
    EXPECT_TRUE(log.contains("nested deeper than 64"));
}

} // namespace
