// The title frame: the main menu's dispatch and exit codes, the load and
// exit confirmations, the configuration's language change, the gallery's
// pages with the replays from the ending list and the flowchart, the
// rapid-press guard and the achievement roll-up. The frame runs on a game
// main frame without a GUI manager or view service, so layouts open at
// once; dialogs are answered through the system menu registry.
#include <gtest/gtest.h>

#include <cstdint>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MenuWindowsProbe.h"
#include "FrameSaveDatabase.h"
#include "../menu/GalleryRequests.h"
#include "../../../tvngui/GutTestFiles.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "HiScoreModule.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/title/SubFrameTitle.h"
#include "game/app/frame/title/SubFrameTitle_local.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuDialogUtil.h"
#include "game/app/saveload/SaveloadManager.h"
#include "game/app/vfx/VfxManager.h"
#include "hiscore/HiScore.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "../../../../tvngui/src/node/GuiNodeFactory.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetNode.h"

namespace mirel::app::frame::title::title_test {
namespace {

using menu::MenuApi;
using menu::MenuTitle;
using mirel::app::saveload::SaveloadManager;
namespace DravelConfig = dravel::fw::util::DravelConfig;
using Step = SubFrameTitle::Step;

// One frame at 60 per second, the default step of the helpers. Waits are counted in such steps, so
// 30 updates stand for 0.5 s and 60 for 1 s.
constexpr float kFrame = 1.0f / 60.0f;

// The open dialog object with `key`; 0 when none.
std::int32_t dialogWith(const std::string& key)
{
    // The match is on the message key, not on displayed text, and the first held window with that
    // key wins. Callers assert that the result is not 0 before they answer the dialog.
    for (const menu::MenuObject* object : dravel::test::heldWindows()) {
        if (object->messageKey == key) {
            return object->id();
        }
    }
    return 0;
}

// Owns the two data roots, the game main frame, the save database and the title under test, and
// puts the process-wide singletons in a known state around each test. Tests set a menu's result
// fields as a click would, step the title by hand, and read its step, its exit code and the global
// handover data. The title is held by pointer so that a test can replace it and begin a new visit
// while the frame and the globals live on.
class TitleFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both roots are registered by address, so the fixture's members are the data the title
        // reads and writes. Tests can therefore check results such as product_.frameValue18
        // directly on the member.
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        krkrz::GameStatics::instance().reset();
        vfx::VfxManager::create();
        input::GameKeyMap::create(nullptr);
        // Pending achievements, the kept achievement bits and the handover flags are static and
        // outlive a title, so a value left by an earlier test would change what this one sees.
        hiscore::clearPendingAchievements();
        SubFrameTitle::achievementBits() = 0;
        titleframe::handoverFlags() = {};
        // Made last, when the data roots, the fade manager and the key map are already in place.
        title_ = std::make_unique<SubFrameTitle>();
    }
    void TearDown() override
    {
        // The title goes first, while the singletons, the main frame and the GUI manager it ran on
        // still exist.
        title_.reset();
        // The frame holds only a raw pointer to the manager that gui_ owns, so the pointer is
        // cleared before the manager is destroyed. The memory files follow after the manager that
        // was set up over them.
        frame_.guiManager_ = nullptr;
        gui_.reset();
        files_.reset();
        database_.close();
        // Undoes setDebugStart. A debug start page left in the configuration would send the next
        // test's title to that page instead of the main menu.
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
        input::GameKeyMap::destroy();
        vfx::VfxManager::destroy();
        // The dialog registry and the dialog helper are shared by the whole process. Both are
        // renewed here so that a dialog a test left unanswered is not found by dialogWith in the
        // next one.
        MenuApi::initialize();
        menu::MenuDialogUtil::setInstance(std::make_unique<menu::MenuDialogUtil>());
        hiscore::clearPendingAchievements();
        SubFrameTitle::achievementBits() = 0;
        titleframe::handoverFlags() = {};
        krkrz::GameStatics::instance().reset();
        // The registered roots are members of this fixture and die with it, so the global pointers
        // must not outlive this call.
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }

    // Initialises the title, the save manager stepped between calls (the
    // save database answers on its own thread); fails after 5 s.
    void initialize()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // A zero from onInitialize means not finished yet, so it is called again until it answers
        // non-zero. The deadline turns a save database that does not answer into a failure instead
        // of a hang.
        while (std::chrono::steady_clock::now() < deadline) {
            if (title_->onInitialize() != 0) {
                return;
            }
            // The instance may be null, in which case there is nothing to step and only the title
            // is polled.
            if (SaveloadManager* saves = SaveloadManager::instance()) {
                saves->update();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // FAIL returns from this helper only. The calling test goes on, and its next assertion on
        // the title's step is what ends it.
        FAIL() << "initialisation did not finish";
    }
    // Saves into numbered slot 0 and waits until the save manager is idle.
    static bool saveOneGame()
    {
        // A slot without a save time lists as empty.
        dravel::fw::db::ThumbnailInfo info;
        info.time = 1;
        dravel::test::FrameSaveDatabase::manager().saveGameDataAsync(0, info, false);
        return dravel::test::FrameSaveDatabase::settle();
    }
    // Loads a configuration whose one section has the same name as the application section, so the
    // title finds the key there. The old configuration is unloaded first, which lets a loop call
    // this once per page word. It must run before the title initialises.
    static void setDebugStart(const std::string& value)
    {
        DravelConfig::setAppSectionName("zym2");
        DravelConfig::unload();
        ASSERT_TRUE(DravelConfig::load("zym2 {\ndebug_menu_start: " + value + "\n}\n"));
    }
    // Initialised and through the start and the achievement check.
    void toMainMenu()
    {
        // Two updates follow the initialisation, one for the start and one for the achievement
        // check. The assertion ends only this helper, so callers that depend on the main menu
        // check a later step themselves.
        initialize();
        update(2);
        ASSERT_EQ(title_->step(), Step::MAIN_MENU);
    }
    // The last non-zero result of `count` updates (0 when none).
    std::int32_t update(int count = 1, float dt = kFrame)
    {
        // Later zeros do not overwrite a code: results of 0, 1, 0 give 1. The remaining updates
        // still run after a code, unlike in runToExit, which stops at the first one.
        std::int32_t result = 0;
        for (int i = 0; i < count; ++i) {
            if (const std::int32_t code = title_->onUpdate(dt); code != 0) {
                result = code;
            }
        }
        return result;
    }
    // Updates until the title returns a code; 0 after `limit` updates.
    std::int32_t runToExit(int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            // Nothing else in the fixture drives the fade, so it is advanced one frame before each
            // title update. A step that waits for a fade can end here, while plain update() calls
            // leave the fade where it stands.
            vfx::VfxManager::instance()->advanceFade(kFrame);
            if (const std::int32_t code = title_->onUpdate(kFrame); code != 0) {
                return code;
            }
        }
        return 0;
    }
    void openGalleryPage(std::uint32_t bit)
    {
        // Two requests in two updates: the main menu's result bit opens the gallery, then the page
        // bit is handled by the gallery step. The page reached is left for the caller to check,
        // since one bit keeps the gallery itself on show.
        toMainMenu();
        title_->menuTitle().resultBits = MenuTitle::kGallery;
        update();
        ASSERT_EQ(title_->step(), Step::GALLERY_MENU);
        dravel::test::galleryrequests::requestPage(title_->menuGallery(), bit);
        update();
    }
    bool touchEnd(std::int32_t action)
    {
        // One point at a fixed place; only the action varies. The result tells whether the title
        // took the release. Action 8 is the back release used by the closing tests.
        const std::int32_t x = 10;
        const std::int32_t y = 20;
        return title_->onTouchEnd(&x, &y, 1, action);
    }

    // Puts the title over a GUI manager that holds every title layout, the
    // gallery's with a focus marker under its button panel and one elsewhere;
    // transitions run only when the test advances them.
    void overGuiManager()
    {
        // Made once per process (a second call keeps it).
        tvn::gui::GuiNodeFactory::createInstance();
        // The memory files must be in place before the manager exists, because the layouts below
        // are served from them and not from disk.
        files_.emplace();
        gui_ = dravel::test::makeInitializedManager();
        gui_->setRootPath("/gui", "");
        for (const char* name : {"title", "loadgame", "flowchart", "music", "library", "scenario", "commenubg",
                                 "config", "endinglist", "picture", "movie", "talvek", "weapon", "dialog"}) {
            writeLayout(name, dravel::test::kPlainLayer);
        }
        // Both images carry the same focus tag, so the tag alone does not tell them apart. They
        // differ only in their widget: panel_focus lies under menu_root beside the flowchart
        // button, preview_focus under preview.
        writeLayout("gallery",
                    "<Layer><Widgets>"
                    "<WidgetNode><Name>menu_root</Name><Children>"
                    "<ImageNode><Name>panel_focus</Name><Tag>focus</Tag></ImageNode>"
                    "<ButtonComponentNode><Name>btn_flowchart</Name><Children>"
                    "<ImageNode><Name>select</Name><Children/><NoTexture>true</NoTexture></ImageNode>"
                    "</Children><TextName>none</TextName></ButtonComponentNode>"
                    "</Children></WidgetNode>"
                    "<WidgetNode><Name>preview</Name><Children>"
                    "<ImageNode><Name>preview_focus</Name><Tag>focus</Tag></ImageNode>"
                    "</Children></WidgetNode>"
                    "</Widgets></Layer>");
        // From here on the frame opens real layouts with transitions instead of at once. Tests
        // call this helper before they initialise the title, so that its menus are loaded through
        // the manager.
        frame_.guiManager_ = gui_.get();
    }
    void writeLayout(const char* name, const std::string& layer)
    {
        // A layout takes two files, a menu description that names a layer and the layer itself.
        // For "title" these are /gui/frame/title.xml, naming title_h, and /gui/layers/title_h.gut.
        const std::string layerName = std::string(name) + "_h";
        files_->access.files["/gui/frame/" + std::string(name) + ".xml"] =
            "<MenuFile><menu><hLayer><layer>" + layerName + "</layer></hLayer></menu></MenuFile>";
        files_->access.files["/gui/layers/" + layerName + ".gut"] = layer;
    }
    // `count` title updates, each followed by one frame of the transitions.
    void updateWithTransitions(int count)
    {
        // The title runs first, so a transition it starts in an update already gets its first
        // frame in the same round. The fade is not advanced here.
        for (int i = 0; i < count; ++i) {
            update();
            gui_->getTransitionManager()->update(kFrame);
        }
    }
    // Valid only after overGuiManager, as gui_ is null until then.
    bool transitionsBusy() const { return gui_->getTransitionManager()->isBusy(); }
    tvn::gui::GuiNode* galleryNode(const char* name) const
    {
        // Searches below each root of each widget and returns the first node of that name, or
        // null. The gallery menu must already be known to the manager, because the result of
        // findMenu is used without a check.
        for (tvn::gui::GuiWidget* widget : gui_->findMenu(orlet::OlQID("gallery"))->getWidgets()) {
            for (std::int32_t i = 0; i < widget->getRootCount(); ++i) {
                if (tvn::gui::GuiNode* node = widget->getRoot(i)->findInTreeByKey(orlet::OlQID(name))) {
                    return node;
                }
            }
        }
        return nullptr;
    }

    // Declared before the title, so even without TearDown the reverse order of destruction would
    // remove the title before the data and the frame.
    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    MainFrame frame_{1920, 1080};
    // Set by overGuiManager only.
    std::optional<dravel::test::ScopedMemoryFiles> files_;
    // Null in tests that do not call overGuiManager. Being declared after files_, it is also
    // destroyed before them.
    dravel::test::ManagerPtr gui_;
    // Stays closed unless a test opens it. The first-boot tests do so, because their outcome
    // depends on whether saves exist.
    dravel::test::FrameSaveDatabase database_;
    dravel::test::CapturingSink sink_;
    std::unique_ptr<SubFrameTitle> title_;
};

TEST_F(TitleFrame, DispatchOrder)
{
    // Each row holds the result bits of several entries at once, and the step reached shows which
    // entry wins.
    struct Case {
        const char* what;
        std::uint32_t bits;
        bool scenarioOpened;
        std::int32_t step;
        // The code the title ends with; 0 for entries that do not end it.
        std::int32_t code;
    };
    // Each row drops the bit that won the row before: 0xfe less 0x08 (load) is 0xf6, less 0x10
    // (gallery) is 0xe6, less 0x20 (config) is 0xc6, less 0x80 (exit) is 0x46. Two rows share 0x46
    // and differ only in whether the scenario layout has opened, which decides between finishing
    // directly and closing the title first.
    const Case cases[] = {
        {"load first", 0xfe, false, Step::LOAD_MENU, 0},
        {"then gallery", 0xf6, false, Step::GALLERY_MENU, 0},
        {"then config", 0xe6, false, Step::CONFIG_MENU, 0},
        {"then exit", 0xc6, false, Step::EXIT_CONFIRM, 0},
        {"then the opened scenario", 0x46, true, Step::FINISH, 1},
        {"then new game or last episode", 0x46, false, Step::TITLE_CLOSE_WAIT, 1},
        {"continue last", 0x04, false, Step::TITLE_CLOSE_WAIT, 2},
        {"nothing", 0x00, false, Step::MAIN_MENU, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new title for each row, since the step and the open menus of the last one would carry
        // over.
        title_ = std::make_unique<SubFrameTitle>();
        toMainMenu();
        if (c.scenarioOpened) {
            tvn::gui::GuiMenu scenario(orlet::OlQID("scenario"));
            title_->onOpenMenu(&scenario, 0);
        }
        title_->menuTitle().resultBits = c.bits;
        // One update must be enough to dispatch. The codes come later, once the title has closed,
        // and no close event is needed here because its layout was never reported open.
        update();
        EXPECT_EQ(title_->step(), c.step);
        if (c.code != 0) {
            EXPECT_EQ(runToExit(), c.code);
        }
    }
}

TEST_F(TitleFrame, FirstBootWithoutSavesLoadsNothingAndStartsTheStory)
{
    // Opened but left empty: the database answers, and it has no save to offer. The title then
    // loads no menus, goes to its exit step on the first update and returns 1, the code of a new
    // game, on the second.
    database_.open();
    ASSERT_TRUE(frame_.isFirstBoot());
    initialize();
    EXPECT_FALSE(title_->menusLoaded());
    EXPECT_TRUE(title_->loadedMenus().empty());
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(title_->step(), Step::EXIT);
    EXPECT_EQ(update(), 1);
}

TEST_F(TitleFrame, FirstBootWithSavesAsksToContinue)
{
    // The question's second button starts the story (1), the first
    // continues (2).
    for (const std::int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        // Closed and opened again so that the second answer starts from its own database and save,
        // not from what the first round left.
        database_.close();
        database_.open();
        ASSERT_TRUE(saveOneGame());
        SaveloadManager::instance()->deinitGameDataList();
        // The fixture's title was made before the save existed. This one initialises with it, and
        // so loads its menus and has a question to ask.
        title_ = std::make_unique<SubFrameTitle>();
        initialize();
        ASSERT_TRUE(title_->menusLoaded());
        update(2);
        ASSERT_EQ(title_->step(), Step::CONTINUE_CONFIRM_WAIT);
        const std::int32_t dialog = dialogWith("string_pl_cntn_warn");
        ASSERT_NE(dialog, 0);
        MenuApi::answer(dialog, answer);
        // The code may come in either of the two updates, as update() keeps the last non-zero
        // result. Answer 1 gives code 1 and answer 0 gives code 2.
        EXPECT_EQ(update(2), answer == 1 ? 1 : 2);
    }
}

TEST_F(TitleFrame, DebugStartPage)
{
    struct Case {
        const char* value;
        std::int32_t step;
    };
    // The first five words name their pages. The last row is a word the title does not know, which
    // falls back to the gallery.
    const Case cases[] = {
        {"config", Step::CONFIG_MENU},
        {"gallery", Step::GALLERY_MENU},
        {"load", Step::LOAD_MENU},
        {"flowchart", Step::FLOWCHART_PAGE},
        {"endinglist", Step::ENDINGLIST_PAGE},
        {"no_such_page", Step::GALLERY_MENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setDebugStart(c.value);
        title_ = std::make_unique<SubFrameTitle>();
        initialize();
        update(2);
        EXPECT_EQ(title_->step(), c.step);
        // The title's own menu sits in its main state behind the page but takes no input, so a
        // press meant for the page cannot also choose a title entry.
        EXPECT_EQ(title_->menuTitle().state(), MenuTitle::kMainMenu);
        EXPECT_FALSE(title_->menuTitle().isInputEnabled());
    }
    EXPECT_TRUE(sink_.contains("[step_ != DEBUG_GALLERY_JUMP]"));

    // In debug mode, where failed assertions throw, an unknown word still
    // only logs and stays in the gallery.
    const bool debugMode = dravel::fw::isDebugMode();
    dravel::fw::setDebugMode(true);
    setDebugStart("no_such_page");
    title_ = std::make_unique<SubFrameTitle>();
    initialize();
    EXPECT_NO_THROW(update(3));
    // The debug switch belongs to the whole process, so the value found at the start is put back
    // for the tests that follow.
    dravel::fw::setDebugMode(debugMode);
    EXPECT_EQ(title_->step(), Step::GALLERY_MENU);
}

TEST_F(TitleFrame, MainMenuEntriesReturnTheirCodeAfterTheTitleCloses)
{
    struct Case {
        const char* action;
        std::int32_t code;
        std::int32_t playMode;
    };
    for (const Case c :
         {Case{"to_scenario", 1, 0}, Case{"to_continue", 2, 0}, Case{"to_lastep", 1, MenuTitle::kLastEpisodeRoute}}) {
        SCOPED_TRACE(c.action);
        // Reset for each row, so that the play mode checked below was set by this row's entry and
        // not by an earlier one.
        krkrz::GameStatics::instance().reset();
        title_ = std::make_unique<SubFrameTitle>();
        toMainMenu();
        // The GUI manager opened the title's layout.
        tvn::gui::GuiMenu layout(orlet::OlQID("title"));
        // Once the title's layout is reported open, the title waits for the matching onClosedMenu
        // before it returns its code. Without this call it would end by itself, as in
        // DispatchOrder.
        title_->onOpenMenu(&layout, 0);
        ASSERT_TRUE(title_->menuTitle().isOpen());
        title_->menuTitle().onButtonClicked(nullptr, orlet::OlQID(c.action));
        EXPECT_EQ(update(), 0);
        EXPECT_TRUE(title_->menuTitle().isClosing());
        // 120 updates are 2 s. The code is held back for all of them because no close event has
        // arrived; the next line sends it.
        EXPECT_EQ(runToExit(120), 0) << "the close transition still runs";
        title_->onClosedMenu(&layout, 0);
        EXPECT_FALSE(title_->menuTitle().isOpen());
        EXPECT_EQ(runToExit(), c.code);
        EXPECT_EQ(krkrz::GameStatics::instance().entryMode, c.playMode);
    }
    // Only the last row, to_lastep, can have set this, since the statics are reset at the top of
    // each row.
    EXPECT_EQ(krkrz::GameStatics::instance().subIndex, MenuTitle::kLastEpisodeIndex);
}

TEST_F(TitleFrame, LoadConfirmation)
{
    struct Case {
        const char* what;
        std::int32_t slot;
        std::int32_t kind;
        std::int32_t answer;
        bool requested;
    };
    // Answer 0 is yes and 1 is no. Slot -1 is accepted with kind 1, the quick save, but refused
    // with kind 2, which needs a slot number, so the last row ends like a "no" although the answer
    // was yes.
    const Case cases[] = {
        {"yes on a numbered slot", 3, 2, 0, true},
        {"yes on the quick save", -1, 1, 0, true},
        {"no", 3, 2, 1, false},
        {"a numbered kind without a slot", -1, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With -1 in both fields beforehand, a refused load can be told from a granted one: the
        // kind must still be -1 afterwards.
        gamedata::flowdata::continueSlot(common_) = -1;
        gamedata::flowdata::continueKind(common_) = -1;
        title_ = std::make_unique<SubFrameTitle>();
        toMainMenu();
        title_->menuTitle().resultBits = MenuTitle::kLoadGame;
        update();
        ASSERT_EQ(title_->step(), Step::LOAD_MENU);
        // These three fields are what the title reads from the load list, set here in place of a
        // click on a slot.
        title_->menuLoad().pickMade = true;
        title_->menuLoad().chosenSlot = c.slot;
        title_->menuLoad().chosenType = c.kind;
        update(2);
        const std::int32_t dialog = dialogWith("string_load_data_warn");
        ASSERT_NE(dialog, 0);
        EXPECT_TRUE(MenuApi::findObject(dialog)->confirmSound == 13);
        MenuApi::answer(dialog, c.answer);
        if (c.requested) {
            EXPECT_EQ(runToExit(), 1);
            EXPECT_EQ(gamedata::flowdata::continueSlot(common_), c.slot);
            EXPECT_EQ(gamedata::flowdata::continueKind(common_), c.kind);
            EXPECT_TRUE(titleframe::handoverFlags().loadedFromTitle);
        } else {
            // A refusal comes after the 1 s fade of a yes.
            for (int i = 0; i < 90; ++i) {
                // 90 frames are 1.5 s, enough for the 1 s fade to black and the title's refusal
                // after it. The fade has to be advanced by hand because update() does not do it.
                vfx::VfxManager::instance()->advanceFade(kFrame);
                update();
            }
            EXPECT_EQ(title_->step(), Step::LOAD_MENU);
            EXPECT_FALSE(title_->menuLoad().pickMade);
            EXPECT_EQ(gamedata::flowdata::continueKind(common_), -1);
            const vfx::VfxManager::Fade& fade = vfx::VfxManager::instance()->fade();
            // An inverted fade runs from black back to the picture. It must also have finished, or
            // the list would still be partly covered.
            EXPECT_TRUE(fade.inverted) << "the list is not left black";
            EXPECT_TRUE(vfx::VfxManager::instance()->isFadeFinished());
        }
        EXPECT_FALSE(frame_.inputLocked_);
    }
    EXPECT_TRUE(sink_.contains("load failed"));
}

TEST_F(TitleFrame, ExitConfirmation)
{
    // "No" goes first because both rounds share frame_. The quit request and the input lock that a
    // "yes" leaves behind would otherwise still be set when the refusal is checked.
    for (const std::int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer == 0 ? "yes" : "no");
        title_ = std::make_unique<SubFrameTitle>();
        toMainMenu();
        title_->menuTitle().resultBits = MenuTitle::kExit;
        // The sequence is added, starts, then opens its window.
        update(4);
        const std::int32_t dialog = dialogWith("string_exit_warn");
        ASSERT_NE(dialog, 0);
        MenuApi::answer(dialog, answer);
        update();
        EXPECT_EQ(title_->step(), Step::MAIN_MENU);
        EXPECT_EQ(frame_.quitRequested(), answer == 0);
        EXPECT_EQ(frame_.inputLocked_, answer == 0);
        // A refusal clears the entry's bit, while a confirmed exit keeps it. The step is the main
        // menu in both cases, so the step alone does not show the answer.
        EXPECT_EQ(title_->menuTitle().resultBits, answer == 0 ? MenuTitle::kExit : 0u);
    }
}

TEST_F(TitleFrame, LanguageChangeReturnsSeven)
{
    toMainMenu();
    title_->menuTitle().resultBits = MenuTitle::kConfig;
    update();
    ASSERT_EQ(title_->step(), Step::CONFIG_MENU);
    // Set in place of the configuration page's own language choice. The title leaves the page on
    // the next update and locks the input while the system save is held.
    title_->menuConfig().languageApplied = true;
    update();
    EXPECT_EQ(title_->step(), Step::LANGUAGE_SAVE_WAIT);
    EXPECT_TRUE(frame_.inputLocked_);
    // The system save is held 0.6 s before the 0.3 s fade.
    EXPECT_EQ(update(30), 0);
    // 30 updates are 0.5 s, still inside the 0.6 s hold, so neither a code nor an exit request may
    // show yet.
    EXPECT_FALSE(frame_.exitRequested_);
    // Hold and fade take about 0.9 s, or 54 updates, well under the limit of runToExit.
    EXPECT_EQ(runToExit(), 7);
    // The game frame starts a new title in the new language: no quit, and
    // the reader's input back.
    EXPECT_FALSE(frame_.exitRequested_);
    EXPECT_FALSE(frame_.quitRequested());
    EXPECT_FALSE(frame_.inputLocked_);
}

TEST_F(TitleFrame, ConfigurationClosesAfterItsSave)
{
    toMainMenu();
    title_->menuTitle().resultBits = MenuTitle::kConfig;
    update();
    tvn::gui::GuiMenu layout(orlet::OlQID("config"));
    title_->onOpenMenu(&layout, 0);
    // A reset asked for (which counts as a change) holds the close while its
    // question is open.
    title_->menuConfig().onButtonClicked(nullptr, orlet::OlQID("sel_rst_txtspd"), 0, 0);
    // The close is asked for while the reset question is still open, so both are pending at once
    // and the question has to win.
    title_->menuConfig().closeRequest = true;
    update(5);
    EXPECT_EQ(title_->step(), Step::CONFIG_MENU) << "a pending reset holds the close";
    ASSERT_FALSE(menu::MenuApi::objectIds().empty());
    // The newest dialog in the registry is the reset question. Any answer ends the wait; 1 is
    // given here, and the close asked for earlier then goes ahead without a second request.
    menu::MenuApi::answer(menu::MenuApi::objectIds().back(), 1);
    update();
    update();
    EXPECT_EQ(title_->step(), Step::CONFIG_SAVE_WAIT);
    // 50 updates are about 0.83 s, less than the 1 s the message stays. The 20 that follow bring
    // it to about 1.17 s, past the limit.
    update(50);
    EXPECT_EQ(title_->step(), Step::CONFIG_SAVE_WAIT) << "the save message shows at least 1 s";
    update(20);
    EXPECT_EQ(title_->step(), Step::MENU_RETURN_WAIT) << "the configuration is still closing";
    // The layout was reported open above, so the title stays in its return wait until this event
    // arrives.
    title_->onClosedMenu(&layout, 0);
    update();
    EXPECT_EQ(title_->step(), Step::MAIN_MENU);
    EXPECT_FALSE(title_->menuConfig().isOpen());
    EXPECT_TRUE(titleframe::handoverFlags().menuBgmKept) << "the title's music plays on";
}

// Until the system menus plug in, the menus the title opens close on every
// cancel key and on a back release (a press and its release), back to the
// title's main menu.
TEST_F(TitleFrame, StandInMenusCloseOnCancelKeysAndBackRelease)
{
    dravel::fw::input::Input* input = dravel::fw::input::Input::createInstance();
    ASSERT_TRUE(input->initialize());
    // The key codes reach the menus through the key map, which SetUp created. The layouts are
    // registered first, then the menu assignments are chosen.
    input::GameKeyMap::instance()->registerPadLayouts();
    input::GameKeyMap::instance()->setMenuMode();
    const struct {
        const char* name;
        std::uint32_t entry;
        Step step;
    } menus[] = {
        {"configuration", MenuTitle::kConfig, Step::CONFIG_MENU},
        {"load", MenuTitle::kLoadGame, Step::LOAD_MENU},
        {"gallery", MenuTitle::kGallery, Step::GALLERY_MENU},
    };
    // Engine keyboard codes; 0 stands for the back release.
    const struct {
        const char* name;
        std::uint8_t code;
    } closings[] = {{"Escape", 9}, {"X", 55}, {"BackSpace", 1}, {"back release", 0}};
    // One title serves all the combinations, so each round depends on the one before having come
    // back to the main menu.
    toMainMenu();
    for (const auto& menu : menus) {
        for (const auto& closing : closings) {
            SCOPED_TRACE(testing::Message() << menu.name << ", " << closing.name);
            if (menu.step == Step::LOAD_MENU && closing.code == 0) {
                // The real load list takes a back release only on its open
                // layout (SaveLoadList.BackOnlyWithinTheGuard).
                continue;
            }
            title_->menuTitle().resultBits = menu.entry;
            update();
            ASSERT_EQ(title_->step(), menu.step);
            if (closing.code != 0) {
                // A press needs its own input frame: the old frame ends, the key is queued, the
                // input takes it in, and only then does the title update see it. The release goes
                // through the same steps, so that the next round's key counts as a new press.
                input->endFrame();
                input->keyboard().queueKey(closing.code, true);
                input->update(kFrame);
                update();
                input->endFrame();
                input->keyboard().queueKey(closing.code, false);
                input->update(kFrame);
            } else {
                const std::int32_t x = 10;
                const std::int32_t y = 20;
                // The press has to come before the release, because the gallery takes a back
                // release only soon after a press.
                title_->onTouchBegin(&x, &y, 1, 8);
                EXPECT_TRUE(touchEnd(8));
            }
            // Up to 2 s, since the configuration shows its save message for at least 1 s before it
            // returns. The loop stops early for the menus that close faster.
            for (int i = 0; i < 120 && title_->step() != Step::MAIN_MENU; ++i) {
                update();
            }
            EXPECT_EQ(title_->step(), Step::MAIN_MENU) << "back at the title's menu";
        }
    }
    dravel::fw::input::Input::destroyInstance();
}

TEST_F(TitleFrame, RapidPressSixteenthSwallowed)
{
    toMainMenu();
    // Steps of 0.1 s keep the releases in one run, as only a pause of more than 0.3 s ends it.
    // Fifteen are taken; the next is refused and resets the count, so the one after it is taken
    // again.
    for (int press = 1; press <= 15; ++press) {
        EXPECT_TRUE(touchEnd(1)) << press;
        update(1, 0.1f);
    }
    EXPECT_FALSE(touchEnd(1)) << "the sixteenth";
    EXPECT_TRUE(touchEnd(1)) << "the guard starts over";

    // A pause longer than 0.3 s starts a new run.
    title_ = std::make_unique<SubFrameTitle>();
    toMainMenu();
    // The 0.5 s pause after press 10 splits the 25 into runs of 10 and 15. Neither reaches
    // sixteen, so none is refused; counted as a single run, press 16 would be.
    for (int press = 1; press <= 25; ++press) {
        EXPECT_TRUE(touchEnd(1)) << press;
        update(1, press == 10 ? 0.5f : 0.1f);
    }
}

TEST_F(TitleFrame, GalleryBackCountsOnlySoonAfterThePress)
{
    toMainMenu();
    title_->menuTitle().resultBits = MenuTitle::kGallery;
    update();
    ASSERT_EQ(title_->step(), Step::GALLERY_MENU);
    const std::int32_t x = 0;
    const std::int32_t y = 0;
    EXPECT_FALSE(title_->onTouchBegin(&x, &y, 1, 8));
    // 0.2 s between press and release still counts as a back. The second half repeats the pair
    // with 0.4 s, which is too long.
    update(1, 0.2f);
    EXPECT_TRUE(touchEnd(8));
    EXPECT_TRUE(title_->menuGallery().closeRequest);

    // Cleared before another update can act on it, so the gallery stays open and the second half
    // can show that a late release does not raise it again.
    title_->menuGallery().closeRequest = false;
    EXPECT_FALSE(title_->onTouchBegin(&x, &y, 1, 8));
    update(1, 0.4f);
    EXPECT_FALSE(touchEnd(8));
    EXPECT_FALSE(title_->menuGallery().closeRequest);
}

TEST_F(TitleFrame, GalleryPagesOpenByTheirFlag)
{
    struct Case {
        std::uint32_t bits;
        std::int32_t step;
    };
    // Bit 0x1 is the exception among the rows: it opens no page step and leaves the title in the
    // gallery.
    const Case cases[] = {
        {0x1, Step::GALLERY_MENU},    {0x2, Step::PICTURE_PAGE},     {0x8, Step::MUSIC_PAGE},
        {0x10, Step::FLOWCHART_PAGE}, {0x80, Step::ENDINGLIST_PAGE}, {0x100, Step::LIBRARY_PAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        title_ = std::make_unique<SubFrameTitle>();
        openGalleryPage(c.bits);
        EXPECT_EQ(title_->step(), c.step);
    }
    // Another page's bit closes the open one, then opens it.
    dravel::test::galleryrequests::requestPage(title_->menuGallery(), menu::kGalleryRequestMovie);
    // The library page of the last row is still open. The first update only starts its close; the
    // requested movie page follows within the next two.
    update();
    EXPECT_EQ(title_->step(), Step::GALLERY_PAGE_CLOSE_WAIT);
    update(2);
    EXPECT_EQ(title_->step(), Step::MOVIE_PAGE);
}

TEST_F(TitleFrame, EndingListChoicesStartTheirReplays)
{
    namespace requests = dravel::test::galleryrequests;
    struct Case {
        const char* what;
        std::function<void(menu::MenuGalleryEndingList&)> choose;
        std::int32_t mode;
        std::int32_t index;
        // The remembered ending and reward, and the page's return focus.
        std::int32_t ending, reward, returnFocus;
    };
    // The reward and stamp arguments count from 0, so 1 is reward 2 and 7 is stamp 8, and they
    // become the index unchanged. Ending buttons count from 1: button 3 gives index 2 and ending
    // 2. The return focus is 1002 for reward index 1, 7 for stamp index 7 and 103 for button 3,
    // and -1 marks an ending or reward that was not chosen.
    const Case cases[] = {
        {"reward 2", [](auto& page) { requests::chooseReward(page, 1); }, 5, 1, -1, 1, 1002},
        {"stamp 8", [](auto& page) { requests::chooseStamp(page, 7); }, 6, 7, -1, -1, 7},
        {"ending button 3", [](auto& page) { requests::chooseEndingButton(page, 3); }, 4, 2, 2, -1, 103},
    };
    // The choices need something to replay: stamp index 7 is marked as owned, and bit 2 of
    // gameclear marks ending 2 as reached.
    requests::ownStamp(product_, 7);
    common_.system.gameclear = 1u << 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        krkrz::GameStatics::instance().reset();
        // Zeroed for each row, so that the return to the gallery checked below was asked for by
        // this choice.
        titleframe::setReturnBytes(0, 0);
        title_ = std::make_unique<SubFrameTitle>();
        openGalleryPage(menu::kGalleryRequestEndingList);
        ASSERT_EQ(title_->step(), Step::ENDINGLIST_PAGE);
        update();
        EXPECT_EQ(title_->step(), Step::ENDINGLIST_PAGE) << "nothing chosen";
        c.choose(title_->menuEndingList());
        EXPECT_EQ(runToExit(), 1);
        EXPECT_EQ(krkrz::GameStatics::instance().entryMode, c.mode);
        EXPECT_EQ(krkrz::GameStatics::instance().subIndex, c.index);
        EXPECT_EQ(titleframe::returnToGallery(), 1);
        EXPECT_EQ(titleframe::returnToFlowchart(), 0);
        EXPECT_EQ(product_.frameValue18, c.ending);
        EXPECT_EQ(gamedata::flowdata::returnFocus(product_), c.returnFocus);
        EXPECT_EQ(product_.frameValue20, c.reward);
    }
}

TEST_F(TitleFrame, BonusCornerFadesItsPictureInBeforeFinishing)
{
    openGalleryPage(menu::kGalleryRequestEndingList);
    // Reward index 3 does not end the title directly like index 1 above. It passes through a step
    // of its own that fades a picture in, although mode and index are set at once.
    dravel::test::galleryrequests::chooseReward(title_->menuEndingList(), 3);
    update();
    ASSERT_EQ(title_->step(), Step::BRUMMEL_START);
    EXPECT_TRUE(frame_.fadeLocked_);
    EXPECT_EQ(krkrz::GameStatics::instance().entryMode, 5);
    EXPECT_EQ(krkrz::GameStatics::instance().subIndex, 3);
    // 40 updates are about 0.67 s, part of the way through the fade. The wide bounds only require
    // the picture to be neither absent nor complete.
    update(40);
    const float opacity = vfx::VfxManager::instance()->overlay().imageOpacity;
    EXPECT_GT(opacity, 0.3f);
    EXPECT_LT(opacity, 0.9f);
    EXPECT_EQ(runToExit(), 1);
    EXPECT_EQ(titleframe::returnToGallery(), 1);
    EXPECT_EQ(product_.frameValue20, 3);
}

// Labels "achievement_%04d" from `first` to `last`.
std::vector<std::string> achievementRange(int first, int last)
{
    // The number is padded to four digits, so 1 to 3 gives achievement_0001, achievement_0002 and
    // achievement_0003. Both ends are included, and a first above last gives an empty list.
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "achievement_%04d", n);
        names.emplace_back(name);
    }
    return names;
}

TEST_F(TitleFrame, Achievement30OnceAllHeld)
{
    {
        // The inner scope ends this module before the second one is made. What passes from one
        // visit to the next is the static bit set, not the module's cache.
        dravel::test::HiScoreModule module(dravel::test::cacheTextHolding(achievementRange(1, 28)));
        toMainMenu();
        module.drain();
        EXPECT_TRUE(module.listener.unlockRequests.empty());
        // Achievement n sets bit n, so bit 0 stays clear: 1 to 28 give 2^29 - 2, which is
        // 0x1ffffffe. With 29 missing, nothing may be requested yet.
        EXPECT_EQ(SubFrameTitle::achievementBits(), 0x1ffffffeu) << "bits 1 to 28";
    }
    // The next visit finds 29 held; 1 to 28 count from the kept bits.
    dravel::test::HiScoreModule module(dravel::test::cacheTextHolding(achievementRange(29, 29)));
    // A new title is the next visit. Its cache holds only 29, which joins the kept bits and
    // completes the set, so 30 is requested exactly once.
    title_ = std::make_unique<SubFrameTitle>();
    toMainMenu();
    module.drain();
    EXPECT_EQ(module.listener.unlockRequests, std::vector<std::string>{"achievement_0030"});
}

TEST_F(TitleFrame, DownloadDialogs)
{
    loader::DownloadProgress progress;
    // The first argument marks a quiet batch, which opens no dialog and leaves the id at 0.
    title_->onDownloadStart(true, &progress);
    EXPECT_EQ(title_->downloadDialogId(), 0) << "quiet batches show nothing";
    title_->onDownloadStart(false, &progress);
    const std::int32_t progressId = title_->downloadDialogId();
    ASSERT_NE(MenuApi::findObject(progressId), nullptr);
    // The dialog keeps the address of the caller's progress, so it can follow later changes; the
    // progress object must outlive the dialog.
    EXPECT_EQ(MenuApi::findObject(progressId)->download, &progress);

    int retry = 0;
    title_->onDownloadError(false, 42, &retry);
    const menu::MenuObject* dialog = MenuApi::findObject(title_->downloadDialogId());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogType, menu::MenuObject::kDialogRetry);
    EXPECT_EQ(dialog->errorCode, 42);
    // The retry dialog likewise points at the caller's flag, so the answer can be written straight
    // into it.
    EXPECT_EQ(dialog->resultFlag, &retry);
    // The error takes over the dialog id. The progress dialog may be gone already or may only have
    // been told to close, and both are accepted.
    EXPECT_TRUE(MenuApi::findObject(progressId) == nullptr || MenuApi::findObject(progressId)->closeRequested());
    title_->onDownloadFinish(false, &progress);
    EXPECT_EQ(title_->downloadDialogId(), 0);
}

TEST_F(TitleFrame, AnUnlockedAchievementCountsInTheRollUp)
{
    dravel::test::HiScoreModule module(dravel::test::cacheTextHolding(achievementRange(1, 28)));
    // An ending unlocks the last one before the title's visit.
    hiscore::unlockAchievement("achievement_0029");
    // The cache text holds 1 to 28 only. Number 29 was unlocked in this session, and the title has
    // to count it as held to request 30 on the same visit.
    toMainMenu();
    module.drain();
    EXPECT_EQ(module.listener.unlockRequests, (std::vector<std::string>{"achievement_0029", "achievement_0030"}));
    // The unlock must also reach the stored text, where 30 now stands with the value 1.
    EXPECT_NE(module.listener.cacheText().find("\tachievement_0030:1\n"), std::string::npos);
}

TEST_F(TitleFrame, FlowchartOpeningHoldsTheEngineInputUntilOpened)
{
    dravel::test::TempDir dir;
    // The input hold is counted on the engine's root frame, which is separate from the game's
    // frame_. One is made here and installed as the global instance, where its count can be read.
    dravel::test::RootFramePtr engine = dravel::test::makeRootFrame(dir.file("exe"), dir.file("home"));
    dravel::fw::frame::MainFrame* previous = dravel::fw::frame::mainFrameInstance();
    dravel::fw::frame::setMainFrameInstance(engine.get());
    tvn::gui::GuiMenu flowchart(orlet::OlQID("flowchart"));
    title_->onOpenMenu(&flowchart, 0);
    EXPECT_EQ(engine->inputLockCount_, 1);
    // The hold taken at the start of the opening is released by the opened event. The same event
    // is then sent again, and a second release would bring the count to -1.
    title_->onOpenedMenu(&flowchart);
    EXPECT_EQ(engine->inputLockCount_, 0);
    title_->onOpenedMenu(&flowchart);
    EXPECT_EQ(engine->inputLockCount_, 0) << "lowered once";
    // The engine frame dies at the end of the test, so the global pointer goes back to the earlier
    // instance first.
    dravel::fw::frame::setMainFrameInstance(previous);
}

TEST_F(TitleFrame, FlowchartReturnRestoresWithoutTransition)
{
    overGuiManager();
    // The gallery's view, so the page's focus and marker can move.
    frame_.createView("gallery");
    // Asks for the gallery and the flowchart to be restored. It is set before the initialisation,
    // as a replay would leave it for the next title.
    titleframe::setReturnBytes(1, 1);
    initialize();
    ASSERT_NE(gui_->findMenu(orlet::OlQID("flowchart")), nullptr);
    updateWithTransitions(1);
    ASSERT_EQ(title_->step(), Step::FLOWCHART_PAGE);
    EXPECT_TRUE(frame_.inputLocked_);
    updateWithTransitions(1);
    // The restore is spread over updates: the title opens in the second, then background, gallery
    // and flowchart in the third. No transition may be running after either, since the input is
    // still locked and the screen is to appear as it was left.
    EXPECT_TRUE(title_->menuTitle().isOpen());
    EXPECT_FALSE(title_->menuGallery().isOpen()) << "the rest opens on the next update";
    EXPECT_FALSE(transitionsBusy()) << "the title opened without transition";
    updateWithTransitions(1);
    EXPECT_TRUE(title_->menuCommonBg().isOpen());
    EXPECT_TRUE(title_->menuGallery().isOpen());
    EXPECT_TRUE(title_->menuFlowchart().isOpen());
    EXPECT_FALSE(transitionsBusy()) << "background, gallery and page opened without transition";
    // The manager's open event, which this manager does not send, sets the
    // gallery page up over its view.
    title_->menuGallery().attachLayout(gui_->findMenu(orlet::OlQID("gallery")));

    // Two seconds pass before the fade in and the gallery's focus.
    updateWithTransitions(118);
    // Counted from the start this is update 121, and the wait has not run out because it does not
    // begin with the first update. Four more updates carry it past its end, and the lock, the
    // focus and the fade change together.
    EXPECT_TRUE(frame_.inputLocked_);
    EXPECT_EQ(title_->menuGallery().selectNode(), nullptr);
    updateWithTransitions(4);
    EXPECT_FALSE(frame_.inputLocked_);
    ASSERT_NE(title_->menuGallery().selectNode(), nullptr);
    EXPECT_EQ(title_->menuGallery().selectNode()->getName(), orlet::OlQID("btn_flowchart"));
    EXPECT_TRUE(vfx::VfxManager::instance()->fade().inverted);
    EXPECT_FLOAT_EQ(vfx::VfxManager::instance()->fade().duration, titleframe::kFadeInSeconds);
    // The return request is used up by the restore, so the next title would start in the main menu
    // unless a replay sets it again.
    EXPECT_EQ(titleframe::returnToGallery(), 0);
    EXPECT_EQ(titleframe::returnToFlowchart(), 0);

    // A scene decided in the flowchart replays it and comes back here.
    title_->menuFlowchart().sceneChosen = true;
    EXPECT_EQ(runToExit(), 1);
    EXPECT_EQ(titleframe::returnToGallery(), 1);
    EXPECT_EQ(titleframe::returnToFlowchart(), 1);
    EXPECT_FALSE(gui_->findMenu(orlet::OlQID("gallery"))->isInputEnabled());
}

TEST_F(TitleFrame, PageRequestDuringATransitionIsDropped)
{
    overGuiManager();
    openGalleryPage(menu::kGalleryRequestPicture);
    ASSERT_EQ(title_->step(), Step::PICTURE_PAGE);
    ASSERT_TRUE(transitionsBusy()) << "the page opens over 0.5 s";
    // The picture page is still opening. Only the test advances transitions, so the manager is
    // certain to be busy when this request arrives.
    dravel::test::galleryrequests::requestPage(title_->menuGallery(), menu::kGalleryRequestMovie);
    update();
    EXPECT_EQ(title_->step(), Step::PICTURE_PAGE);
    EXPECT_EQ(title_->menuGallery().selectFlags(), 0u) << "dropped, not queued";

    // Only the transitions are stepped here, not the title, so the title gets no chance to act
    // until the page is fully open. 60 frames are twice the 0.5 s needed.
    for (int i = 0; i < 60 && transitionsBusy(); ++i) {
        gui_->getTransitionManager()->update(kFrame);
    }
    ASSERT_FALSE(transitionsBusy());
    update();
    EXPECT_EQ(title_->step(), Step::PICTURE_PAGE) << "nothing was kept for later";
    // The same request as before, now with no transition running, is accepted and starts the close
    // of the picture page.
    dravel::test::galleryrequests::requestPage(title_->menuGallery(), menu::kGalleryRequestMovie);
    update();
    EXPECT_EQ(title_->step(), Step::GALLERY_PAGE_CLOSE_WAIT);
}

TEST_F(TitleFrame, OpeningAPageHidesOnlyTheGalleryPanelsFocus)
{
    overGuiManager();
    toMainMenu();
    title_->menuTitle().resultBits = MenuTitle::kGallery;
    update();
    // The open event is sent by hand, as this manager does not send it. It connects the gallery
    // menu with the layout whose nodes are looked up next.
    title_->onOpenMenu(gui_->findMenu(orlet::OlQID("gallery")), 0);
    tvn::gui::GuiNode* panelFocus = galleryNode("panel_focus");
    tvn::gui::GuiNode* previewFocus = galleryNode("preview_focus");
    ASSERT_NE(panelFocus, nullptr);
    ASSERT_NE(previewFocus, nullptr);
    // Both markers are made visible first, so that the hidden one below was hidden by the opening
    // of the page.
    panelFocus->open();
    previewFocus->open();
    ASSERT_TRUE(panelFocus->isVisibleIgnoringParent());
    dravel::test::galleryrequests::requestPage(title_->menuGallery(), menu::kGalleryRequestMusic);
    update();
    ASSERT_EQ(title_->step(), Step::MUSIC_PAGE);
    // Only the marker under the button panel may go. Hiding by the focus tag across the whole
    // layout would also take the one in the preview.
    EXPECT_FALSE(panelFocus->isVisibleIgnoringParent());
    EXPECT_TRUE(previewFocus->isVisibleIgnoringParent());
}

} // namespace
} // namespace mirel::app::frame::title::title_test
