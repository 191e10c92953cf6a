// The in-story main menu over the "storymenu" fixture (its buttons stacked
// and shown by progress and play mode, the back input's guard), the player
// strip's signals, and the menus' background asking for its capture.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuCommonBg.h"
#include "game/app/menu/MenuStoryMain.h"
#include "game/app/menu/MenuStoryPlayer.h"
#include "game/app/vfx/VfxManager.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"

namespace dravel::test::menus::storymenus {
namespace {

namespace menu = mirel::app::menu;
using mirel::app::krkrz::StoryFrameState;
using tvn::gui::GuiNode;

// Checks the in-story main menu, the player strip and the menu background against layouts built
// from fixture text. The main menu reads progress and replay state when its layout is attached, so
// tests set the shared state first and then inspect button rows, choices and input locks. The
// strip passes its signals to whichever scenario is set as running. The background tests ask the
// effects manager whether a menu left a capture waiting. Running scenario, frame state and effects
// manager are shared between tests, so each is cleared after use.
std::string fixtureText(const char* name)
{
    const Bytes bytes = readBytes(fixturePath(std::string("gui/story/") + name));
    return std::string(bytes.begin(), bytes.end());
}

class StoryMain : public ::testing::Test {
protected:
    // Stores the layout and reports it loaded, but leaves attaching to the tests, because the
    // button column is worked out then from state they set first.
    void SetUp() override
    {
        StoryFrameState::instance().reset();
        mirel::app::gamedata::zym::GameDataRoot::setInstance(&product_);
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "storymenu", fixtureText("storymenu.gut"));
        menu_.storeLayout(layout_.get());
        menu_.onLoaded();
    }
    // Runs onTerm even when the test has already called it, so a second call must do no harm. The
    // menu releases its layout before the layout and manager go, and the frame state is reset so
    // replay flags do not reach the next test.
    void TearDown() override
    {
        menu_.onTerm();
        menu_.releaseLayout();
        layout_ = MenuRef();
        manager_.reset();
        mirel::app::gamedata::zym::GameDataRoot::setInstance(nullptr);
        StoryFrameState::instance().reset();
    }

    // The shown buttons from the top, as "name@y".
    std::string column()
    {
        // Names are listed in menu order, and a missing button is passed over like a hidden one.
        // Only the button's own visibility counts, not that of its parents. Heights are cut to
        // whole numbers.
        std::string shown;
        for (const char* name : {"btn_save", "btn_load", "btn_flowchart", "btn_talvek", "btn_weapon", "btn_config",
                                 "btn_keyguide", "btn_to_title"}) {
            GuiNode* button = menu_.findChild(name);
            if (button != nullptr && button->isVisibleIgnoringParent()) {
                shown += std::string(shown.empty() ? "" : " ") + name + "@" +
                         std::to_string(static_cast<int>(button->getPosition()[1]));
            }
        }
        return shown;
    }
    bool usable(const char* name) { return menu_.findChild(name)->asButtonFace()->isButtonEnabled(); }

    mirel::app::gamedata::zym::GameDataRoot product_;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    menu::MenuStoryMain menu_;
};

TEST_F(StoryMain, ReplayHidesSaveLoadFlowchart)
{
    // One position for each of the eight names in column(), running from 100 to 520 in steps of
    // 60.
    ASSERT_EQ(menu_.menuPositions().size(), 8u);
    // Shown buttons fill the positions from the top, so hiding one moves the rest up: without the
    // flowchart, btn_config goes from 280 to 220. In a replay save and load keep their rows but
    // are disabled. The ending list replay also hides companions and weapons, although that case
    // has both unlocked.
    const struct {
        const char* name;
        bool replay, fromFlowchart;
        std::uint64_t weapons;
        bool companionMet;
        const char* column;
        bool saveLoad;
    } cases[] = {
        {"a play with nothing unlocked: companions and weapons hidden, the rest move up", false, false, 0, false,
         "btn_save@100 btn_load@160 btn_flowchart@220 btn_config@280 btn_keyguide@340 btn_to_title@400", true},
        {"a weapon seen and a companion met", false, false, 1ull << 16, true,
         "btn_save@100 btn_load@160 btn_flowchart@220 btn_talvek@280 btn_weapon@340 btn_config@400 "
         "btn_keyguide@460 btn_to_title@520",
         true},
        {"weapon bits above 16 do not count", false, false, 1ull << 17, false,
         "btn_save@100 btn_load@160 btn_flowchart@220 btn_config@280 btn_keyguide@340 btn_to_title@400", true},
        {"a replay from the ending list", true, false, 1, true,
         "btn_save@100 btn_load@160 btn_config@220 btn_keyguide@280 btn_to_title@340", false},
        {"a replay from the flowchart keeps the flowchart", true, true, 0, false,
         "btn_save@100 btn_load@160 btn_flowchart@220 btn_config@280 btn_keyguide@340 btn_to_title@400", false},
    };
    for (const auto& c : cases) {
        StoryFrameState::instance().sceneReplay[0] = c.replay ? 1 : 0;
        StoryFrameState::instance().flowchartReplay = c.fromFlowchart;
        product_.context.weaponlist = c.weapons;
        product_.context.statusChara[3].knowpatron = c.companionMet;
        // Attaching again makes the menu read the state set just above; changing the state alone
        // would not move the buttons.
        menu_.attachLayout(layout_.get());
        EXPECT_EQ(column(), c.column) << c.name;
        EXPECT_EQ(usable("btn_save"), c.saveLoad) << c.name;
        EXPECT_EQ(usable("btn_load"), c.saveLoad) << c.name;
        EXPECT_EQ(menu_.buttonBits, 0u);
        EXPECT_TRUE(menu_.isInputEnabled());
        // Ends this pass before the next case attaches the same layout again.
        menu_.onTerm();
    }
}

TEST_F(StoryMain, ChoicesAndTheGuardedBackInput)
{
    menu_.attachLayout(layout_.get());
    GuiNode* save = menu_.findChild("btn_save");
    menu_.onButtonClicked(save, orlet::OlQID("sel_savegame"));
    // A choice is left in buttonBits for the host to read, and input stays off so that a second
    // button cannot be chosen meanwhile.
    EXPECT_EQ(menu_.buttonBits, menu::MenuStoryMain::kChoiceSave);
    EXPECT_TRUE(menu_.oneShot);
    EXPECT_FALSE(menu_.isInputEnabled()) << "until the chosen screen opens";
    // The picked button shows its "select" node, which is looked up below that button because the
    // name need not be unique in the layout.
    EXPECT_TRUE(mirel::app::view::layoutnodes::findBelow(*save, orlet::OlQID("select"))->isVisibleIgnoringParent());
    // The host's report that the screen is open clears the choice and gives input back.
    menu_.onSubMenuOpened();
    EXPECT_EQ(menu_.buttonBits, 0u);
    EXPECT_TRUE(menu_.isInputEnabled());
    menu_.onButtonClicked(menu_.findChild("btn_to_title"), orlet::OlQID("end_game"));
    EXPECT_EQ(menu_.buttonBits, menu::MenuStoryMain::kChoiceTitle);
    // Going back drops the title choice still waiting, so the host sees a close request alone. The
    // signal needs no button.
    menu_.onButtonClicked(nullptr, orlet::OlQID("to_back"));
    EXPECT_TRUE(menu_.closeRequest);
    EXPECT_EQ(menu_.buttonBits, 0u);
    menu_.closeRequest = false;

    // Back is taken when the count is 1, the kind is back and the guard time is short: 0.1 passes
    // and 0.4 does not. Each later case changes one of these values from the first.
    const struct {
        std::int32_t count, kind;
        float timer;
        bool taken;
    } cases[] = {
        {1, menu::MenuBase::kInputBack, 0.1f, true},
        {1, menu::MenuBase::kInputBack, 0.4f, false},
        {0, menu::MenuBase::kInputBack, 0.1f, false},
        {1, menu::MenuBase::kInputDecide, 0.1f, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, or the close request from the first would still be set when the
        // refused ones are checked.
        menu_.closeRequest = false;
        menu_.guardTime = c.timer;
        EXPECT_EQ(menu_.onBackInput(c.count, c.kind), c.taken) << c.count << " " << c.kind << " " << c.timer;
        EXPECT_EQ(menu_.closeRequest, c.taken);
    }
    menu_.guardTime = 0.0f;
    EXPECT_TRUE(menu_.onBackInput(1, menu::MenuBase::kInputBack)) << "taken again while closing";
}

TEST_F(StoryMain, PlayerStripShowsItsSignalRowAndItsButtonsSignal)
{
    // Declared before the player, so the layout outlives the menu that uses it.
    MenuRef strip = makeMenuWithLayerText(*manager_, files_.access, "play", fixtureText("play.gut"));
    menu::MenuStoryPlayer player;
    player.attachLayout(strip.get());
    ASSERT_NE(player.findChild("menu_signal"), nullptr);
    EXPECT_TRUE(player.findChild("menu_signal")->isVisibleIgnoringParent());

    namespace kag = mirel::app::krkrz;
    const auto scenario = std::make_shared<kag::KagScenario>("play.ks", 0, nullptr);
    // The strip holds no scenario of its own; its signals act on the one set here.
    kag::Kag::setRunningScenario(scenario);
    player.onButtonClicked(nullptr, orlet::OlQID("fast"), 0, 0);
    EXPECT_TRUE(scenario->skipMode()) << "the fast button's signal";
    // Clears the shared running scenario so that later tests start without one.
    kag::Kag::setRunningScenario(nullptr);
    player.onTerm();
    player.releaseLayout();
}

TEST(StoryPlayer, FastAndSkipOnlyWithoutThePlayModeLock)
{
    namespace kag = mirel::app::krkrz;
    // No layout is attached, as signals can be handled without one.
    menu::MenuStoryPlayer player;
    player.onSignal(orlet::OlQID("fast")); // no scenario: nothing to switch
    const auto scenario = std::make_shared<kag::KagScenario>("play.ks", 0, nullptr);
    kag::Kag::setRunningScenario(scenario);
    player.onSignal(orlet::OlQID("fast"));
    EXPECT_TRUE(scenario->skipMode());
    player.onSignal(orlet::OlQID("fast"));
    EXPECT_FALSE(scenario->skipMode()) << "fast toggles";
    // Skip sets a separate flag, skipNext, and is tested with skip mode switched off again.
    player.onSignal(orlet::OlQID("skip"));
    EXPECT_TRUE(scenario->skipNext());

    // Both flags must be false before the lock goes on, otherwise the checks below could not tell
    // a refused signal from an old value. Fast is sent just once, since two toggles would cancel
    // out and hide a lock that failed.
    scenario->setSkipNext(false);
    scenario->setSwitchLock(true);
    player.onSignal(orlet::OlQID("fast"));
    player.onSignal(orlet::OlQID("skip"));
    player.onSignal(orlet::OlQID("other"));
    EXPECT_FALSE(scenario->skipMode());
    EXPECT_FALSE(scenario->skipNext());
    kag::Kag::setRunningScenario(nullptr);
}

class CommonBgMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        vfx_ = mirel::app::vfx::VfxManager::create();
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
    }
    // The layout and manager go first, then the effects manager they were used alongside.
    void TearDown() override
    {
        layout_ = MenuRef();
        manager_.reset();
        mirel::app::vfx::VfxManager::destroy();
    }
    // Whether the menu left a capture callback pending with the effects.
    bool capturePending()
    {
        // Tries to register an empty callback: a refusal means one is already waiting. A
        // successful try leaves this callback behind, so the manager is made anew afterwards. That
        // also discards the menu's own request, so a second call for the same menu would answer
        // false.
        const bool free = vfx_->getCapture([](const std::uint8_t*, int, int) {});
        mirel::app::vfx::VfxManager::destroy();
        vfx_ = mirel::app::vfx::VfxManager::create();
        return !free;
    }
    // Follows the loading order of store, loaded, attach. Opening replaces layout_, so the
    // previous background must have released its layout by then.
    void open(menu::MenuCommonBg& background, const char* name, const std::string& text)
    {
        layout_ = makeMenuWithLayerText(*manager_, files_.access, name, text);
        background.storeLayout(layout_.get());
        background.onLoaded();
        background.attachLayout(layout_.get());
    }

    // Not owned through this pointer; VfxManager::destroy() ends it, and capturePending() points
    // it at the new instance.
    mirel::app::vfx::VfxManager* vfx_ = nullptr;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
};

TEST_F(CommonBgMenu, OnlyTheStoryVariantWithItsPictureAsksForACapture)
{
    {
        menu::MenuCommonBgH story;
        open(story, "f_commenubg", fixtureText("f_commenubg.gut"));
        EXPECT_TRUE(story.hasImageNode());
        // The node is in the fixture but must be hidden once the menu is open.
        EXPECT_FALSE(story.findChild("img_capture_dbg")->isVisibleIgnoringParent());
        EXPECT_TRUE(capturePending());
        // Until the capture comes there is nothing to blur.
        story.updateBlur();
        // The capture can no longer arrive, as capturePending() has replaced the effects manager,
        // so the state has to stay at waiting.
        EXPECT_EQ(story.blurState(), menu::MenuCommonBg::kBlurWaiting);
        story.releaseLayout();
    }
    {
        menu::MenuCommonBg title;
        // Uses the same fixture text as the story case, picture node included, so the different
        // result comes from the menu's class or layout name and not from the layout's content.
        open(title, "commenubg", fixtureText("f_commenubg.gut"));
        EXPECT_FALSE(capturePending()) << "the base layout never captures";
        title.releaseLayout();
    }
    {
        menu::MenuCommonBgH bare;
        // The smallest layout for this menu: a background node and no picture. The class is the
        // one that did ask for a capture above, so the missing node is what stops it.
        open(bare, "bare_commenubg", "<Layer><Widgets><WidgetNode><Name>menu_bg</Name></WidgetNode></Widgets></Layer>");
        EXPECT_FALSE(bare.hasImageNode());
        EXPECT_FALSE(capturePending()) << "no picture node, no capture";
        bare.releaseLayout();
    }
}

} // namespace
} // namespace dravel::test::menus::storymenus
