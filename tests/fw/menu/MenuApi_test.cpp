// The engine system menus over bare layouts: one layout per kind shared in
// turn, the timed open and close transitions before an answer is published,
// the buttons' answers, the removals per update, shutdown (at once without
// menus) and headless runs.
#include "dravel/fw/menu/MenuApi.h"

#include <gtest/gtest.h>

#include <string>

#include "RecordingMenuHost.h"
#include "TempDir.h"
#include "fw/menu/MenuModule.h"
#include "tvn/gui/GuiMenu.h"

namespace dravel::fw::menu {
namespace {

// Steps the system menus by hand over empty layouts and watches their states, answers and host
// calls. A menu waits for its layout, opens, takes a button, closes and then holds its answer
// until the caller closes it. Buttons are simulated by calling the menu's handler directly, and
// time moves 0.1 s per update. The layouts belong to the fixture and are handed over by pointer,
// so the menus must be shut down before the fixture is destroyed.
constexpr float kFrame = 0.1f;

class EngineMenuApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        MenuApi::setHost(&host_);
        MenuApi::initialize();
        MenuApi::onLoadedMenu(&dialog_);
        MenuApi::onLoadedMenu(&select_);
    }
    void TearDown() override
    {
        // A test may leave the host headless. The flag is cleared first so that the shutdown runs
        // as it does for the other tests.
        host_.headless = false;
        while (MenuApi::terminate() == 0) {
        }
        MenuApi::setHost(nullptr);
    }

    static MenuObject::State stateOf(std::int32_t id) { return MenuApi::findMenu(id)->state; }
    // The state is compared between updates, so a state entered and left within a single update
    // would be missed. The limit of 100 steps is 10 s of menu time. The ASSERT leaves this helper
    // but does not stop the calling test.
    static void stepUntil(std::int32_t id, MenuObject::State state)
    {
        for (int i = 0; i < 100 && stateOf(id) != state; ++i) {
            MenuApi::update(kFrame);
        }
        ASSERT_EQ(stateOf(id), state);
    }
    // Goes straight to the menu's handler with a null first argument, so no component of that name
    // has to exist in the bare layout.
    static void click(std::int32_t id, const char* name)
    {
        MenuApi::findMenu(id)->onButtonClicked(nullptr, orlet::OlQID(name), 0, 0);
    }

    test::RecordingMenuHost host_;
    tvn::gui::GuiMenu dialog_{orlet::OlQID("dialog")};
    tvn::gui::GuiMenu select_{orlet::OlQID("select")};
};

TEST_F(EngineMenuApi, SecondDialogWaitsForSlot)
{
    const std::int32_t first = MenuApi::openOk(orlet::OlQID("msg_one"));
    const std::int32_t second = MenuApi::openOkCancel(orlet::OlQID("msg_two"));
    EXPECT_GT(second, first);
    // One update gives the layout to the dialog opened first. The second one stays in WaitLayout,
    // since both want the same layout.
    MenuApi::update(kFrame);
    EXPECT_EQ(MenuApi::findMenu(first)->layout, &dialog_);
    EXPECT_EQ(stateOf(second), MenuObject::State::WaitLayout);
    stepUntil(first, MenuObject::State::Open);
    click(first, "select_0");
    stepUntil(first, MenuObject::State::WaitCaller);
    EXPECT_EQ(stateOf(second), MenuObject::State::WaitLayout) << "the answered dialog still holds the layout";
    MenuApi::closeMenu(first);
    // Two updates after closeMenu the first dialog is gone and its layout has already passed to
    // the second.
    MenuApi::update(kFrame);
    MenuApi::update(kFrame);
    EXPECT_EQ(MenuApi::findMenu(first), nullptr);
    EXPECT_EQ(MenuApi::getResult(first), -1) << "gone";
    EXPECT_EQ(MenuApi::findMenu(second)->layout, &dialog_);
    EXPECT_NE(stateOf(second), MenuObject::State::WaitLayout);
}

TEST_F(EngineMenuApi, ResultOnlyAfterCloseTransition)
{
    const std::int32_t id = MenuApi::openOkCancel(orlet::OlQID("msg_ask"));
    stepUntil(id, MenuObject::State::Opening);
    EXPECT_EQ(host_.locks, 1) << "the lock comes with the set-up";
    EXPECT_TRUE(host_.swallowing);
    stepUntil(id, MenuObject::State::Open);
    EXPECT_FALSE(dialog_.isPaused());
    // Notes the menu's clock as input begins. The click follows one frame, about 0.1 s, later, so
    // the check for more than 0.5 s below can hold just if the close is held back and does not
    // start at the click.
    const float inputAt = MenuApi::findMenu(id)->clock;
    MenuApi::update(kFrame);
    click(id, "select_1");
    for (int i = 0; i < 30 && MenuApi::getResult(id) < 0; ++i) {
        MenuApi::update(kFrame);
    }
    EXPECT_EQ(MenuApi::getResult(id), 1);
    EXPECT_GT(MenuApi::findMenu(id)->clock, inputAt + 0.5f) << "the close waits 0.5 s after input began";
    EXPECT_EQ(host_.unlocks, 1);
    // Reading the result does not use it up: a further update leaves the menu and its answer in
    // place until closeMenu.
    MenuApi::update(kFrame);
    EXPECT_EQ(MenuApi::getResult(id), 1) << "kept until closed";
    MenuApi::closeMenu(id);
    MenuApi::update(kFrame);
    MenuApi::update(kFrame);
    EXPECT_TRUE(MenuApi::isEmpty());
    EXPECT_FALSE(host_.swallowing);
    EXPECT_TRUE(dialog_.isPaused()) << "the layout goes back to its slot";
}

TEST_F(EngineMenuApi, BackKeyOnlyForOkText)
{
    const std::string temporary = "a text\twith a tab";
    // The menus are all opened here, before the first is stepped, so those that share a layout
    // take turns and each must be gone before the next can open. The back key decides 1 in the
    // first case, where the second argument is true, and leaves the others at -1. "select_32" is
    // not accepted as an answer either.
    const struct {
        std::int32_t id;
        const char* button;
        std::int32_t decided;
    } cases[] = {
        {MenuApi::openOkText(std::string(temporary), true), "tvngui_backkey", 1},
        {MenuApi::openOkText(temporary, false), "tvngui_backkey", -1},
        {MenuApi::openOkCancel(orlet::OlQID("msg_ask")), "tvngui_backkey", -1},
        {MenuApi::openOkCancel(orlet::OlQID("msg_ask")), "select_1", 1},
        {MenuApi::openOkCancel(orlet::OlQID("msg_ask")), "select_0", 0},
        {MenuApi::openOk(orlet::OlQID("msg_ok")), "select_32", -1},
    };
    // The temporary string passed to the first openOkText died with the declaration above, so the
    // text read here must be stored in the menu.
    EXPECT_EQ(MenuApi::findMenu(cases[0].id)->messageText, temporary) << "its own copy of the text";
    for (const auto& c : cases) {
        stepUntil(c.id, MenuObject::State::Open);
        click(c.id, c.button);
        EXPECT_EQ(MenuApi::findMenu(c.id)->decided, c.decided) << c.id << " " << c.button;
        MenuApi::closeMenu(c.id);
        for (int i = 0; i < 40 && MenuApi::findMenu(c.id) != nullptr; ++i) {
            MenuApi::update(kFrame);
        }
        EXPECT_EQ(MenuApi::findMenu(c.id), nullptr) << "closed undecided or decided, it goes";
    }
    EXPECT_EQ(host_.locks, host_.unlocks);
}

TEST_F(EngineMenuApi, AccountChoiceAnswersTheProviderCode)
{
    tvn::gui::GuiMenu accounts(orlet::OlQID("exaccount"));
    MenuApi::onLoadedMenu(&accounts);
    // Both numbers have just bit 9 set, that is 512. The answer is the button's number, 9, and not
    // the mask.
    const std::int32_t id = MenuApi::openExAccount(1 << 9, false, std::uint64_t(1) << 9);
    stepUntil(id, MenuObject::State::Open);
    EXPECT_EQ(host_.locks, 1);
    click(id, "select_9");
    stepUntil(id, MenuObject::State::WaitCaller);
    EXPECT_EQ(MenuApi::getResult(id), 9);
    MenuApi::closeMenu(id);
    MenuApi::update(kFrame);
    MenuApi::update(kFrame);
    EXPECT_TRUE(accounts.isPaused());
}

TEST_F(EngineMenuApi, SeventeenthFinishedRemovedLater)
{
    // One scripted 0 is queued for each of the 17 dialogs, so getResult answers right after the
    // opening, without an update or a click.
    MenuApi::scriptAnswers(std::vector<std::int32_t>(17, 0));
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 17; ++i) {
        ids.push_back(MenuApi::openOk(orlet::OlQID("msg_ok")));
        EXPECT_EQ(MenuApi::getResult(ids.back()), 0);
        MenuApi::closeMenu(ids.back());
    }
    // Nothing has gone after this first update. The second removes sixteen menus and leaves the
    // last one opened, and the third removes that one.
    MenuApi::update(kFrame);
    EXPECT_FALSE(MenuApi::isEmpty());
    MenuApi::update(kFrame);
    ASSERT_FALSE(MenuApi::isEmpty()) << "sixteen go in one call";
    EXPECT_NE(MenuApi::findMenu(ids.back()), nullptr);
    MenuApi::update(kFrame);
    EXPECT_TRUE(MenuApi::isEmpty()) << "the seventeenth on the next call";
}

TEST_F(EngineMenuApi, ShutdownAndHeadless)
{
    const std::int32_t shown = MenuApi::openInformation(orlet::OlQID("msg_wait"));
    stepUntil(shown, MenuObject::State::Open);
    // Opened while the information screen is still up, so the shutdown below has to deal with two
    // menus at once.
    const std::int32_t choice = MenuApi::openSelect({orlet::OlQID("a"), orlet::OlQID("b")});
    MenuApi::update(kFrame);
    EXPECT_EQ(MenuApi::findMenu(choice)->cancelValue, 0);
    EXPECT_EQ(MenuApi::getResult(12345), -1);
    // An unknown id is accepted quietly: its result reads -1 and closing it has no visible effect.
    MenuApi::closeMenu(12345);

    int steps = 0;
    // terminate moves the closing on by itself, with no update in between. The limit of 20 steps
    // turns a shutdown that never ends into a failure.
    while (MenuApi::terminate() == 0) {
        ++steps;
        ASSERT_LT(steps, 20);
    }
    EXPECT_TRUE(MenuApi::isEmpty());
    EXPECT_EQ(host_.locks, host_.unlocks);

    // After a completed shutdown the menus are initialized and given their layout again before the
    // next one is opened.
    MenuApi::initialize();
    MenuApi::onLoadedMenu(&dialog_);
    host_.headless = true;
    const std::int32_t id = MenuApi::openOk(orlet::OlQID("msg_ok"));
    EXPECT_GT(id, choice) << "ids are never reused";
    MenuApi::update(kFrame);
    EXPECT_EQ(stateOf(id), MenuObject::State::WaitLayout);
    EXPECT_EQ(MenuApi::getResult(id), 0) << "headless callers go on as if the first button was chosen";
    MenuApi::closeMenu(id);
    MenuApi::update(kFrame);
    MenuApi::update(kFrame);
    EXPECT_TRUE(MenuApi::isEmpty());
}

TEST_F(EngineMenuApi, ShutdownWithNoMenuOpenEndsInItsFirstCall)
{
    // Nothing to close: no frame is spent on the way to the end.
    EXPECT_EQ(MenuApi::terminate(), 1);
    EXPECT_EQ(MenuApi::terminate(), 1) << "back at its start, a second shutdown is as quick";

    // A menu still open keeps it waiting for the menu's close.
    MenuApi::initialize();
    MenuApi::onLoadedMenu(&dialog_);
    const std::int32_t shown = MenuApi::openOk(orlet::OlQID("msg_wait"));
    stepUntil(shown, MenuObject::State::Open);
    EXPECT_EQ(MenuApi::terminate(), 0);
    EXPECT_FALSE(MenuApi::isEmpty());
    // Starts at 1 because the call checked above already counts as one step of the shutdown.
    int calls = 1;
    while (MenuApi::terminate() == 0) {
        ASSERT_LT(++calls, 20);
    }
    EXPECT_TRUE(MenuApi::isEmpty());
    EXPECT_EQ(host_.locks, host_.unlocks);
}

TEST_F(EngineMenuApi, DialogColorFromTheGuiConfiguration)
{
    test::TempDir dir;
    MenuApi::loadDialogColor(dir.write("gui.config", "dravel {\n    dialog_color_r: 0.25\n}\n"));
    // The second load names a file that does not exist. Red must still be 0.25 from the first
    // load, while green and blue, absent from that file, read 1.0.
    MenuApi::loadDialogColor(dir.file("missing.config"));
    const module::DialogColor& color = module::dialogColor();
    EXPECT_TRUE(color.loaded);
    EXPECT_FLOAT_EQ(color.r, 0.25f) << "a missing file changes nothing";
    EXPECT_FLOAT_EQ(color.g, 1.0f) << "missing keys are 1.0";
    EXPECT_FLOAT_EQ(color.b, 1.0f);
}

} // namespace
} // namespace dravel::fw::menu
