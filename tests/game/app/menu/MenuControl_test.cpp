/*
 * Drives a MenuControl through its day timeline without a game loop, on a layout read from a
 * fixture. The fixture fills the flow log and names the running scenario, then calls update until
 * the menu reports itself shown. After that the cases call the handlers directly (cursor moves,
 * item decisions, button actions) and read the outcome from the menu, its timeline and the
 * layout's nodes. The dialogs of MenuApi, the running scenario, the GameDataRoot instance and the
 * KagSound lists are shared by the whole process, so the code resets them around its cases. A case
 * has to call open before any handler, because open builds the day the handlers work on.
 */
#include "game/app/menu/MenuControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../../tvngui/GutTestFiles.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../timeline/TimelineFixture.h"
#include "FakeStorySound.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "RecordingMenuSounds.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/menu/MenuApi.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace {

using namespace dravel::test;
using mirel::app::gamedata::ScenarioFlowFlagLogger;
namespace KagSound = mirel::app::krkrz::KagSound;
using mirel::app::gamedata::cmn::GameDataRoot;
using mirel::app::menu::MenuApi;
using mirel::app::menu::MenuControl;

// Two days of one scene each. They take positions 0 and 1 of the flow, so whatever day is joined
// after them has a todayStart of 2.
const std::vector<std::string> kPrologue = {"プロローグ1日目.ks", "プロローグ2日目.ks"};
// Two scenes of a single day: after the prologue they sit at positions 2 and 3 of the flow, but at
// indices 0 and 1 of the day's list.
const std::vector<std::string> kKestleDayOne = {"ケストルルート一日目-00.ks", "ケストルルート一日目-01.ks"};

// The second Kestle day's 31 scenes, all on one date.
std::vector<std::string> longDay()
{
    std::vector<std::string> names;
    // Scenes run from 00 to 30, so a scene's number is also its index in the day's list; the cases
    // rely on this when they name scene 15 and expect index 15.
    for (int scene = 0; scene < 31; ++scene) {
        // Ten Japanese characters at three UTF-8 bytes, six ASCII characters and the terminator
        // come to 37 bytes. A longer name must still fit, since snprintf cuts it off silently.
        char name[64];
        std::snprintf(name, sizeof name, "ケストルルート二日目-%02d.ks", scene);
        names.emplace_back(name);
    }
    return names;
}

class DayTimeline : public timeline::TimelineTables {
protected:
    void SetUp() override
    {
        TimelineTables::SetUp();
        root_.reset();
        GameDataRoot::setInstance(&root_);
        MenuApi::initialize();
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        const Bytes bytes = readBytes(fixturePath("gui/play/play.gut"));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "play", std::string(bytes.begin(), bytes.end()));
        // The timeline indexes the resident table as the menu is made.
        menu_ = std::make_unique<MenuControl>();
        menu_->storeLayout(layout_.get());
        menu_->onLoaded();
        menu_->attachLayout(layout_.get());
    }
    void TearDown() override
    {
        // Undoes SetUp from the inside out: the menu lets go of the layout before it is destroyed,
        // then the fixture drops its own reference, and the manager the layout was made with goes
        // last.
        menu_->onTerm();
        menu_->releaseLayout();
        menu_.reset();
        layout_ = MenuRef();
        manager_.reset();
        MenuApi::initialize();
        mirel::app::krkrz::Kag::setRunningScenario(nullptr);
        // The instance set in SetUp is the member root_, which dies with the fixture, so it is
        // withdrawn here.
        GameDataRoot::setInstance(nullptr);
        TimelineTables::TearDown();
    }

    // The play so far and the scene being played; the menu builds and shows
    // the day of `current`.
    void open(const std::vector<std::string>& passed, const char* current)
    {
        // Some cases call open several times on the same menu, so the log of the previous pass
        // must not remain in front of the new one.
        root_.context.flowlogger.readscenario.clear();
        for (const std::string& name : passed) {
            root_.context.flowlogger.readscenario.push_back({ScenarioFlowFlagLogger::makeKey(name), {}});
        }
        // The running scenario is set apart from the log and need not be its last entry. That is
        // how a case opens on an early day while later days are already logged.
        mirel::app::krkrz::Kag::setRunningScenario(
            std::make_shared<mirel::app::krkrz::KagScenario>(current, 0, nullptr));
        menu_->requestOpen();
        // The step is checked before each update, so the loop stops as soon as the menu is shown.
        // The limit of four updates turns a menu that never gets there into a failed assertion
        // instead of an endless loop.
        for (int frame = 0; frame < 4 && menu_->step() != MenuControl::kStepShown; ++frame) {
            menu_->update(0.016f);
        }
        ASSERT_EQ(menu_->step(), MenuControl::kStepShown);
    }
    // Keeps the order of the parts, which matters: the position of a scene in the log decides its
    // day's todayStart.
    static std::vector<std::string> join(std::vector<std::vector<std::string>> parts)
    {
        std::vector<std::string> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    tvn::gui::IGuiListComponent* list() { return MenuApi::findListNode(menu_->findChild("menu_root"), "atclist"); }
    tvn::gui::GuiNode* item(std::int32_t index) { return list()->getItem(index)->getNode(); }
    tvn::gui::GuiNode* node(const char* name) { return menu_->findChild(name); }
    std::string text(const char* name) { return node(name)->asTextFace()->getText(); }
    // Collects the positions the menu wants and checks along the way that the load request of
    // every position agrees, in both directions. It runs to kTexInfoMax rather than to the item
    // count, so requests outside the day's items are seen too.
    std::vector<std::int32_t> wanted()
    {
        std::vector<std::int32_t> positions;
        for (std::int32_t position = 0; position < MenuControl::kTexInfoMax; ++position) {
            if (menu_->thumbnailWanted(position)) {
                EXPECT_TRUE(menu_->thumbnail(position)->loadRequested()) << position;
                positions.push_back(position);
            } else {
                EXPECT_FALSE(menu_->thumbnail(position)->loadRequested()) << position;
            }
        }
        return positions;
    }
    // Both ends are included: range(5, 25) holds 21 positions.
    static std::vector<std::int32_t> range(std::int32_t first, std::int32_t last)
    {
        std::vector<std::int32_t> positions;
        for (std::int32_t position = first; position <= last; ++position) {
            positions.push_back(position);
        }
        return positions;
    }
    // Passes no button, because the action id alone picks the direction: sel_bfrday goes a day
    // back and sel_nxtday a day on.
    void page(const char* action) { menu_->onButtonClicked(nullptr, orlet::OlQID(action), 0, 0); }

    // Members are destroyed in reverse order, so the menu goes before the layout, the layout
    // before the manager, and the manager before the files and the node factory. Keep this order
    // when adding one.
    GameDataRoot root_;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    std::unique_ptr<MenuControl> menu_;
};

// The window is the focused index plus and minus ten, cut off at zero: focus 15 gives 5 to 25,
// focus 28 gives 18 to 38, and focus 0 gives 0 to 10.
TEST_F(DayTimeline, ThumbnailWindowTenEachSide)
{
    menusound::ScopedRecordingSounds sounds;
    open(join({kPrologue, longDay()}), "ケストルルート二日目-15.ks");
    ASSERT_EQ(list()->getItemCount(), 31) << "one item a scene of the day";
    EXPECT_EQ(list()->getCursorIndex(), 15) << "the scene being played";
    EXPECT_EQ(wanted(), range(5, 25)) << "21 pictures around it, no more";
    EXPECT_EQ(text("txt_days"), "date_0405");
    EXPECT_EQ(sounds.take(), std::vector<std::string>{}) << "the set-up's focus is quiet";

    // The items: the thumbnail only for a scene key of the story, the
    // status icon for statuses 0 to 22, the current scene's marks.
    const struct {
        std::int32_t index;
        bool thumbnail;
        bool statusIcon;
    } items[] = {{0, true, true}, {3, false, true}, {15, false, true}, {18, true, true}, {30, false, false}};
    for (const auto& c : items) {
        SCOPED_TRACE(c.index);
        const auto shown = [&](const char* name) {
            return MenuApi::findNode(item(c.index), name)->isVisibleIgnoringParent();
        };
        EXPECT_EQ(shown("img_thumb"), c.thumbnail);
        EXPECT_EQ(shown("icon_koryaku"), c.statusIcon);
        EXPECT_EQ(shown("choices"), c.index == 15);
        EXPECT_EQ(shown("focus"), c.index == 15);
        EXPECT_FALSE(shown("select"));
        EXPECT_FALSE(shown("txt_tmp"));
    }
    EXPECT_EQ(menu_->thumbnail(18)->name(), "02day_0route_18") << "the picture asked for";

    // Moving the focus loads the new window, with the focus sound.
    menu_->onCursorMoved(nullptr, 28);
    EXPECT_EQ(wanted(), range(18, 38)) << "positions without an item ask for nothing";
    // The window moved from 5-25 to 18-38, so positions 5 to 17 dropped out; these are the two
    // ends of that run.
    for (const std::int32_t gone : {5, 17}) {
        EXPECT_TRUE(menu_->thumbnail(gone)->releaseRequested()) << gone;
    }
    EXPECT_EQ(sounds.take(), std::vector<std::string>{"create se15_btnon.fcd 1"});
    menu_->onCursorMoved(nullptr, 0);
    EXPECT_EQ(wanted(), range(0, 10)) << "none before the first";
}

// Asks the same question three times on one menu and varies only how it ends, so each pass must
// also bring the menu back to a state that open can start from.
TEST_F(DayTimeline, VanishedConfirmationIsNo)
{
    enum class Answer { Yes, No, Vanished };
    const struct {
        Answer answer;
        std::int32_t step;
    } cases[] = {
        {Answer::Yes, MenuControl::kStepJumpChosen},
        {Answer::No, MenuControl::kStepShown},
        {Answer::Vanished, MenuControl::kStepShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        open(join({kPrologue, kKestleDayOne}), "ケストルルート一日目-01.ks");
        ASSERT_EQ(menu_->focusedIndex(), 1) << "the current scene";
        menu_->onItemDecided(1);
        // pendingDialog is the id of the open question, or -1 when there is none.
        ASSERT_GE(menu_->pendingDialog(), 0);
        EXPECT_EQ(menu_->chosenIndex(), 1);
        EXPECT_TRUE(menu_->busy());

        // Another item focused under the question: the timer, not the texts.
        menu_->onCursorMoved(nullptr, 0);
        EXPECT_FLOAT_EQ(menu_->focusTimer(), MenuControl::kPendingFocusSeconds);
        EXPECT_EQ(menu_->focusedIndex(), 1);
        menu_->update(0.016f);
        ASSERT_GE(menu_->pendingDialog(), 0) << "undecided: it waits";
        EXPECT_EQ(menu_->step(), MenuControl::kStepShown);

        // A voice and an effect of the story still sound.
        const auto voice = std::make_shared<FakeStorySound>();
        const auto effect = std::make_shared<FakeStorySound>();
        KagSound::voiceMap()["v_kes_0001.fcd"].sound = voice;
        KagSound::seList().push_back({{effect}, "se01.fcd"});
        // Answer 0 means yes and 1 means no.
        switch (c.answer) {
        case Answer::Yes:
            MenuApi::answer(menu_->pendingDialog(), 0);
            break;
        case Answer::No:
            MenuApi::answer(menu_->pendingDialog(), 1);
            break;
        case Answer::Vanished:
            // Resetting MenuApi drops the dialog while the menu still holds its id, so the next
            // update finds no dialog to ask.
            MenuApi::initialize();
            break;
        }
        menu_->update(0.016f);
        EXPECT_EQ(menu_->step(), c.step);
        const bool jumped = c.step == MenuControl::kStepJumpChosen;
        EXPECT_EQ(KagSound::voiceMap().empty(), jumped) << "yes stops the story's voices";
        EXPECT_EQ(KagSound::seList().empty(), jumped) << "and its effects";
        // After a no or a vanished question both lists still hold the fakes; emptying them keeps
        // the passes independent.
        KagSound::clearAll();
        EXPECT_EQ(menu_->pendingDialog(), -1);
        EXPECT_FALSE(menu_->busy());
        if (c.step == MenuControl::kStepShown) {
            // Not stuck: a close request is taken.
            menu_->requestClose();
            menu_->update(0.016f);
            EXPECT_EQ(menu_->step(), MenuControl::kStepClosing);
        } else {
            // The index counts from the day's first scene, so 1 is the scene at flow position 3.
            // ksfile carries no extension.
            EXPECT_EQ(menu_->timeline().getTodayData(menu_->chosenIndex(), false)->ksfile, "ケストルルート一日目-01");
            page("sel_bfrday");
            EXPECT_EQ(menu_->timeline().todayStart(), 2) << "no paging once the jump is chosen";
            // Called only after the paging check, since it is the chosen jump that blocks paging.
            menu_->leaveJump();
        }
        // After a no or a vanished question this is the second update since requestClose, the one
        // that finishes the close so that the next pass can open the menu.
        menu_->update(0.016f);
        MenuApi::initialize();
    }
}

// A scroll moves the cursor one item per update, here from 2 over 3 and 4 to 5, and a paging click
// made meanwhile has no effect.
TEST_F(DayTimeline, PagingWaitsForScroll)
{
    menusound::ScopedRecordingSounds sounds;
    open(join({kPrologue, longDay()}), "ケストルルート二日目-02.ks");
    ASSERT_EQ(menu_->timeline().todayStart(), 2);
    sounds.take();

    menu_->scrollTo(5);
    page("sel_bfrday");
    EXPECT_EQ(menu_->timeline().todayStart(), 2) << "paging waits for the scroll";
    for (const std::int32_t expected : {3, 4, 5}) {
        menu_->update(0.016f);
        EXPECT_EQ(list()->getCursorIndex(), expected) << "one item a frame";
    }
    EXPECT_EQ(menu_->scrollTarget(), -1) << "arrived";
    EXPECT_EQ(menu_->focusedIndex(), 5);
    // Discards the sounds of the scroll, so the check after the next click sees that click's sound
    // alone.
    sounds.take();

    // This click moves one day back, to 1. Had the click made during the scroll been kept, the two
    // together would have reached 0.
    page("sel_bfrday");
    EXPECT_EQ(menu_->timeline().todayStart(), 1) << "the prologue's second day";
    EXPECT_EQ(list()->getItemCount(), 1);
    EXPECT_EQ(text("txt_days"), "April 2");
    EXPECT_EQ(sounds.take(), std::vector<std::string>{"create se01_decide.fcd 1"});
    page("sel_bfrday");
    EXPECT_EQ(menu_->timeline().todayStart(), 0);
    EXPECT_FALSE(node("btn_bfrday")->isVisibleIgnoringParent()) << "the first day";
    sounds.take();
    page("sel_bfrday");
    EXPECT_EQ(sounds.take(), std::vector<std::string>{}) << "nothing before the first day";

    page("sel_nxtday");
    page("sel_nxtday");
    EXPECT_EQ(menu_->timeline().todayStart(), 2);
    EXPECT_EQ(list()->getItemCount(), 31);
    // Opening puts the cursor on the scene being played, which is 2 here, but paging back to the
    // same day does not restore it.
    EXPECT_EQ(list()->getCursorIndex(), 0) << "a day paged to starts at its first scene";
}

TEST_F(DayTimeline, DayButtonsFollowTheDays)
{
    const struct {
        const char* name;
        std::vector<std::string> passed;
        const char* current;
        bool before;
        bool next;
        // Kept apart from visibility because the last day of an unfinished route shows its next
        // button disabled. Once an epilogue is logged behind that day the button is enabled, and
        // on the epilogue itself it is hidden.
        bool nextEnabled;
    } cases[] = {
        {"a middle day", join({kPrologue, kKestleDayOne}), "プロローグ2日目.ks", true, true, true},
        {"the first day", join({kPrologue, kKestleDayOne}), "プロローグ1日目.ks", false, true, true},
        {"the last day", join({kPrologue, kKestleDayOne}), "ケストルルート一日目-01.ks", true, true, false},
        {"the last day of an ending", join({kPrologue, kKestleDayOne, {"ケストルエピローグ.ks"}}),
         "ケストルルート一日目-01.ks", true, true, true},
        {"a single undated scene", join({kPrologue, kKestleDayOne, {"ケストルエピローグ.ks"}}), "ケストルエピローグ.ks",
         true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.passed, c.current);
        EXPECT_EQ(node("btn_bfrday")->isVisibleIgnoringParent(), c.before);
        EXPECT_EQ(node("btn_nxtday")->isVisibleIgnoringParent(), c.next);
        EXPECT_EQ(MenuApi::findButtonNode(menu_->findChild("menu_root"), "btn_nxtday")->isButtonEnabled(),
                  c.nextEnabled);
        // Closing takes two updates, the first to closing and the second to idle; the next pass
        // reuses this menu and must start from idle.
        menu_->requestClose();
        menu_->update(0.016f);
        menu_->update(0.016f);
        ASSERT_EQ(menu_->step(), MenuControl::kStepIdle);
    }
}

} // namespace
