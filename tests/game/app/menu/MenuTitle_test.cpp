// The title menu over the "title" fixture: the pattern chooser and what the
// set-up shows of it, the prompt's keys (Escape's exit question and its
// hold-off), the idle movie cycling over the available openings, the result
// bits, the back step from the main menu, the focus sound and the shared work
// pool. Animations are ended by calling the menu's animation callback, as
// the layout's timelines would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../frame/FrameSaveDatabase.h"
#include "CapturingSink.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "InstalledUiconst.h"
#include "MenuWindowsProbe.h"
#include "dravel/fw/input/Input.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuTitle.h"
#include "game/app/menu/MenuWorkPool.h"
#include "game/app/saveload/SaveloadManager.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::titlemenu {
namespace {

namespace menu = mirel::app::menu;
using menu::MenuTitle;
using tvn::gui::GuiNode;

// Moves the title menu from state to state without playing a timeline. The fixture installs the
// game data records, the input singleton and a GUI manager, then hands the menu a layout read from
// a text file. The tests push the menu on with one frame of input, with the report that a named
// animation has ended, or with a direct call to one of its callbacks. Reports and answers show in
// the menu's state after the following frame, so the order is report, frame, check. Flags that the
// opening reads have to be set before the menu is opened.
constexpr float kFrame = 1.0f / 60.0f;
// Engine input codes.
constexpr std::uint8_t kEscape = 9;
// Two keys besides Escape are needed because the hold-off test keeps one down while the other goes
// down and up again.
constexpr std::uint8_t kKeyA = 32;
constexpr std::uint8_t kKeyB = 33;

// GoogleTest builds a new fixture object for each test, so the records and the menu start fresh,
// but the singletons they are installed in outlive the test and have to be put back by TearDown.
class Title : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The records are installed before anything of the menu runs, because the menu's progress
        // flags (gameclear, movieopen, lastepflag) are read through these instances.
        common_.reset();
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(&common_);
        mirel::app::gamedata::zym::GameDataRoot::setInstance(&product_);
        menu::MenuApi::initialize();
        input_ = fw::input::Input::createInstance();
        ASSERT_TRUE(input_->initialize());
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        const Bytes bytes = readBytes(fixturePath("gui/title/title.gut"));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "title", std::string(bytes.begin(), bytes.end()));
        // The menu gets a raw pointer here while the fixture keeps the reference, so layout_ has
        // to stay alive until releaseLayout is called.
        menu_.storeLayout(layout_.get());
    }
    void TearDown() override
    {
        // The order runs from user to owner: the menu ends and lets go of the layout, then the
        // layout reference is dropped, then the manager it was made with.
        menu_.onTerm();
        menu_.releaseLayout();
        layout_ = MenuRef();
        manager_.reset();
        fw::input::Input::destroyInstance();
        menu::MenuApi::initialize();
        // Choosing the last episode writes to this process-wide object, so without the reset the
        // value would reach the next test.
        mirel::app::krkrz::GameStatics::instance().reset();
        mirel::app::gamedata::zym::GameDataRoot::setInstance(nullptr);
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }

    void open()
    {
        // Ending the menu first lets a test open it again after changing the flags, as the set-up
        // test does three times in a row.
        menu_.onTerm();
        menu_.attachLayout(layout_.get());
    }
    void ended(const char* node, const char* label)
    {
        // The callback gets the node and the label of the finished timeline. This only reports the
        // end; the tests call frame() afterwards to let the menu act on it.
        menu_.onEndAnimation(menu_.findChild(node), orlet::OlQID(label));
    }
    // One engine input frame with `code` going down or up (0: no event),
    // then one menu update.
    void frame(std::uint8_t code = 0, bool down = true)
    {
        // The last frame's input is ended before the new key is queued, so the event is still
        // there when the menu updates two steps later.
        input_->endFrame();
        if (code != 0) {
            input_->keyboard().queueKey(code, down);
        }
        input_->update(kFrame);
        menu_.update(kFrame);
    }
    // From the logo's opening to the prompt taking keys.
    void toPrompt()
    {
        // Works only while the normal logo is the one chosen, because it reports the end of
        // title_normal; a test that sets the clear flags has to report another node. The failed
        // assertion at the end leaves this helper but not the calling test.
        open();
        ended("title_normal", "in_start");
        frame();
        ended("menu_0", "in_start");
        frame();
        ASSERT_EQ(menu_.state(), MenuTitle::kPrompt);
    }
    // Expects the name to be in the layout, as the node is used without a null check.
    bool visible(const char* name) { return menu_.findChild(name)->isVisibleIgnoringParent(); }
    bool loadEnabled(const char* pattern)
    {
        // The search starts below the pattern's node because several patterns have a button of
        // this name, and a search from the top could find that of another pattern.
        GuiNode* load = mirel::app::view::layoutnodes::findBelow(*menu_.findChild(pattern), orlet::OlQID("btn_load"));
        return load->asButtonFace()->isButtonEnabled();
    }

    // Members are destroyed in reverse order, so the menu goes first and the two records it reads
    // go last.
    mirel::app::gamedata::cmn::GameDataRoot common_;
    mirel::app::gamedata::zym::GameDataRoot product_;
    mirel::app::frame::MainFrame frame_{1280, 720};
    fw::input::Input* input_ = nullptr;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    CapturingSink sink_;
    MenuTitle menu_;
};

TEST_F(Title, PatternsFollowSavesPrologueAndEnding)
{
    // The ending counts before the other flags: with it, saves give 6 and no saves 7. Without it,
    // a save outside the prologue gives 4, or 5 once the prologue was seen. Failing that, a save
    // with the prologue seen gives 3, the prologue alone 2, and nothing at all 1.
    const struct {
        bool saves, outside, prologue, ending;
        std::int32_t pattern;
        const char* focus;
    } cases[] = {
        {false, false, false, false, 1, "btn_newgame"},   {false, false, true, false, 2, "btn_newgame"},
        {true, false, true, false, 3, "btn_newgame"},     {true, true, false, false, 4, "btn_continue"},
        {true, true, true, false, 5, "btn_continue"},     {true, false, false, true, 6, "btn_lastepisode"},
        {false, false, true, true, 7, "btn_lastepisode"},
    };
    for (const auto& c : cases) {
        const menu::TitlePattern chosen = menu::chooseTitlePattern({c.saves, c.outside, c.prologue, c.ending});
        EXPECT_EQ(chosen.number, c.pattern);
        EXPECT_STREQ(chosen.firstFocus(), c.focus) << c.pattern;
    }
    // The table above expects btn_newgame for the same flags, so firstFocus() and defaultFocus
    // differ here, and code that wants the button to focus has to call firstFocus().
    EXPECT_STREQ(menu::chooseTitlePattern({true, false, true, false}).defaultFocus, "btn_load")
        << "pattern 3's own default, which its marker overrides";

    // Only a dated save whose scenario text does not name the prologue is
    // one outside it; five cleared routes or the last episode reach the
    // ending.
    mirel::app::saveload::GameDataInfo prologue{0, "", "", "", "プロローグ 2", 100};
    // Differs from the undated record below in its last value alone, so the two checks show that 0
    // there keeps a save from counting. The first record has a number after the word, so the text
    // need not equal the word to name the prologue.
    mirel::app::saveload::GameDataInfo chapter{0, "", "", "", "第一章", 100};
    mirel::app::saveload::GameDataInfo undated{0, "", "", "", "第一章", 0};
    EXPECT_FALSE(menu::titleProgressOf({&prologue, &undated}, true, 0, false).saveOutsidePrologue);
    EXPECT_TRUE(menu::titleProgressOf({&prologue, &chapter}, true, 0, false).saveOutsidePrologue);
    // 0x0f has four route bits set and 0x1f five, which puts the limit between them; the last
    // check reaches the ending with no route bit, through the last episode alone.
    EXPECT_FALSE(menu::titleProgressOf({}, false, 0x0f, false).endingReached);
    EXPECT_TRUE(menu::titleProgressOf({}, false, 0x1f, false).endingReached);
    EXPECT_TRUE(menu::titleProgressOf({}, false, 0, true).endingReached);
}

TEST_F(Title, SetupShowsOneLogoAndNoMenu)
{
    // With no save database open, the ending leads to pattern 7 and not 6. The last episode
    // changes the logo but not the pattern, hence two rows with 7.
    const struct {
        std::uint32_t gameclear;
        bool lastep;
        const char* logo;
        std::int32_t pattern;
    } cases[] = {
        {0, false, "title_normal", 1},
        {0x1f, false, "title_clear", 7},
        {0x1f, true, "title_complete", 7},
    };
    for (const auto& c : cases) {
        // Both flags are written before open(), which chooses the logo and the pattern.
        common_.system.gameclear = c.gameclear;
        product_.system.lastepflag = c.lastep;
        open();
        EXPECT_EQ(menu_.pattern(), c.pattern) << c.logo;
        for (const char* logo : {"title_normal", "title_clear", "title_complete"}) {
            EXPECT_EQ(visible(logo), std::string(logo) == c.logo) << logo;
        }
        for (const char* node : {"menu_0", "menu_1", "menu_1_1", "menu_7", "menu_7_1", "menu_movie"}) {
            EXPECT_FALSE(visible(node)) << node;
        }
        // A pattern has two nodes, such as menu_7 and menu_7_1, each with a load button of its
        // own, so both have to be disabled.
        const std::string node = "menu_" + std::to_string(c.pattern);
        EXPECT_FALSE(loadEnabled(node.c_str())) << "no save data";
        EXPECT_FALSE(loadEnabled((node + "_1").c_str()));
        EXPECT_EQ(menu_.findChild("version_txt")->asTextFace()->getText(), "");
        EXPECT_EQ(menu_.state(), MenuTitle::kLogoIn);
        EXPECT_FALSE(menu_.isInputEnabled());
    }
}

TEST_F(Title, EscapeHoldBlocksPromptThreeFrames)
{
    // The hold-off is traced frame by frame. Escape goes down and raises the question, the answer
    // 1 (no) returns to the prompt, and three frames with A down, Escape up and B down bring the
    // count to 0. The next frame is the first that can open the menu.
    toPrompt();
    frame(kEscape);
    EXPECT_EQ(menu_.state(), MenuTitle::kExitQuestion) << "a fresh Escape asks whether to leave";
    const std::vector<menu::MenuObject*> asked = heldWindows();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->messageKey, "string_exit_warn");
    menu::MenuApi::answer(asked[0]->id(), 1);
    frame();
    ASSERT_EQ(menu_.state(), MenuTitle::kPrompt) << "no: back to the prompt";

    // Escape is still held: a key now, and one in each of the next two
    // frames, is no answer to the prompt.
    frame(kKeyA);
    EXPECT_EQ(menu_.state(), MenuTitle::kPrompt);
    frame(kEscape, false);
    EXPECT_EQ(menu_.state(), MenuTitle::kPrompt);
    frame(kKeyB);
    EXPECT_EQ(menu_.state(), MenuTitle::kPrompt);
    EXPECT_EQ(menu_.escapeHoldFrames(), 0);
    // This frame only lets B go, so it is A, down since the first blocked frame, that opens the
    // menu: the prompt takes a key that is held, not just a fresh press.
    frame(kKeyB, false);
    EXPECT_EQ(menu_.state(), MenuTitle::kTitleStart) << "the third frame's key (A still held) opens the menu";
    EXPECT_FALSE(menu_.isInputEnabled());

    // Escape never opens the menu itself, and asks only from the prompt.
    toPrompt();
    // A is still down from the steps before and a held key is enough to open the menu, so its
    // release is queued ahead of Escape.
    input_->keyboard().queueKey(kKeyA, false);
    frame(kEscape);
    frame(kEscape, false);
    EXPECT_EQ(menu_.state(), MenuTitle::kExitQuestion);
    // The answer 0 means yes. It sets a flag and leaves the state alone, so whoever owns the menu
    // has to read exitConfirmed.
    menu::MenuApi::answer(heldWindows().at(0)->id(), 0);
    frame();
    EXPECT_TRUE(menu_.exitConfirmed);
    EXPECT_EQ(menu_.state(), MenuTitle::kExitQuestion) << "yes: the title frame leaves";
}

TEST_F(Title, IdleMoviesCycleAvailable)
{
    const InstalledUiconst uiconst{DRAVEL_UICONST_TITLE_DIR};
    ASSERT_EQ(uiconst.loadResult(), mirel::app::gamedata::ResidentEpk::kLoaded);
    // Bits 1 and 2 are set and bit 0 is clear, so the list is {1, 2}. Movie 1 is op02.ogv and
    // movie 2 is op03.ogv, one more than the bit. The third round expects op02.ogv again, which
    // shows the wrap.
    common_.system.movieopen = 0b110;
    toPrompt();
    EXPECT_FLOAT_EQ(menu_.movieWaitTime(), 3.0f);
    EXPECT_EQ(menu_.availableMovies(), (std::vector<std::int32_t>{1, 2}));
    for (const char* expected : {"op02.ogv", "op03.ogv", "op02.ogv"}) {
        SCOPED_TRACE(expected);
        // 170 frames are 2.83 s, still under the wait of 3 s. Up to 15 more make 3.08 s, which
        // leaves room for rounding in the summed frame times.
        for (int i = 0; i < 170; ++i) {
            frame();
        }
        ASSERT_EQ(menu_.state(), MenuTitle::kPrompt) << "not idle for 3 s yet";
        for (int i = 0; i < 15 && menu_.state() == MenuTitle::kPrompt; ++i) {
            frame();
        }
        ASSERT_EQ(menu_.state(), MenuTitle::kMovieIn);
        EXPECT_TRUE(visible("menu_movie"));
        // The first and third rounds expect the same line, so without clearing, the line of the
        // first would satisfy the third.
        sink_.clear();
        ended("menu_movie", "in_start");
        frame();
        EXPECT_TRUE(sink_.contains(std::string("title idle movie open ") + expected));
        // No player here: the movie is over at once.
        frame();
        ASSERT_EQ(menu_.state(), MenuTitle::kMovieOut);
        EXPECT_FALSE(visible("menu_0"));
        ended("menu_movie", "out_start");
        frame();
        EXPECT_FALSE(visible("menu_movie"));
        ended("menu_0", "in_start");
        frame();
        ASSERT_EQ(menu_.state(), MenuTitle::kPrompt);
    }

    // Without an opening seen, the prompt never goes to a movie.
    common_.system.movieopen = 0;
    toPrompt();
    EXPECT_TRUE(menu_.availableMovies().empty());
    // 400 frames are about 6.7 s, more than twice the wait.
    for (int i = 0; i < 400; ++i) {
        frame();
    }
    EXPECT_EQ(menu_.state(), MenuTitle::kPrompt);
}

TEST_F(Title, ResultBitsAndTheWayBackToThePrompt)
{
    // The way in is prompt, key, end of the logo's title_start, end of the menu's in_start, then
    // two frames until the main menu takes input.
    toPrompt();
    frame(kKeyA);
    ASSERT_EQ(menu_.state(), MenuTitle::kTitleStart);
    ended("title_normal", "title_start");
    frame();
    EXPECT_TRUE(visible("menu_1_1"));
    ended("menu_1_1", "in_start");
    frame();
    frame();
    ASSERT_EQ(menu_.state(), MenuTitle::kMainMenu);
    EXPECT_TRUE(menu_.isInputEnabled());

    const struct {
        const char* action;
        std::uint32_t bit;
    } cases[] = {
        {"to_scenario", MenuTitle::kScenario}, {"to_continue", MenuTitle::kContinue},
        {"to_loadgame", MenuTitle::kLoadGame}, {"to_gallery", MenuTitle::kGallery},
        {"to_config", MenuTitle::kConfig},     {"to_lastep", MenuTitle::kLastEpisode},
        {"sel_exit", MenuTitle::kExit},
    };
    for (const auto& c : cases) {
        // Clicks add their bit to the result and turn input off, so both are set back before the
        // next action; otherwise the bits of earlier rows would still be in the comparison.
        menu_.resultBits = 0;
        menu_.setInputEnabled(true);
        menu_.onButtonClicked(nullptr, orlet::OlQID(c.action));
        EXPECT_EQ(menu_.resultBits, c.bit) << c.action;
        EXPECT_FALSE(menu_.isInputEnabled()) << c.action;
    }
    // Left over from the to_lastep row; the sel_exit click after it did not change them.
    EXPECT_EQ(product_.context.route, MenuTitle::kLastEpisodeRoute);
    EXPECT_EQ(mirel::app::krkrz::GameStatics::instance().subIndex, MenuTitle::kLastEpisodeIndex);
    ended("btn_newgame", "on_start");
    // The decide animation is added to the exit bit that the last row left, which also gives the
    // next step a choice that blocks the back input.
    EXPECT_EQ(menu_.resultBits, MenuTitle::kExit | MenuTitle::kDecideAnimated);

    // Back counts only while nothing but the decide animation was chosen,
    // and only released soon after its press.
    menu_.onInputBegin();
    // The return value tells only that the press was short enough. Whether the menu steps back is
    // settled in its update, which also looks at the result bits.
    EXPECT_TRUE(menu_.onInputEnd(1, menu::MenuBase::kInputBack));
    frame();
    EXPECT_EQ(menu_.state(), MenuTitle::kMainMenu) << "a choice was made";
    menu_.resultBits = MenuTitle::kDecideAnimated;
    menu_.advanceInputTimer(0.5f);
    EXPECT_FALSE(menu_.onInputEnd(1, menu::MenuBase::kInputBack));
    frame();
    EXPECT_EQ(menu_.state(), MenuTitle::kMainMenu) << "a long press is no back";
    // Starts the press time anew; the half second added above would otherwise still count as a
    // long press.
    menu_.onInputBegin();
    EXPECT_TRUE(menu_.onInputEnd(1, menu::MenuBase::kInputBack));
    frame();
    ASSERT_EQ(menu_.state(), MenuTitle::kMenuOut);
    ended("menu_1_1", "out_start");
    frame();
    EXPECT_FALSE(visible("menu_1_1"));
    EXPECT_TRUE(visible("menu_0"));
    ended("menu_0", "in_start");
    frame();
    EXPECT_EQ(menu_.state(), MenuTitle::kPrompt);
}

TEST_F(Title, SavesEnableLoadAndTheMenuFollowsThemBack)
{
    FrameSaveDatabase database;
    database.open();
    ASSERT_TRUE(FrameSaveDatabase::settle());
    fw::db::ThumbnailInfo info;
    // A time other than 0 makes this a dated save, and its text, left at the default, does not
    // name the prologue. So it counts as outside the prologue, which gives pattern 4 while the
    // prologue is unseen.
    info.time = 1;
    FrameSaveDatabase::manager().saveGameDataAsync(0, info, false);
    // The save is written asynchronously, so it has to be settled before open() looks for it.
    ASSERT_TRUE(FrameSaveDatabase::settle());
    open();
    EXPECT_EQ(menu_.pattern(), 4) << "a save before the prologue was seen";
    EXPECT_TRUE(loadEnabled("menu_4"));
    EXPECT_TRUE(loadEnabled("menu_4_1"));

    // The load screen deleted the save: back at the main menu, the pattern
    // is chosen again and its focus node comes in.
    FrameSaveDatabase::manager().removeGameData(0);
    ASSERT_TRUE(FrameSaveDatabase::settle());
    // Entering the main menu chooses the pattern again by itself, without a new open(). With the
    // save gone, 4 falls back to 1.
    menu_.enterMainMenu();
    EXPECT_EQ(menu_.pattern(), 1);
    EXPECT_TRUE(visible("menu_1_1"));
    EXPECT_EQ(menu_.resultBits, 0u);
    // The menu ends while the database is still open; TearDown ends it a second time.
    menu_.onTerm();
    database.close();
}

TEST_F(Title, FocusChangeRemembersTheButton)
{
    open();
    GuiNode* newGame = menu_.findChild("btn_newgame");
    GuiNode* load = menu_.findChild("btn_load");
    // The first call has the same button on both sides and the second comes from no button, so
    // neither is remembered.
    menu_.onFocusChanged(newGame, newGame);
    menu_.onFocusChanged(nullptr, load);
    EXPECT_EQ(menu_.focusedName(), "") << "only a move between two buttons counts";
    menu_.onFocusChanged(newGame, load);
    EXPECT_EQ(menu_.focusedName(), "btn_load");
}

TEST(MenuWorkPool, ANewPoolReplacesTheOld)
{
    menu::MenuWorkPool* first = menu::MenuWorkPool::create();
    for (std::size_t i = 0; i < menu::MenuWorkPool::kListCount; ++i) {
        EXPECT_GE(first->list(i).capacity(), menu::MenuWorkPool::kListCapacity);
    }
    // The entry marks the first pool. The new pool's list 20 being empty shows that the contents
    // were not carried over, and the old pointer is not used after this.
    first->list(20).push_back(first);
    menu::MenuWorkPool* second = menu::MenuWorkPool::create();
    EXPECT_EQ(menu::MenuWorkPool::instance(), second);
    EXPECT_TRUE(second->list(20).empty());
    menu::MenuWorkPool::destroy();
    EXPECT_EQ(menu::MenuWorkPool::instance(), nullptr);
}

} // namespace
} // namespace dravel::test::menus::titlemenu
