// The text field: its layout (length, shortcut, title) and what it shows,
// the hit area's looks and log lines, and the text dialog: the menus wait
// while it is open, the listeners hear the outcome, and a confirmed text
// replaces the field's.
#include "../../../tvngui/src/component/InputTextComponentNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../platform/InputDialogTestSupport.h"
#include "CapturingSink.h"
#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/NodeTimeLine.h"
#include "../../../tvngui/src/node/TextNode.h"

namespace dravel::test {
namespace input_text {

using tvn::gui::CollisionNode;
using tvn::gui::GuiNode;
using tvn::gui::InputTextComponentNode;
namespace dlg = input_dialog;

// Flag word bit of a menu's widget while every non-resident menu's input is
// off.
constexpr std::uint32_t kAllMenusInputOff = 256;
// Shortcut bit of "R1".
constexpr std::uint32_t kR1 = 0x200;

class FinishRecorder : public tvn::gui::IGuiInputTextBehavior {
public:
    void onInputTextFinished(tvn::gui::IGuiNode* /*field*/, const std::string& text, bool confirmed) override
    {
        calls.push_back(text + (confirmed ? " (confirmed)" : " (cancelled)"));
    }
    std::vector<std::string> calls;
};

// A manager with the loaded menu "m" and a field made from a fixture and laid
// out once, as a widget would.
struct FieldScene : ComponentScene {
    tvn::gui::GuiMenu* menu = nullptr;
    std::unique_ptr<InputTextComponentNode> field;
    FinishRecorder recorder;

    explicit FieldScene(const char* fixture = "gui/inputtext/field.gut")
    {
        files.access.files["/gui/frame/m.xml"] =
            "<MenuFile><menu><hLayer><layer>m_h</layer></hLayer></menu></MenuFile>";
        files.access.files["/gui/layers/m_h.gut"] = kPlainLayer;
        manager->setRootPath("/gui", "");
        menu = manager->loadMenu("m");
        EXPECT_NE(menu, nullptr);
        field = make("InputTextComponentNode", readFixture(fixture), &GuiNode::asInputTextComponent);
        if (field != nullptr) {
            field->relayoutRecursive();
            field->addBehavior(&recorder);
        }
    }

    std::string shown() const
    {
        const tvn::gui::TextNode* text = field->getTextNode();
        return text != nullptr ? text->getText() : "(no text node)";
    }
    bool menusTakeInput() const { return (menu->getCurrentWidget()->getFlags() & kAllMenusInputOff) == 0; }
    void frame() { field->updateRecursive(1.0f / 60.0f, false); }
    // The label the field plays now; "-" when it plays nothing.
    std::string look() const
    {
        const tvn::gui::NodeTimeLine* timeLine = field->getTimeLine();
        return timeLine != nullptr && timeLine->isPlaying() ? timeLine->getCurrentLabel().c_str() : "-";
    }
};

// The info lines of the field's events, in order.
std::vector<std::string> eventLines(const CapturingSink& log)
{
    std::vector<std::string> lines;
    for (const CapturingSink::Entry& entry : log.entries()) {
        if (entry.level == orlet::OlLogLevel::Info && entry.text.rfind("[tvngui] ", 0) == 0) {
            lines.push_back(entry.text.substr(0, entry.text.find_last_not_of('\n') + 1));
        }
    }
    return lines;
}

TEST(InputText, LayoutSetsLengthShortcutAndTitle)
{
    {
        // One scene at a time: each installs its own files.
        FieldScene plain("gui/inputtext/field_plain.gut");
        ASSERT_NE(plain.field, nullptr);
        ASSERT_NE(plain.field->getCollisionNode(), nullptr);
        EXPECT_EQ(plain.field->getMaxLength(), InputTextComponentNode::kDefaultMaxLength);
        EXPECT_EQ(plain.field->getCollisionNode()->getInputMask(), 0u);
        EXPECT_EQ(plain.field->getTitle(), "input text");
        EXPECT_EQ(plain.field->getTitleBind(), "");
    }
    FieldScene full;
    ASSERT_NE(full.field, nullptr);
    ASSERT_NE(full.field->getCollisionNode(), nullptr);
    ASSERT_NE(full.field->getTextNode(), nullptr);
    EXPECT_EQ(full.field->getMaxLength(), 40); // ten characters of up to four bytes
    EXPECT_EQ(full.field->getCollisionNode()->getInputMask(), kR1);
    EXPECT_EQ(full.field->getTitle(), "名前");
    EXPECT_EQ(full.field->getTitleBind(), "名前");

    // A referring element reads all but the names again: a count of 0 keeps
    // the length, a missing Shortcut clears the copy's, an empty TitleBind
    // keeps the title.
    full.field->reloadLayout(
        full.read("<InputTextComponentNode><Name>field</Name><StringCount>0</StringCount>"
                  "<TitleBind></TitleBind></InputTextComponentNode>"));
    EXPECT_EQ(full.field->getMaxLength(), 40);
    EXPECT_EQ(full.field->getCollisionNode()->getInputMask(), 0u);
    EXPECT_EQ(full.field->getTitle(), "名前");
    EXPECT_NE(full.field->getTextNode(), nullptr);

    // A copy finds its own nodes and keeps the length, options and mask.
    full.field->setMasked(true);
    full.field->setOption2(true);
    full.field->setOption32(true);
    std::unique_ptr<GuiNode> copy(full.field->clone(nullptr));
    InputTextComponentNode* copied = copy->asInputTextComponent();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->getTextNode(), nullptr);
    EXPECT_EQ(copied->getTextNode()->getParent(), copied);
    EXPECT_EQ(copied->getCollisionNode()->getParent(), copied);
    EXPECT_EQ(copied->getMaxLength(), 40);
    EXPECT_EQ(copied->getOptionBits(), 2 | 16 | 32);
}

TEST(InputText, ShowsItsTextMaskedByCharacters)
{
    FieldScene scene;
    ASSERT_NE(scene.field, nullptr);
    const struct {
        const char* text;
        bool masked;
        const char* shown;
    } cases[] = {
        {"name", false, "name"}, {"日本a", false, "日本a"}, {"日本a", true, "***"}, // seven bytes, three characters
        {"", true, ""},          {"\xff", true, ""},                                // not UTF-8: no bytes shown
    };
    for (const auto& c : cases) {
        scene.field->setMasked(c.masked);
        scene.field->setText(c.text);
        EXPECT_EQ(scene.field->getText(), c.text);
        EXPECT_EQ(scene.shown(), c.shown) << c.text;
    }
    scene.field->setMasked(false);
    scene.field->setOption1(true);
    scene.field->setOption4(true);
    scene.field->setOption8(true);
    EXPECT_EQ(scene.field->getOptionBits(), 1 | 4 | 8);
}

// Each event logs and plays its look; a disabled field plays none and logs
// only the click.
TEST(InputText, TouchLooksAndLogLines)
{
    FieldScene scene;
    ASSERT_NE(scene.field, nullptr);
    InputTextComponentNode& field = *scene.field;
    CollisionNode* hit = field.getCollisionNode();
    ASSERT_NE(hit, nullptr);
    // The click comes only once the field is disabled, so it opens no dialog.
    const struct {
        const char* event;
        void (*send)(InputTextComponentNode&, CollisionNode*);
        const char* line; // null: none
        const char* look;
    } events[] = {
        {"down", [](InputTextComponentNode& f, CollisionNode* n) { f.onDown(n, 1, 1); }, "[tvngui] field:onDown",
         "down_start"},
        {"up", [](InputTextComponentNode& f, CollisionNode* n) { f.onUp(n, 1, 1); }, "[tvngui] field:onUp", "off"},
        {"in", [](InputTextComponentNode& f, CollisionNode* n) { f.onIn(n, 1, 1); }, nullptr, "over_start"},
        {"out", [](InputTextComponentNode& f, CollisionNode* n) { f.onOut(n, 1, 1); }, "[tvngui] field:onOut", "off"},
        {"in again", [](InputTextComponentNode& f, CollisionNode* n) { f.onIn(n, 1, 1); }, nullptr, "over_start"},
        {"cancel", [](InputTextComponentNode& f, CollisionNode* n) { f.onCancel(n); }, nullptr, "off"},
    };
    for (const auto& e : events) {
        CapturingSink log;
        e.send(field, hit);
        EXPECT_EQ(eventLines(log), e.line != nullptr ? std::vector<std::string>{e.line} : std::vector<std::string>{})
            << e.event;
        EXPECT_EQ(scene.look(), e.look) << e.event;
    }

    field.setInputEnabled(false);
    EXPECT_FALSE(field.isInputEnabled());
    EXPECT_EQ(scene.look(), "disable");
    EXPECT_TRUE(field.isEnabled()) << "only the field's own switch";
    {
        CapturingSink log;
        for (const auto& e : events) {
            e.send(field, hit);
        }
        field.onClicked(hit, 1, 1);
        EXPECT_EQ(eventLines(log), std::vector<std::string>{"[tvngui] field:onClicked"});
        EXPECT_EQ(scene.look(), "disable");
        EXPECT_FALSE(field.isDialogOpen());
        EXPECT_TRUE(scene.menusTakeInput());
    }

    // The face's setEnabled switches the node too.
    field.setEnabled(false);
    EXPECT_FALSE(field.isEnabled());
    field.setEnabled(true);
    EXPECT_TRUE(field.isEnabled());
    EXPECT_TRUE(field.isInputEnabled());
    EXPECT_EQ(scene.look(), "off");
}

// A dialog that cannot open (the text is not UTF-8) returns at once as
// cancelled: the listeners hear the old text, the menus wait until the frame
// after it closed, and a click meanwhile opens no second dialog.
TEST(InputText, DialogThatFailsReportsCancelled)
{
    FieldScene scene;
    ASSERT_NE(scene.field, nullptr);
    InputTextComponentNode& field = *scene.field;
    const std::string invalid = "old\xff";
    field.setText(invalid);
    field.addBehavior(&scene.recorder); // held once

    CapturingSink log;
    field.getCollisionNode()->click();
    EXPECT_EQ(eventLines(log), (std::vector<std::string>{"[tvngui] field:onDown", "[tvngui] field:onClicked"}));
    EXPECT_EQ(scene.look(), "on_start");
    EXPECT_EQ(scene.recorder.calls, std::vector<std::string>{invalid + " (cancelled)"});
    EXPECT_EQ(field.getText(), invalid);
    EXPECT_TRUE(field.isDialogOpen());
    EXPECT_FALSE(scene.menusTakeInput());

    scene.frame(); // sees it closed
    EXPECT_FALSE(scene.menusTakeInput());
    field.onClicked(field.getCollisionNode(), 1, 1);
    EXPECT_EQ(scene.recorder.calls.size(), 1u) << "no second dialog while one exists";

    scene.frame();
    EXPECT_FALSE(field.isDialogOpen());
    EXPECT_TRUE(scene.menusTakeInput());

    field.removeBehavior(&scene.recorder);
    field.onClicked(field.getCollisionNode(), 1, 1);
    EXPECT_EQ(scene.recorder.calls.size(), 1u);
}

// A dialog ends with its field: deleted, in a closing menu, or in a menu
// that is unloaded, the field gives the other menus their input back. (A
// text that is not UTF-8 keeps the dialog object without a window.)
TEST(InputText, DestroyedWithDialogOpenReturnsInput)
{
    const std::string invalid = "old\xff";
    {
        FieldScene scene;
        ASSERT_NE(scene.field, nullptr);
        scene.field->setText(invalid);
        scene.field->getCollisionNode()->click();
        ASSERT_TRUE(scene.field->isDialogOpen());
        ASSERT_FALSE(scene.menusTakeInput());
        scene.field.reset();
        EXPECT_TRUE(scene.menusTakeInput()) << "deleted";
    }
    {
        FieldScene scene;
        ASSERT_NE(scene.field, nullptr);
        scene.field->setText(invalid);
        scene.field->getCollisionNode()->click();
        ASSERT_FALSE(scene.menusTakeInput());
        scene.field->broadcastCloseStart();
        EXPECT_FALSE(scene.field->isDialogOpen());
        EXPECT_TRUE(scene.menusTakeInput()) << "its menu began to close";
    }
    {
        FieldScene scene;
        std::string fieldXml = readFixture("gui/inputtext/field.gut");
        fieldXml = fieldXml.substr(fieldXml.find("<InputTextComponentNode"));
        scene.files.access.files["/gui/frame/f.xml"] =
            "<MenuFile><menu><hLayer><layer>f_h</layer></hLayer></menu></MenuFile>";
        scene.files.access.files["/gui/layers/f_h.gut"] =
            "<Layer><Widgets><WidgetNode xmlns:xsi=\"x\"><Name>w</Name><Children>" + fieldXml +
            "</Children></WidgetNode></Widgets></Layer>";
        tvn::gui::GuiMenu* other = scene.manager->loadMenu("f");
        ASSERT_NE(other, nullptr);
        std::vector<tvn::gui::IGuiInputTextComponent*> fields;
        other->getCurrentWidget()->collectInputText(fields, orlet::OlQID());
        ASSERT_EQ(fields.size(), 1u);
        auto* field = static_cast<InputTextComponentNode*>(fields[0]);
        field->relayoutRecursive();
        field->setText(invalid);
        field->getCollisionNode()->click();
        ASSERT_TRUE(field->isDialogOpen());
        ASSERT_FALSE(scene.menusTakeInput());
        scene.manager->unloadMenu(orlet::OlQID("f"));
        EXPECT_TRUE(scene.menusTakeInput()) << "its menu was unloaded";
    }
}

// Through the desktop dialog, typed as a person would: a confirmed Japanese
// text shows masked, a cancelled edit keeps it, and the other menus take no
// input while the dialog is open.
TEST(InputText, DialogRoundTrip)
{
    if (!dlg::hasDisplay()) {
        GTEST_SKIP() << "the dialog needs an X display; the test command starts Xvfb";
    }
    ASSERT_TRUE(dlg::hasXdotool()) << "xdotool is missing; run scripts/setup";
    dlg::leaveOutAccessibilityBus();
    dlg::DisplayKeyboardLock lock;
    ASSERT_TRUE(lock.held()) << "the display's keyboard stayed taken by other tests";
    FieldScene scene;
    ASSERT_NE(scene.field, nullptr);
    InputTextComponentNode& field = *scene.field;
    const std::string caption = dlg::uniqueCaption("field");
    field.setTitle(caption);
    field.setMasked(true);
    field.setText("old");
    auto frame = [&scene]() { scene.frame(); };
    auto closed = [&field]() { return !field.isDialogOpen(); };

    field.getCollisionNode()->click();
    ASSERT_EQ(dlg::waitForFocus(caption, frame), "");
    EXPECT_FALSE(scene.menusTakeInput());
    // "日本a": GTK's own input method takes a character by its code point
    // after Ctrl+Shift+U, where xdotool's remapped keys do not arrive.
    ASSERT_TRUE(dlg::pressKey(caption, frame, "ctrl+shift+u 6 5 e 5 space ctrl+shift+u 6 7 2 c space a"));
    ASSERT_TRUE(dlg::pressKey(caption, frame, "Return"));
    ASSERT_TRUE(dlg::pumpUntil(frame, closed)) << "the dialog stayed open";
    EXPECT_TRUE(scene.menusTakeInput());
    EXPECT_EQ(field.getText(), "日本a");
    EXPECT_EQ(scene.shown(), "***");

    field.getCollisionNode()->click();
    ASSERT_EQ(dlg::waitForFocus(caption, frame), "");
    EXPECT_FALSE(scene.menusTakeInput());
    ASSERT_TRUE(dlg::typeText(caption, frame, "x"));
    ASSERT_TRUE(dlg::pressKey(caption, frame, "Escape"));
    ASSERT_TRUE(dlg::pumpUntil(frame, closed)) << "the dialog stayed open";
    EXPECT_TRUE(scene.menusTakeInput());
    EXPECT_EQ(field.getText(), "日本a");
    EXPECT_EQ(scene.shown(), "***");
    EXPECT_EQ(scene.recorder.calls, (std::vector<std::string>{"日本a (confirmed)", "日本a (cancelled)"}));
}

} // namespace input_text
} // namespace dravel::test
