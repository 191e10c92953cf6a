// The input-text component: made from its layout with its text node, shows
// its text (masked or not), and opens the text input dialog on a click while
// the menus stop taking input.
#include "tvn/gui/InputTextComponentNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "InputDialogTestSupport.h"
#include "tvn/gui/ComponentNodeFactory.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/GutDocument.h"
#include "tvn/gui/TextNode.h"

namespace dravel::test {
namespace {

using tvn::gui::GuiNodeKind;
using tvn::gui::InputTextComponentNode;
using tvn::gui::TextNode;
namespace dlg = input_dialog;

// Flag word bit of a menu's widget while every menu's input is off.
constexpr std::uint32_t kAllMenusInputOff = 256;

// A manager with the loaded menu "m" and an input text "field" made by the
// manager's component factory from its layout, with the text node "label".
struct Field {
    ScopedMemoryFiles files;
    ManagerPtr manager = makeInitializedManager();
    tvn::gui::GutDocument document;
    tvn::gui::GuiMenu* menu = nullptr;
    std::unique_ptr<tvn::gui::GuiNode> node;
    InputTextComponentNode* field = nullptr;

    Field()
    {
        files.access.files["/gui/frame/m.xml"] =
            "<MenuFile><menu><hLayer><layer>m_h</layer></hLayer></menu></MenuFile>";
        files.access.files["/gui/layers/m_h.gut"] = kPlainLayer;
        files.access.files["/gui/field.gut"] =
            R"(<ComponentNode xmlns:xsi="x" xsi:type="InputTextComponentNode"><Name>field</Name>)"
            R"(<TextName>label</TextName><Children><TextNode><Name>label</Name></TextNode></Children></ComponentNode>)";
        manager->setRootPath("/gui", "");
        menu = manager->loadMenu("m");
        EXPECT_NE(menu, nullptr);
        EXPECT_EQ(document.load("/gui/field.gut", true), tvn::gui::GutDocument::kSuccess);
        node.reset(manager->getComponentFactory()->generateElement("InputTextComponentNode", *document.getFirstEntry(),
                                                                   menu->getCurrentWidget(), 0));
        field = node != nullptr ? node->asInputTextComponent() : nullptr;
        EXPECT_NE(field, nullptr);
    }

    static const std::string& shown(tvn::gui::GuiNode& component)
    {
        tvn::gui::GuiNode* child = component.findChildByKey(orlet::OlQID("label"));
        TextNode* text = child != nullptr ? child->asTextNode() : nullptr;
        static const std::string none = "(no text node)";
        return text != nullptr ? text->getText() : none;
    }
    bool menusTakeInput() const { return (menu->getCurrentWidget()->getFlags() & kAllMenusInputOff) == 0; }
    void frame() { field->updateRecursive(1.0f / 60.0f, false); }
};

TEST(InputTextComponent, ShowsItsTextInItsTextNode)
{
    Field f;
    ASSERT_NE(f.field, nullptr);
    EXPECT_EQ(f.field->getKind(), tvn::gui::kKindNumberInputText);
    const struct {
        const char* text;
        bool masked;
        const char* shown;
    } cases[] = {
        {"name", false, "name"},
        {"", false, ""},
        {"name", true, "****"},
        {"日本a", true, "***"}, // seven bytes, three characters
    };
    for (const auto& c : cases) {
        f.field->setMasked(c.masked);
        f.field->setText(c.text);
        EXPECT_EQ(f.field->getText(), c.text);
        EXPECT_EQ(Field::shown(*f.field), c.shown) << c.text;
    }

    // A copy is an input text again and finds its own copy of the text node.
    std::unique_ptr<tvn::gui::GuiNode> copy(f.field->clone(nullptr));
    InputTextComponentNode* copied = copy->asInputTextComponent();
    ASSERT_NE(copied, nullptr);
    copied->setText("ab");
    EXPECT_EQ(Field::shown(*copied), "**");
    EXPECT_EQ(Field::shown(*f.field), "***");
}

// A dialog that cannot open has answered at once; the next frame deletes it
// and the menus take input again, the text unchanged.
TEST(InputTextComponent, FailedOpenGivesTheInputBack)
{
    Field f;
    ASSERT_NE(f.field, nullptr);
    const std::string invalid = "\xff";
    f.field->setText(invalid);
    f.field->onClicked();
    EXPECT_TRUE(f.field->isDialogOpen());
    EXPECT_FALSE(f.menusTakeInput());
    f.frame();
    EXPECT_FALSE(f.field->isDialogOpen());
    EXPECT_TRUE(f.menusTakeInput());
    EXPECT_EQ(f.field->getText(), invalid);
}

TEST(InputTextComponent, ClickEditsTheTextWhileMenusWait)
{
    if (!dlg::hasDisplay()) {
        GTEST_SKIP() << "the dialog needs an X display; the test command starts Xvfb";
    }
    ASSERT_TRUE(dlg::hasXdotool()) << "xdotool is missing; run scripts/setup";
    dlg::leaveOutAccessibilityBus();
    dlg::DisplayKeyboardLock lock;
    ASSERT_TRUE(lock.held()) << "the display's keyboard stayed taken by other tests";
    Field f;
    ASSERT_NE(f.field, nullptr);
    const std::string caption = dlg::uniqueCaption("field");
    f.field->setTitle(caption);
    f.field->setText("old");
    auto frame = [&f]() { f.frame(); };

    f.field->onClicked();
    ASSERT_EQ(dlg::waitForFocus(caption, frame), "");
    EXPECT_FALSE(f.menusTakeInput());
    ASSERT_TRUE(dlg::typeText("typed"));
    ASSERT_TRUE(dlg::pressKey("Return"));
    ASSERT_TRUE(dlg::pumpUntil(frame, [&f]() { return !f.field->isDialogOpen(); })) << "the dialog stayed open";
    EXPECT_TRUE(f.menusTakeInput());
    EXPECT_EQ(f.field->getText(), "typed");
    EXPECT_EQ(Field::shown(*f.field), "typed");

    // Cancelled: the text stays.
    f.field->onClicked();
    ASSERT_EQ(dlg::waitForFocus(caption, frame), "");
    ASSERT_TRUE(dlg::typeText("other"));
    ASSERT_TRUE(dlg::pressKey("Escape"));
    ASSERT_TRUE(dlg::pumpUntil(frame, [&f]() { return !f.field->isDialogOpen(); })) << "the dialog stayed open";
    EXPECT_TRUE(f.menusTakeInput());
    EXPECT_EQ(f.field->getText(), "typed");
}

} // namespace
} // namespace dravel::test
