// A widget node's layout: its component list (types by xsi:type or element
// name, the first attribute that yields a node deciding, equal labels
// refused, references to the list), its style properties, and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../component/ComponentSceneSupport.h"
#include "CapturingSink.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/component/ComponentNode.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"
#include "../../../tvngui/src/component/WindowComponentNode.h"

namespace dravel::test {
namespace {

using tvn::gui::ComponentNode;
using tvn::gui::WidgetNode;

constexpr const char* kUnresolved = "未解決のアトリビュート : <";

std::size_t countLines(const CapturingSink& log, const std::string& needle)
{
    const std::vector<std::string> texts = log.texts();
    return static_cast<std::size_t>(
        std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(needle) != t.npos; }));
}

// A component entry: `attributes` inside the opening tag, then a name, no
// children and, unless empty, a Label.
std::string entry(const std::string& element, const std::string& attributes, const std::string& name,
                  const std::string& label, const std::string& more = {})
{
    return "<" + element + (attributes.empty() ? "" : " " + attributes) + "><Name>" + name + "</Name><Children/>" +
           (label.empty() ? "" : "<Label>" + label + "</Label>") + more + "</" + element + ">";
}

std::string widgetXml(const std::string& children, const std::string& after)
{
    return "<WidgetNode><Name>root</Name><Size><W>400</W><H>300</H></Size><Children>" + children + "</Children>" +
           after + "</WidgetNode>";
}

struct WidgetScene : ComponentScene {
    std::unique_ptr<WidgetNode> load(const std::string& xml)
    {
        auto node = std::make_unique<WidgetNode>(widget.get(), nullptr);
        node->loadLayout(read(xml));
        return node;
    }
};

std::vector<std::string> componentNames(const WidgetNode& node)
{
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < node.getComponentCount(); ++i) {
        names.emplace_back(node.getComponent(i)->getName().c_str());
        EXPECT_EQ(node.getComponent(i)->getParent(), nullptr) << "components have no parent";
    }
    return names;
}

TEST(WidgetNode, ComponentReferences)
{
    WidgetScene scene;
    CapturingSink log;
    const std::string reference = "<Reference><Label>later</Label></Reference>";
    const std::string components =
        "<Components>" + entry("Item", "xmlns:xsi=\"x\" xsi:type=\"ComponentNode\"", "first", "dup") +
        entry("Item", "xsi:type=\"WindowComponentNode\"", "second", "dup") +
        entry("Item", "xsi:type=\"ComponentRefNodeOfComponentReferenceWidget\"", "early", "", reference) +
        entry("Item", "xsi:type=\"WindowComponentNode\"", "win", "win") +
        entry("Item", "xsi:type=\"ComponentNode\"", "later", "later") + "</Components>";
    const std::string children = entry("ComponentRefNodeOfComponentReferenceWidget", "", "copy", "",
                                       "<Reference><Label>dup</Label></Reference>") +
                                 entry("ButtonComponentRefNodeOfComponentReferenceWidget", "", "button", "",
                                       "<Reference><Label>win</Label></Reference>");
    std::unique_ptr<WidgetNode> node = scene.load(widgetXml(children, components));

    // "second" repeats a label and is refused; "early" names a component not
    // listed yet, so its type gives nothing and the plain fallback (no
    // Label, hash 0) takes its place.
    EXPECT_EQ(componentNames(*node), (std::vector<std::string>{"first", "early", "win", "later"}));
    EXPECT_EQ(countLines(log, "findRefComponentNodeFromWidget: コンポーネントが見つかりませんでした。"), 1u);
    EXPECT_EQ(countLines(log, std::string(kUnresolved) + "Item xsi:type='ComponentRefNodeOfComponentReferenceWidget'>"),
              1u);
    // The reference to "dup" finds the first (a plain component; the window
    // would be refused as the wrong type).
    const tvn::gui::GuiNode* copy = node->getFirstChild();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getName().c_str(), "copy");
    EXPECT_NE(const_cast<tvn::gui::GuiNode*>(copy)->asCustomComponent(), nullptr);
    // A button reference that names a window is refused.
    EXPECT_EQ(copy->getNextSibling(), nullptr);
    EXPECT_EQ(countLines(log, "CreateButtonComponentNodeReferenceWidget: コンポーネントが見つかりませんでした。"), 1u);
}

TEST(WidgetNode, ComponentTypesByAttributeOrElementName)
{
    struct Case {
        std::string entry;
        std::string type; // "button", "window", "custom" or "" for none
        bool unresolvedLogged;
    };
    const std::vector<Case> cases = {
        {entry("ButtonComponentNode", "", "a", "a"), "button", false},
        {entry("Item", "xmlns:xsi=\"x\" xsi:type=\"WindowComponentNode\"", "a", "a"), "window", false},
        {entry("Item", "xsi:type=\"NoSuchType\"", "a", "a"), "custom", true},
        // A plain attribute ahead of the type decides by the element name.
        {entry("ButtonComponentNode", "id=\"1\" xsi:type=\"WindowComponentNode\"", "a", "a"), "button", false},
        // An element name the factory does not know falls back to a plain one.
        {entry("Unknown", "id=\"1\"", "a", "a"), "custom", false},
        {entry("Unknown", "", "a", "a"), "", false},
        // Not a component: made by its name, and not listed.
        {entry("ImageNode", "", "a", "a"), "", false},
    };
    for (const Case& c : cases) {
        WidgetScene scene;
        CapturingSink log;
        std::unique_ptr<WidgetNode> node = scene.load(widgetXml("", "<Components>" + c.entry + "</Components>"));
        ComponentNode* component = node->getComponent(0);
        const std::string type = component == nullptr                        ? ""
                                 : component->asButtonComponent() != nullptr ? "button"
                                 : component->asWindowComponent() != nullptr ? "window"
                                 : component->asCustomComponent() != nullptr ? "custom"
                                                                             : "other";
        EXPECT_EQ(type, c.type) << c.entry;
        EXPECT_EQ(node->getComponentCount(), c.type.empty() ? 0 : 1) << c.entry;
        EXPECT_EQ(countLines(log, kUnresolved), c.unresolvedLogged ? 1u : 0u) << c.entry;
    }
}

TEST(WidgetNode, UnlabelledComponentsShareHashZero)
{
    WidgetScene scene;
    std::unique_ptr<WidgetNode> node =
        scene.load(widgetXml("", "<Components>" + entry("ComponentNode", "", "a", "") +
                                     entry("ComponentNode", "", "b", "") + "</Components>"));
    EXPECT_EQ(componentNames(*node), std::vector<std::string>{"a"});
    EXPECT_EQ(node->findComponentByLabelHash(0), node->getComponent(0));
}

TEST(WidgetNode, StylePropertiesAndTimeline)
{
    struct Case {
        std::string style;
        std::string type;
        std::int32_t styleValue;
        std::int32_t typeValue;
    };
    const std::vector<Case> cases = {
        {"Simple", "LeftToRight", 1, 1}, {"Smiple", "RightToLeft", 1, 2}, {"Patriot", "UpToDown", 2, 3},
        {"None", "DownToUp", 100000, 4}, {"Other", "Wipe", 0, 5},         {"Simple", "Command", 1, 6},
        {"Simple", "Sideways", 1, 0},
    };
    for (const Case& c : cases) {
        WidgetScene scene;
        std::unique_ptr<WidgetNode> node =
            scene.load(widgetXml("", "<Style>" + c.style + "</Style><ShowHideType>" + c.type + "</ShowHideType>"));
        EXPECT_EQ(node->getStyle(), c.styleValue) << c.style;
        EXPECT_EQ(node->getShowHideType(), c.typeValue) << c.type;
        EXPECT_NE(node->getTimeLine(), nullptr) << "every widget node has a timeline";
    }
    // Without a Children element no widget property is read.
    WidgetScene scene;
    std::unique_ptr<WidgetNode> bare = scene.load(
        "<WidgetNode><Name>w</Name><Style>Patriot</Style><PRot><X>0</X><Y>15</Y><Z>0</Z></PRot></WidgetNode>");
    EXPECT_EQ(bare->getStyle(), 0);
    EXPECT_EQ(bare->getPerspective(), nullptr);
}

TEST(WidgetNode, CopyListsTheComponentsAmongItsChildren)
{
    WidgetScene scene;
    const std::string children = entry("ComponentNode", "", "x", "x") + entry("ButtonComponentNode", "", "y", "y") +
                                 "<ImageNode><Name>plain</Name><Children/></ImageNode>";
    std::unique_ptr<WidgetNode> node = scene.load(
        widgetXml(children, "<Components>" + entry("ComponentNode", "", "listed", "listed") + "</Components>"));
    node->setPriority(7);
    node->setStyle(2);
    node->setShowHideType(3);

    std::unique_ptr<tvn::gui::GuiNode> copy(node->clone(nullptr));
    WidgetNode* widgetCopy = copy->asWidgetNode();
    ASSERT_NE(widgetCopy, nullptr);
    // The listed component is no child and is not copied; the copied
    // children that are components are listed (and stay children).
    EXPECT_EQ(componentNames(*node), std::vector<std::string>{"listed"});
    std::vector<std::string> copied;
    for (std::int32_t i = 0; i < widgetCopy->getComponentCount(); ++i) {
        copied.emplace_back(widgetCopy->getComponent(i)->getName().c_str());
        EXPECT_EQ(widgetCopy->getComponent(i)->getParent(), widgetCopy);
    }
    EXPECT_EQ(copied, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(widgetCopy->getPriority(), 7u);
    EXPECT_EQ(widgetCopy->getStyle(), 2);
    EXPECT_EQ(widgetCopy->getShowHideType(), 3);
}

} // namespace
} // namespace dravel::test
