// The engine's system menus set up over the sample game's own system
// layouts (the text sources that make-sample writes into its ".dravel/gui"):
// each dialog style shows its window with the message and title, a select
// shows the widget of its count with its labels, and the subtitle band
// takes every label the cue step plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tvngui/manager/GuiManagerTestSeam.h"
#include "Fixtures.h"
#include "RecordingMenuHost.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/MenuObject.h"
#include "dravel/fw/menu/SystemStrings.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::fw::menu {
namespace {

// Each update advances the menus by 0.1, so the bound of 10 updates in setUp allows 1.0 of menu
// time and the 40 in the subtitle test allow 4.0.
constexpr float kLayoutStep = 0.1f;
// These are the tags whose visibility is compared for each dialog style. A result with a single
// entry therefore also says that the other six are hidden.
const char* const kDialogWindows[] = {"window_0", "window_1", "window_2", "window_3",
                                      "window_4", "window_6", "window_7"};

class SampleSystemLayouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root path comes first because the layout names below are given relative to it.
        manager_->setRootPath(test::fixturePath("../../data/sample/src/dravel_gui"), "");
        MenuApi::setHost(&host_);
        MenuApi::initialize();
        for (const char* name : {"dialog", "select", "subtitle"}) {
            tvn::gui::GuiMenu* layout = manager_->loadMenu(std::string(name) + ".xml");
            // A missing layout ends the set-up here, before a null pointer reaches onLoadedMenu,
            // and the test body is then skipped. TearDown still runs.
            ASSERT_NE(layout, nullptr) << name;
            MenuApi::onLoadedMenu(layout);
        }
    }
    void TearDown() override
    {
        // The menus close while the host is still installed. The host is then taken out because
        // host_ is a member of this fixture and dies with it, while MenuApi is static and outlives
        // it.
        closeAll();
        MenuApi::setHost(nullptr);
    }

    // The layout of menu `id` once its set-up has run.
    static tvn::gui::GuiMenu& setUp(std::int32_t id)
    {
        // Stops at the first update that reaches Opening, relying on the State values being in
        // order of progress. The id must name a live menu, since the result of findMenu is used
        // unchecked.
        for (int i = 0; i < 10 && MenuApi::findMenu(id)->state < MenuObject::State::Opening; ++i) {
            MenuApi::update(kLayoutStep);
        }
        // Fails both when ten updates were too few and when one update went past Opening. The
        // layout is returned either way, so the caller's checks still run.
        EXPECT_EQ(MenuApi::findMenu(id)->state, MenuObject::State::Opening);
        return *MenuApi::findMenu(id)->layout;
    }
    // Shutdown closes every menu and keeps the loaded layouts in their slots.
    static void closeAll()
    {
        // A result of 0 from terminate asks for another call. The bound of ten keeps a menu that
        // will not close from hanging the test, and the check below then reports it.
        for (int i = 0; i < 10 && MenuApi::terminate() == 0; ++i) {
        }
        ASSERT_TRUE(MenuApi::isEmpty());
    }
    static std::string textOf(tvn::gui::GuiMenu& layout, const char* tag)
    {
        // The placeholder tells a layout without such a text node from one whose text is empty. If
        // several nodes carry the tag, the last one visited gives the result.
        std::string text = "(none)";
        layout.forEachText(orlet::OlQID(tag), [&text](tvn::gui::IGuiTextNode* node) { text = node->getText(); });
        return text;
    }
    static std::vector<std::string> shown(tvn::gui::GuiMenu& layout, const std::vector<std::string>& tags)
    {
        // Holds one entry per visible node in the order of `tags`, so a tag carried by two visible
        // nodes appears twice and fails a comparison with a single name.
        std::vector<std::string> visible;
        for (const std::string& tag : tags) {
            layout.forEachNode(orlet::OlQID(tag.c_str()), [&](tvn::gui::IGuiNode* node) {
                if (node->isVisible()) {
                    visible.push_back(tag);
                }
            });
        }
        return visible;
    }

    // Members are built in this order and destroyed in reverse, so the node factory is in place
    // before the manager is made and outlasts it.
    test::ScopedNodeFactory factory_;
    test::ManagerPtr manager_ = test::makeInitializedManager();
    test::RecordingMenuHost host_;
};

TEST_F(SampleSystemLayouts, EachDialogStyleShowsItsWindowMessageAndTitle)
{
    const struct {
        // A plain function pointer is enough because the lambdas capture nothing. Each menu is
        // opened only when its case runs, not when the table is built.
        std::int32_t (*open)();
        const char* window;
        const char* title;
    } cases[] = {
        {[] { return MenuApi::openInformationText("one\ttwo"); }, "window_2", "cap_information"},
        {[] { return MenuApi::openOkCancelText("one\ttwo"); }, "window_0", "cap_check"},
        {[] { return MenuApi::openOkText("one\ttwo", false); }, "window_3", "cap_check"},
        {[] { return MenuApi::openRetryError(-10052, 7); }, "window_4", "cap_check"},
        {[] { return MenuApi::openInputText("one\ttwo", "typed"); }, "window_6", "cap_check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const std::int32_t id = c.open();
        tvn::gui::GuiMenu& layout = setUp(id);
        EXPECT_EQ(shown(layout, {std::begin(kDialogWindows), std::end(kDialogWindows)}),
                  std::vector<std::string>{c.window});
        // The tab in the given text is expected as a line feed. The retry dialog takes no text of
        // its own, so its message is the one errorText builds from the same code and number.
        const std::string message =
            std::string(c.window) == "window_4" ? SystemStrings::errorText(-10052, 7) : std::string("one\ntwo");
        EXPECT_EQ(textOf(layout, "win_comment"), message);
        EXPECT_EQ(textOf(layout, "title_top"), SystemStrings::getSystemString(c.title));
        if (std::string(c.window) == "window_6") {
            // Stays empty when the layout has no input node tagged "input", which then fails the
            // comparison below.
            std::string typed;
            layout.forEachInputText(orlet::OlQID("input"),
                                    [&typed](tvn::gui::IGuiInputTextComponent* input) { typed = input->getText(); });
            EXPECT_EQ(typed, "typed");
        }
        // All the cases share the one dialog layout, so each menu is closed before the next style
        // opens in it.
        closeAll();
    }
}

TEST_F(SampleSystemLayouts, SelectShowsTheWidgetOfItsCountWithItsLabels)
{
    // Three labels call for the widget select_1, which is the only one of the six expected to be
    // visible.
    const std::int32_t id = MenuApi::openSelect({orlet::OlQID("first"), orlet::OlQID("second"), orlet::OlQID("third")});
    tvn::gui::GuiMenu& layout = setUp(id);
    EXPECT_EQ(shown(layout, {"select_0", "select_1", "select_2", "select_3", "select_4", "select_5"}),
              std::vector<std::string>{"select_1"});
    std::vector<std::string> labels;
    layout.forEachButton(orlet::OlQID("00_select_03"), [&labels](tvn::gui::IGuiButtonComponent* button) {
        auto* node = dynamic_cast<tvn::gui::IGuiNode*>(button);
        // Buttons of the widgets that are not shown must not add their labels, so the button's
        // visibility is judged together with that of the nodes above it.
        if (node != nullptr && node->isVisibleUpwards()) {
            node->forEachByTag(orlet::OlQID(),
                               std::function<void(tvn::gui::IGuiTextNode*)>(
                                   [&labels](tvn::gui::IGuiTextNode* text) { labels.push_back(text->getText()); }));
        }
    });
    EXPECT_EQ(labels, std::vector<std::string>{"third"}) << "the shown widget's third button";
}

TEST_F(SampleSystemLayouts, SubtitleBandTakesEveryLabelAndShowsAgainForTheNextMovie)
{
    MenuObject* menu = MenuApi::createMenuObject(MenuObject::kSubtitle);
    // The empty second cue ends the first one, so "hello" stands from 1.0 until 3.0.
    menu->cues = {{"hello", 1.0f}, {"", 3.0f}};
    MenuApi::openMenu(menu);
    tvn::gui::GuiMenu& layout = setUp(menu->id);
    std::vector<std::string> labels = {"off", "on"};
    // Five fade labels each way, numbered 0 to 4, plus "off" and "on" make twelve labels to try on
    // the band.
    for (int n = 0; n < 5; ++n) {
        labels.push_back("com_in_" + std::to_string(n));
        labels.push_back("com_out_" + std::to_string(n));
    }
    int bands = 0;
    layout.forEachNode(orlet::OlQID("subtitle_base"), [&](tvn::gui::IGuiNode* band) {
        ++bands;
        for (const std::string& label : labels) {
            EXPECT_TRUE(band->playAnimation(orlet::OlQID(label.c_str()))) << label;
        }
    });
    // Without this count a layout that has no such node would pass, because the checks inside the
    // visit would not run at all.
    EXPECT_EQ(bands, 1);
    // 2.0 lies after the fade that starts at 1.0 and before the next cue at 3.0, so the text is at
    // rest.
    MenuApi::updateSubtitle(menu->id, 2.0f);
    EXPECT_EQ(textOf(layout, "text"), "hello");

    // The movie stops: the band hides and its menu closes; the next movie's
    // menu, in the same layout, shows the band again.
    const std::int32_t first = menu->id;
    MenuApi::clearSubtitle(first);
    // The band has to be hidden by clearSubtitle itself, as no update has run since.
    EXPECT_EQ(shown(layout, {"subtitle"}), std::vector<std::string>{});
    // The menu is looked up by its copied id, because `menu` must not be used once the menu has
    // closed and gone.
    for (int i = 0; i < 40 && MenuApi::findMenu(first) != nullptr; ++i) {
        MenuApi::update(kLayoutStep);
    }
    ASSERT_EQ(MenuApi::findMenu(first), nullptr);
    MenuObject* next = MenuApi::createMenuObject(MenuObject::kSubtitle);
    next->cues = {{"again", 0.0f}};
    MenuApi::openMenu(next);
    EXPECT_EQ(shown(setUp(next->id), {"subtitle"}), std::vector<std::string>{"subtitle"});
}

} // namespace
} // namespace dravel::fw::menu
