// The gallery's ending page over the "endinglist" fixture and the memory
// scene's stamp board over "brummel": what the progress opens (endings by
// route, stamps by bit, every ten stamps a picture and a reward), the
// requests and the return focus a decision leaves, its sounds, and the
// focus restore after a replay. Sounds go to a recording library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../../../../tvngui/src/node/ImageNode.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "GalleryRequests.h"
#include "RecordingMenuSounds.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuBrummelStamp.h"
#include "game/app/menu/MenuGalleryEndingList.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::endinggallery {
namespace {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;
namespace flowdata = mirel::app::gamedata::flowdata;
namespace requests = dravel::test::galleryrequests;
namespace DravelConfig = dravel::fw::util::DravelConfig;
using tvn::gui::GuiNode;

constexpr const char* kDecide = "create se01_decide.fcd 1";
constexpr const char* kFinalReward = "create se06_brummel.fcd 1";

std::uint64_t firstStamps(std::int32_t count)
{
    // Shifting a 64-bit value by 64 is undefined, so a full set is handled apart. For 10 the
    // result is 0x3FF, bits 0 to 9.
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

std::string picture(GuiNode* node)
{
    // A missing node or one without an image gives an empty label, so the comparison fails with a
    // message instead of a crash.
    return node != nullptr && node->asImageNode() != nullptr ? node->asImageNode()->getAssetLabel().c_str() : "";
}

// A layout of the fixture folder over one manager, with both game-data
// roots and the "zym2" section for the debug switches.
class GalleryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        common_.reset();
        // The roots are members of the fixture and are registered by address, so TearDown has to
        // clear both instances before the members are destroyed.
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        menu::MenuApi::initialize();
        DravelConfig::setAppSectionName("zym2");
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the layout goes before the manager it was made
        // with, and the data roots go last.
        layout_ = MenuRef();
        manager_.reset();
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
        menu::MenuApi::initialize();
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }
    tvn::gui::GuiMenu* load(const char* name)
    {
        // The layout text is read from disk but handed to the manager through the in-memory files.
        // layout_ owns the menu; the returned pointer is good only until the next load or
        // TearDown.
        const Bytes bytes = readBytes(fixturePath(std::string("gui/gallery/") + name + ".gut"));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, name, std::string(bytes.begin(), bytes.end()));
        return layout_.get();
    }
    static void configure(const std::string& keys)
    {
        // Dropping the old configuration first keeps a switch from an earlier call from staying
        // on. The section written here must have the name set in SetUp.
        DravelConfig::unload();
        ASSERT_TRUE(DravelConfig::load("zym2 {\n" + keys + "}\n"));
    }
    // Looks at the node's own flag, so a child of a hidden parent can still count as shown. A
    // missing node counts as not shown.
    static bool shown(GuiNode* node) { return node != nullptr && node->isVisibleIgnoringParent(); }
    static GuiNode* below(GuiNode* parent, const char* name)
    {
        // A null parent gives null, so lookups can be nested without a check at each step.
        return parent != nullptr ? mirel::app::view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
    }
    static GuiNode* item(tvn::gui::IGuiListComponent* list, std::int32_t index)
    {
        tvn::gui::IGuiListItemComponent* face = list != nullptr ? list->getItem(index) : nullptr;
        return face != nullptr ? face->getNode() : nullptr;
    }
    static std::string text(GuiNode* node)
    {
        return node != nullptr && node->asTextFace() != nullptr ? node->asTextFace()->getText() : "";
    }

    // Members are destroyed from the bottom up, so the layout and the manager go before the files,
    // the node factory and the game data.
    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
};

// Keeps one page on one "endinglist" layout. SetUp only stores the layout and reports it loaded; a
// test first sets the progress bits and then calls open(), which makes the page read them.
class EndingGallery : public GalleryFixture {
protected:
    void SetUp() override
    {
        GalleryFixture::SetUp();
        page_.storeLayout(load("endinglist"));
        page_.onLoaded();
    }
    void TearDown() override
    {
        // The page lets go of the layout before the base class destroys it.
        page_.onTerm();
        page_.releaseLayout();
        GalleryFixture::TearDown();
    }
    void open()
    {
        // Ending the previous session first allows open() to be called repeatedly in one test. A
        // change to the saves or the switches shows only after the next open().
        page_.onTerm();
        page_.attachLayout(layout_.get());
    }
    GuiNode* node(const char* name) const { return page_.findChild(name); }
    tvn::gui::IGuiListComponent* stamps() const { return menu::MenuApi::findListNode(node("stamp"), "lst_stamp"); }
    std::string requests() const
    {
        // The three requests in one string, in the order ending, reward, stamp, with -1 for none.
        // Comparing it whole also shows that the other two requests are clear.
        return std::to_string(page_.endingRequest()) + " " + std::to_string(page_.rewardRequest()) + " " +
               std::to_string(page_.stampRequest());
    }

    // Declared before the page, so the frame exists for the page's whole life.
    mirel::app::frame::MainFrame frame_{1280, 720};
    menu::MenuGalleryEndingList page_;
};

TEST_F(EndingGallery, SetUpFollowsStampsAndEndings)
{
    struct Case {
        std::int32_t stamps;
        const char* picture;
        bool rewards[3];
        bool final;
    };
    // The rows sit on both sides of a step of ten. The picture number is the stamp count divided
    // by ten, so 39 still shows 03, and the final reward needs all forty.
    const Case cases[] = {
        {9, "30_brummel_00a", {false, false, false}, false},
        {10, "30_brummel_01a", {true, false, false}, false},
        {39, "30_brummel_03a", {true, true, true}, false},
        {40, "30_brummel_04a", {true, true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamps);
        // Bits past the forty own no stamp.
        product_.system.brummelstamp = firstStamps(c.stamps) | (std::uint64_t{1} << 45);
        // If the stray bit 45 were counted, the first row would have ten stamps instead of nine
        // and would open reward 1.
        open();
        EXPECT_EQ(picture(node("img_brummel")), c.picture);
        for (int k = 0; k < 3; ++k) {
            const std::string button = "btn_reward" + std::to_string(k + 1);
            const std::string digit = "txt_reward" + std::to_string(k + 1);
            EXPECT_EQ(shown(node(button.c_str())), c.rewards[k]) << button;
            // The label inside the button stays hidden in each case; the number is shown by the
            // separate text node instead.
            EXPECT_FALSE(shown(below(node(button.c_str()), "txt_reward")));
            EXPECT_EQ(shown(node(digit.c_str())), c.rewards[k]) << digit;
            EXPECT_EQ(text(node(digit.c_str())), std::to_string(k + 1));
        }
        EXPECT_EQ(shown(node("btn_rewardfinal")), c.final);
    }
    ASSERT_EQ(stamps()->getItemCount(), 40);
    // Only bit 0 is set, so item 0 shows its own picture while item 39 shows the common 00 picture
    // and the disabled mark. The printed number is the index plus one.
    product_.system.brummelstamp = 0b1;
    open();
    EXPECT_EQ(text(below(item(stamps(), 0), "txt_stamp")), "01");
    EXPECT_EQ(picture(below(item(stamps(), 0), "img_stamp")), "30_stamp_01a");
    EXPECT_TRUE(shown(below(item(stamps(), 0), "img_on")));
    EXPECT_EQ(text(below(item(stamps(), 39), "txt_stamp")), "40");
    EXPECT_EQ(picture(below(item(stamps(), 39), "img_stamp")), "30_stamp_00a");
    EXPECT_TRUE(shown(below(item(stamps(), 39), "img_on_dis")));
    EXPECT_FALSE(shown(below(item(stamps(), 39), "img_on")));

    // Endings by route: buttons 4 and 5 are routes 4 and 3.
    const struct {
        std::uint32_t clear;
        const char* open;
    } endings[] = {{0b00101, "10100"}, {0b01000, "00001"}, {0b10000, "00010"}};
    // Bits 0 and 2 open buttons 1 and 3. Bit 3 opens button 5 and bit 4 opens button 4, so a plain
    // bit-to-button order would fail the last two rows. The string lists button 1 first.
    for (const auto& e : endings) {
        common_.system.gameclear = e.clear;
        open();
        std::string opened;
        for (int i = 1; i <= 5; ++i) {
            GuiNode* button = node(("btn_ending" + std::to_string(i)).c_str());
            const bool enabled = button->asButtonFace()->isButtonEnabled();
            opened += enabled ? '1' : '0';
            EXPECT_EQ(shown(below(below(button, "focus"), "img_thumb_ena")), enabled);
            EXPECT_EQ(shown(below(below(button, "focus"), "img_thumb_dis")), !enabled);
        }
        EXPECT_EQ(opened, e.open) << e.clear;
    }

    // The switches open everything and leave the saves alone.
    common_.system.gameclear = 0;
    product_.system.brummelstamp = 0;
    // Both saves are zero at this point, so whatever opens is opened by the switches alone.
    configure("debug_open_gallery_endinglist: true\ndebug_open_gallery_brummelstamp: true\n");
    open();
    EXPECT_TRUE(node("btn_ending4")->asButtonFace()->isButtonEnabled());
    EXPECT_TRUE(shown(node("btn_rewardfinal")));
    EXPECT_EQ(product_.system.brummelstamp, 0u);
    EXPECT_EQ(common_.system.gameclear, 0u);
}

TEST_F(EndingGallery, RefusedChoiceKeepsReturnFocus)
{
    menusound::ScopedRecordingSounds sounds;
    // Route 1 is cleared, which opens button 2 only, and stamp index 7 is the only one owned.
    common_.system.gameclear = 0b00010;
    product_.system.brummelstamp = 0b10000000;
    open();
    EXPECT_EQ(requests(), "-1 -1 -1");
    EXPECT_FALSE(layout_->isInputEnabled()) << "until the opening animation";
    // No animation runs here, so the test itself reports the end of the opening one; that call is
    // what enables input.
    page_.onEndAnimation(node("menu_root"), orlet::OlQID("in_start"));
    EXPECT_TRUE(layout_->isInputEnabled());
    // Throws away the sounds made while opening, so the first row below hears only its own.
    sounds.take();

    struct Case {
        const char* what;
        std::function<void()> choose;
        const char* requests;
        std::int32_t returnFocus;
        // The sound played; the error sound (8) is one the player skips.
        const char* sound;
    };
    // The rows run in order on one page, and the last two rely on the 7 left by the owned stamp.
    // Codes are the index for a stamp, 100 plus the button number for an ending, 1000 plus the
    // number for a reward and 1000 itself for the final one. A locked ending still stores its
    // code; a stamp not owned does not.
    const Case cases[] = {
        {"a locked ending", [&] { requests::chooseEndingButton(page_, 1); }, "-1 -1 -1", 101, nullptr},
        {"an open ending", [&] { requests::chooseEndingButton(page_, 2); }, "1 -1 -1", 102, kDecide},
        {"reward 1", [&] { requests::chooseReward(page_, 0); }, "-1 0 -1", 1001, kDecide},
        {"the final reward", [&] { requests::chooseReward(page_, 3); }, "-1 3 -1", 1000, kFinalReward},
        {"an owned stamp", [&] { requests::chooseStamp(page_, 7); }, "-1 -1 7", 7, kDecide},
        {"a stamp not owned", [&] { requests::chooseStamp(page_, 8); }, "-1 -1 -1", 7, nullptr},
        {"an unknown signal", [&] { page_.onButtonSignal(orlet::OlQID("sel_other")); }, "-1 -1 -1", 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.choose();
        // A new choice also clears the request of the one before: after "1 -1 -1" for an ending, a
        // reward gives "-1 0 -1".
        EXPECT_EQ(requests(), c.requests);
        EXPECT_EQ(flowdata::returnFocus(product_), c.returnFocus);
        // take() empties the record, so each row is compared with its own sounds only.
        EXPECT_EQ(sounds.take(), c.sound != nullptr ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    }

    // Items outside the forty, or not stamps, request nothing and are silent.
    requests::chooseReward(page_, 1);
    // This click follows a reward choice, so three times -1 means that it dropped the earlier
    // request and added none.
    requests::StampItem outside("lit_stamp", 40);
    page_.onItemClicked(outside.item());
    EXPECT_EQ(requests(), "-1 -1 -1");
    requests::StampItem other("lit_other", 7);
    page_.onItemClicked(other.item());
    // Removes what the reward choice and the first clicks may have recorded, so the empty result
    // below speaks for the second click alone.
    sounds.take();
    page_.onItemClicked(other.item());
    EXPECT_TRUE(sounds.take().empty());
    page_.onButtonSignal(orlet::OlQID("to_back"));
    EXPECT_TRUE(page_.closeRequest);
}

TEST_F(EndingGallery, RestoreFocusConsumesCode)
{
    open();
    // Covers the ends of each code range: 39 and 40 for stamps, 105 and 106 for endings, and 1000
    // and 1003 for rewards. Codes with a null target name nothing on the page.
    const struct {
        std::int32_t code;
        GuiNode* target;
    } cases[] = {
        {7, item(stamps(), 7)},          {39, item(stamps(), 39)},    {40, nullptr},
        {102, node("btn_ending2")},      {105, node("btn_ending5")},  {106, nullptr},
        {1000, node("btn_rewardfinal")}, {1003, node("btn_reward3")}, {-1, nullptr},
    };
    frame_.createView("endinglist");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Without this guard a failed node lookup would give null and match a restore that found
        // nothing. Only the three codes listed may have no target.
        ASSERT_TRUE(c.code < 0 || c.code == 40 || c.code == 106 || c.target != nullptr);
        flowdata::returnFocus(product_) = c.code;
        EXPECT_EQ(page_.restoreFocus(), c.target);
        // The code is cleared even when it names nothing, so a bad value is not tried again.
        EXPECT_EQ(flowdata::returnFocus(product_), -1);
    }
    // A replay round trip: the decided stamp comes back.
    product_.system.brummelstamp = 0b10000000;
    requests::chooseStamp(page_, 7);
    // The first call finds the code left by chooseStamp and clears it, so the second has nothing
    // to restore.
    EXPECT_EQ(page_.restoreFocus(), item(stamps(), 7));
    EXPECT_EQ(page_.restoreFocus(), nullptr) << "consumed";
}

// The layout is not loaded in a SetUp here, because the board's grid depends on the frame size and
// each test makes its own frame first.
class StampBoard : public GalleryFixture {
protected:
    void TearDown() override
    {
        // The grid test has already ended and released the board by this point, so both calls must
        // also work on a board that holds no layout.
        board_.onTerm();
        board_.releaseLayout();
        GalleryFixture::TearDown();
    }

    menu::MenuBrummelStamp board_;
};

TEST_F(StampBoard, GridFollowsScreenShape)
{
    product_.system.brummelstamp = firstStamps(20);
    // Forty stamps are laid out as 8 × 5 on a screen wider than high, otherwise as 5 × 8. The
    // square screen marks the limit: equal sides take the upright grid.
    const struct {
        std::int32_t width, height, columns, rows;
    } screens[] = {{1280, 720, 8, 5}, {720, 1280, 5, 8}, {800, 800, 5, 8}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        // The optional builds the frame in place and destroys it at the end of each round, so no
        // two frames exist together. It has to be there before the layout is attached, as the grid
        // follows its shape.
        std::optional<mirel::app::frame::MainFrame> frame(std::in_place, s.width, s.height);
        board_.onTerm();
        board_.attachLayout(load("brummel"));
        tvn::gui::IGuiListComponent* list = menu::MenuApi::findListNode(board_.findChild("menu_root"), "stamp_list");
        std::int32_t columns = 0;
        std::int32_t rows = 0;
        list->getGrid(columns, rows);
        EXPECT_EQ(columns, s.columns);
        EXPECT_EQ(rows, s.rows);
        ASSERT_EQ(list->getItemCount(), 40);
        // Twenty stamps give picture 02 on both image nodes, whatever the screen's shape.
        EXPECT_EQ(picture(board_.findChild("brummel")), "30_brummel_02a");
        EXPECT_EQ(picture(board_.findChild("brummel_v")), "30_brummel_02a");
        EXPECT_TRUE(shown(board_.findChild("reward02")));
        EXPECT_FALSE(shown(board_.findChild("reward03")));
        EXPECT_FALSE(shown(board_.findChild("reward_final")));
        EXPECT_EQ(text(below(item(list, 19), "num")), "20");
        // Indices 19 and 20 are the two sides of the limit: the twentieth stamp is owned and the
        // next is not.
        EXPECT_TRUE(list->getItem(19)->isItemEnabled());
        EXPECT_FALSE(list->getItem(20)->isItemEnabled()) << "not owned";
        EXPECT_EQ(picture(below(item(list, 20), "img_stamp")), "30_stamp_00a");
        // The board gives up the layout while this round's frame still exists; the next load then
        // replaces the layout.
        board_.onTerm();
        board_.releaseLayout();
    }
}

TEST_F(StampBoard, ButtonsRequestByTheirName)
{
    mirel::app::frame::MainFrame frame{1280, 720};
    board_.attachLayout(load("brummel"));
    EXPECT_EQ(board_.rewardRequest(), -1);
    EXPECT_EQ(board_.stampRequest(), -1);
    // The board is given the node itself, and the node's name decides the request: the final
    // reward is index 3, after the three numbered ones.
    board_.onButtonSignal(board_.findChild("reward_final"));
    EXPECT_EQ(board_.rewardRequest(), 3);
    tvn::gui::IGuiListComponent* list = menu::MenuApi::findListNode(board_.findChild("menu_root"), "stamp_list");
    // The signal comes from a button inside the list item, so the board has to find the item it
    // belongs to in order to get index 39.
    board_.onButtonSignal(below(item(list, 39), "t_button"));
    EXPECT_EQ(board_.stampRequest(), 39);
    requests::StampItem outside("lit_stamp", 40);
    board_.onButtonSignal(outside.button());
    // A refused item leaves the earlier request in place here, whereas the ending page clears its
    // requests.
    EXPECT_EQ(board_.stampRequest(), 39) << "no stamp past the forty";
    board_.onButtonSignal(board_.findChild("brummel"));
    // A node that is no reward button changes nothing, and the stamp request made in between has
    // not cleared the reward either.
    EXPECT_EQ(board_.rewardRequest(), 3);
}

} // namespace
} // namespace dravel::test::menus::endinggallery
