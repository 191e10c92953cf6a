// The memory and ending scenes' small menus: the staff roll held paused
// until its host resumes it and finished only at its label "end" (over the
// ending case's "endroll0" and a roll without that label), the ending list
// over the "ending" fixture and the memory menu over "memory".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../../tvngui/src/component/ListItemComponentNode.h"
#include "../../../../tvngui/src/node/ImageNode.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "RecordingMenuSounds.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuEndRole.h"
#include "game/app/menu/MenuEndingList.h"
#include "game/app/menu/MenuExtraMemory.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiAttachmentListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/NodeTimeLine.h"

namespace dravel::test::menus::staffroll {
namespace {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;
using tvn::gui::GuiNode;

// Loads menu layouts from fixture files and drives the staff roll, the ending list and the memory
// menu through their callbacks. The shared fixture installs a common data root and an initialised
// manager, and its loader builds a layout from a file's text and keeps it alive for the test. A
// test attaches that layout to its menu, sends time steps, list events or button signals, then
// reads back pictures, requests and recorded sounds. Each menu is terminated before its layout
// goes away.
class MenuLayouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
    }
    // The layout goes before the manager it was made with. The data root is cleared last because
    // the installed pointer refers to a member of this fixture.
    void TearDown() override
    {
        layout_ = MenuRef();
        manager_.reset();
        menu::MenuApi::initialize();
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }
    // Returns a plain pointer that layout_ keeps alive. Another load replaces layout_, so a menu
    // still attached to the earlier layout must release it first.
    tvn::gui::GuiMenu* load(const char* name, const char* fixture)
    {
        const Bytes bytes = readBytes(fixturePath(fixture));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, name, std::string(bytes.begin(), bytes.end()));
        return layout_.get();
    }

    // Members are destroyed in reverse order, so the layout and manager go before the files, node
    // factory and data root declared above them.
    gamedata::cmn::GameDataRoot common_;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
};

class StaffRoll : public MenuLayouts {};

TEST_F(StaffRoll, FinishedOnlyAtEndLabel)
{
    const struct {
        const char* fixture;
        bool finishes;
    } rolls[] = {
        {"game/ending/gui/layers_cm/endroll0.gut", true},
        {"gui/gallery/endroll0_noend.gut", false},
    };
    for (const auto& roll : rolls) {
        SCOPED_TRACE(roll.fixture);
        menu::MenuEndRole0 menu;
        menu.attachLayout(load("endroll0", roll.fixture));
        GuiNode* root = menu.findChild("menu_root");
        tvn::gui::NodeTimeLine* timeline = root->getTimeLine();
        ASSERT_NE(timeline, nullptr);
        // Advances in steps of 0.1 seconds, so run(0.8f) makes about eight small steps and not one
        // jump.
        const auto run = [timeline](float seconds) {
            for (float t = 0.0f; t < seconds; t += 0.1f) {
                timeline->advance(0.1f);
            }
        };
        EXPECT_TRUE(timeline->isPaused()) << "held from the set-up";
        // Two seconds is longer than the 1.3 seconds run after the resume, so a roll that moved
        // while paused would already be finished at the next check.
        run(2.0f);
        EXPECT_FALSE(menu.isRollFinished());

        menu.resumeRoll();
        EXPECT_FALSE(timeline->isPaused());
        if (GuiNode* text = menu.findChild("roll_text")) {
            EXPECT_FALSE(text->getTimeLine()->isPaused()) << "the descendants go with it";
            menu.pauseRoll();
            EXPECT_TRUE(text->getTimeLine()->isPaused());
            // Undoes the pause just tested; without it the runs below would not move the roll.
            menu.resumeRoll();
        }
        run(0.8f);
        EXPECT_FALSE(menu.isRollFinished()) << "not before the label";
        // Brings the running time to about 1.3 seconds. The finishing roll must reach its label
        // between 0.8 and 1.3 seconds, while the other runs just as long and stays unfinished.
        run(0.5f);
        EXPECT_EQ(menu.isRollFinished(), roll.finishes);
        // The menu lets go of its layout before the next pass loads another into layout_.
        menu.onTerm();
        menu.releaseLayout();
    }
}

class EndingListMenu : public MenuLayouts {
protected:
    // The list's item `index`, as its callbacks receive it.
    tvn::gui::ListItemComponentNode* item(menu::MenuEndingList& list, std::int32_t index)
    {
        // The list hands out attachment faces, but the callbacks take the list item node behind
        // one, hence the two conversions. An index without an item gives null.
        GuiNode* carousel = list.findChild("lst_ending");
        tvn::gui::IGuiListItemComponent* face = carousel->asAttachmentListFace()->getItem(index);
        return face != nullptr ? face->getNode()->asListItemComponent() : nullptr;
    }
    // The node must be an image node, as the conversion is used directly.
    static std::string picture(GuiNode* node) { return node->asImageNode()->getAssetLabel().c_str(); }
};

TEST_F(EndingListMenu, ClearedEndingsShowAndReplay)
{
    menusound::ScopedRecordingSounds sounds;
    // Bit n stands for list item n, so 0b00101 clears items 0 and 2. Those two show pictures 01a
    // and 03a, their index plus one, and the other three share 00a.
    common_.system.gameclear = 0b00101;
    menu::MenuEndingList list;
    list.attachLayout(load("ending", "gui/gallery/ending.gut"));
    ASSERT_EQ(list.findChild("lst_ending")->asAttachmentListFace()->getItemCount(), 5);
    std::string pictures;
    for (std::int32_t n = 0; n < 5; ++n) {
        list.onListItemSetup(item(list, n));
        pictures += picture(menu::MenuApi::findNode(item(list, n), "end_image")) + " ";
    }
    EXPECT_EQ(pictures, "30_edlist_01a 30_edlist_00a 30_edlist_03a 30_edlist_00a 30_edlist_00a ");
    // Taking the sounds empties the record, so the next check sees just what the selection plays.
    sounds.take();

    // Item 2 is cleared, so both texts are its own. The scenario title has its own numbering: 02a
    // here, beside ending text 03a.
    list.onListItemSelected(item(list, 2));
    EXPECT_EQ(picture(list.findChild("scenario")), "30_stitle_02a");
    EXPECT_EQ(picture(list.findChild("ending")), "30_txt_03a");
    EXPECT_EQ(sounds.take(), std::vector<std::string>{"create se11_scroll.fcd 1"});
    list.onListItemSelected(item(list, 1));
    EXPECT_EQ(picture(list.findChild("scenario")), "30_stitle_00a");
    EXPECT_EQ(picture(list.findChild("ending")), "30_txt_00a");
    sounds.take();

    // Item 1 has its bit clear, so deciding it leaves the request at -1.
    list.onListItemDecided(item(list, 1));
    EXPECT_EQ(list.endingRequest(), -1) << "locked";
    EXPECT_TRUE(sounds.take().empty()) << "the error sound is one the player skips";
    list.onListItemDecided(item(list, 0));
    EXPECT_EQ(list.endingRequest(), 0);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{"create se14_decide_title.fcd 1"});
    list.onTerm();
}

class ExtraMemory : public MenuLayouts {};

TEST_F(ExtraMemory, SetUpPlaysTheExtraMusicAndSignalsRequest)
{
    menusound::ScopedRecordingSounds sounds;
    menu::MenuExtraMemory memory;
    memory.attachLayout(load("memory", "gui/gallery/memory.gut"));
    EXPECT_EQ(menu::MenuSoundPlayer::instance().menuBgmKind(), menu::MenuSoundPlayer::kMenuBgmExtra);
    // A signal the menu does not act on must raise neither request.
    memory.onButtonSignal(orlet::OlQID("sel_other"));
    EXPECT_FALSE(memory.prologueRequested());
    EXPECT_FALSE(memory.closeRequest);
    // Asking for the prologue does not ask to close; the two flags are separate, and "to_back"
    // raises the second.
    memory.onButtonSignal(orlet::OlQID("jmp_prologue"));
    EXPECT_TRUE(memory.prologueRequested());
    EXPECT_FALSE(memory.closeRequest);
    memory.onButtonSignal(orlet::OlQID("to_back"));
    EXPECT_TRUE(memory.closeRequest);
    memory.onTerm();
}

} // namespace
} // namespace dravel::test::menus::staffroll
