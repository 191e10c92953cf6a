// The layer fixtures of tests/fixtures/gui/elements loaded through a manager:
// every element type made by its element name, components with a closed tag
// loaded closed, and a window copied from a general component file next to a
// file that refers to itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/component/IconComponentNode.h"
#include "../../../tvngui/src/node/ImageNode.h"
#include "tvn/gui/WidgetNode.h"
#include "../../../tvngui/src/component/WindowComponentNode.h"

namespace dravel::test {
namespace {

using tvn::gui::GuiNode;

// The closed-tag list: one tag a line.
std::vector<std::string> elementClosedTags()
{
    std::istringstream lines(readFixture("gui/elements/closed_tags.txt"));
    std::vector<std::string> tags;
    for (std::string line; std::getline(lines, line);) {
        tags.push_back(line);
    }
    return tags;
}

// The first root widget node of layer `name` of the elements root.
GuiNode* loadElementLayer(tvn::gui::GuiManager& manager, const char* name)
{
    manager.setRootPath(fixturePath("gui/elements"), "");
    tvn::gui::GuiWidget* layer = manager.loadLayerFile(name, "", true);
    EXPECT_NE(layer, nullptr) << name;
    if (layer == nullptr || layer->getRootCount() < 1) {
        return nullptr;
    }
    return layer->getRoot(0);
}

TEST(ElementLayouts, EveryTypeAndClosedTags)
{
    struct Expected {
        const char* name;
        std::int32_t kind;
        bool opened;
    };
    // "locked" and "spare" are closed tags; the rule closes components
    // only, so the image tagged "locked" stays open.
    const Expected expected[] = {
        {"group", 12, false}, {"grid", 5, true},    {"hit", 3, true},     {"image", 4, true},    {"number", 6, true},
        {"text", 7, true},    {"inner", 10, true},  {"pad", 8, true},     {"button", 11, false}, {"window", 18, true},
        {"icon", 14, true},   {"dialog", 34, true}, {"input", 27, false},
    };
    ManagerPtr manager = makeInitializedManager();
    manager->setQIDList(elementClosedTags());
    CapturingSink log;
    GuiNode* root = loadElementLayer(*manager, "types");
    ASSERT_NE(root, nullptr);

    const GuiNode* node = root->getFirstChild();
    for (const Expected& e : expected) {
        ASSERT_NE(node, nullptr) << e.name;
        EXPECT_EQ(node->getName(), orlet::OlQID(e.name));
        EXPECT_EQ(node->getKind(), e.kind) << e.name;
        EXPECT_EQ(node->isOpened(), e.opened) << e.name;
        node = node->getNextSibling();
    }
    EXPECT_EQ(node, nullptr);
    EXPECT_FALSE(log.contains("GenerateElement::"));

    const auto* window = root->findChildByKey(orlet::OlQID("window"))->asWindowComponent();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getBackNode(), nullptr);
    EXPECT_EQ(window->getBackNode()->getName(), orlet::OlQID("window_back"));
    const auto* icon = root->findChildByKey(orlet::OlQID("icon"))->asIconComponent();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->getInnerImage(), nullptr);
    EXPECT_EQ(icon->getInnerImage()->getChipIndex(), 2);
}

TEST(ElementLayouts, WindowFromAFileBesideASelfReference)
{
    ManagerPtr manager = makeInitializedManager();
    CapturingSink log;
    GuiNode* root = loadElementLayer(*manager, "refs");
    ASSERT_NE(root, nullptr);

    GuiNode* frame = root->findChildByKey(orlet::OlQID("frame"));
    ASSERT_NE(frame, nullptr);
    const tvn::gui::WindowComponentNode* window = frame->asWindowComponent();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getBackNode(), nullptr);
    EXPECT_EQ(window->getBackNode()->getParent(), frame);
    EXPECT_EQ(window->getBackNode()->getKind(), 4);
    ASSERT_NE(window->getButtonNode(), nullptr);
    EXPECT_EQ(window->getButtonNode()->getName(), orlet::OlQID("close"));
    EXPECT_EQ(window->getBackNode()->getOwner(), root->getOwner()) << "the copy belongs to the referring widget";

    // The file's inner reference to itself fails while the file loads; the
    // root loads without it and the layer's reference copies that root.
    GuiNode* loop = root->findChildByKey(orlet::OlQID("loop"));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getKind(), 12);
    EXPECT_EQ(loop->getFirstChild(), nullptr);
    int refused = 0;
    for (const std::string& text : log.texts()) {
        refused +=
            text.find("findRefComponentNodeFromFile: コンポーネントが見つかりませんでした。") != std::string::npos;
    }
    EXPECT_EQ(refused, 1);
}

} // namespace
} // namespace dravel::test
