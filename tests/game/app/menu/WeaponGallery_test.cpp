// The weapon gallery over a small layout and WEAPON_DATA: which weapons the
// system-wide or in-play progress lists, the all-open achievement, the
// page's picture and texts (two pages joined by an empty line), the input
// lock while a page animates, and back, which closes a page first.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../../../tvngui/src/node/ImageNode.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../gamedata/InstalledTable.h"
#include "RecordingMenuSounds.h"
#include "SansFont.h"
#include "TitleListLayout.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryWeapon.h"
#include "hiscore/HiScore.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::weapongallery {
namespace {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;
namespace DravelConfig = dravel::fw::util::DravelConfig;
using titlelist::atlas;
using titlelist::image;
using titlelist::size;
using titlelist::titleList;
using tvn::gui::GuiNode;

// The recorder's exact line for the sound a decision makes, compared whole with what take()
// returns.
constexpr const char* kDecide = "create se01_decide.fcd 1";
constexpr const char* kCancel = "create se02_cancel.fcd 1";

// A text node 300 wide. The height is only its starting value: the page test expects the long
// description to end up taller than the 20 given here.
std::string text(const char* name, int height)
{
    return std::string("<TextNode><Name>") + name + "</Name>" + size(300, height) +
           "<Children/><FontName>sans</FontName><FontSize>16</FontSize></TextNode>";
}

// One weapon page: opening and closing labels, a scroll view 300 x 200
// with the picture, name, owner, description and its bar.
std::string page(int n)
{
    // Two label pairs on one timeline: in_start plays frames 0 to 1, out_start frames 2 to 3. The
    // tests report an animation's end under the label that began it, so in_start and out_start are
    // the names passed to onEndAnimation.
    const std::string timeline =
        "<TimeLine><Fps>30</Fps><KeyFrameListContainer><AnimationKeyFrameListBase xsi:type=\"Labelefqo=N\"><Keys>"
        "<AnimationKey><Frame>0</Frame><LabelType>Play</LabelType><Label>in_start</Label></AnimationKey>"
        "<AnimationKey><Frame>1</Frame><LabelType>Stop</LabelType><Label>in_end</Label></AnimationKey>"
        "<AnimationKey><Frame>2</Frame><LabelType>Play</LabelType><Label>out_start</Label></AnimationKey>"
        "<AnimationKey><Frame>3</Frame><LabelType>Stop</LabelType><Label>out_end</Label></AnimationKey>"
        "</Keys></AnimationKeyFrameListBase></KeyFrameListContainer></TimeLine>";
    // The names "text_title" and "text" occur under "name", "user" and "text_field" alike, so a
    // test has to find the group first and search below that.
    const std::string content =
        image("img_weapon") + "<WidgetNode><Name>name</Name><Children>" + text("text_title", 24) + text("text", 24) +
        text("text_furigana", 16) + "</Children></WidgetNode><WidgetNode><Name>user</Name><Children>" +
        text("text_title", 24) + text("text", 24) + "</Children></WidgetNode><WidgetNode><Name>text_field</Name>" +
        size(300, 50) + "<Children>" + text("text_title", 24) + text("text", 20) +
        "</Children></WidgetNode><WidgetNode><Name>but_bar</Name>" + size(12, 200) + "<Children>" + image("focus") +
        image("bar_img3") + "</Children></WidgetNode>";
    // The number is padded to two digits, giving weapon_info01 to weapon_info17, the names the
    // tests look up.
    return "<WidgetNode><Name>" + mirel::app::view::layoutnodes::numbered("weapon_info%02d", n) +
           "</Name><Children><ScrollviewComponentNode><Name>slv_weapon</Name>" + size(300, 200) +
           "<Children><ComponentNode><Name>view</Name>" + size(300, 200) + "<Children>" + content +
           "</Children></ComponentNode><CollisionNode><Name>hit</Name>" + size(300, 200) +
           "</CollisionNode></Children><ViewName>view</ViewName><CollisionName>hit</CollisionName>"
           "</ScrollviewComponentNode></Children>" +
           timeline + "</WidgetNode>";
}

// The list "lst_weapon" (items "lit_weapon" with "col_weapon") and the
// seventeen pages; chip n - 1 of the title atlases is 40 + n tall.
std::string weaponLayer()
{
    const std::string list = titleList("lst_weapon", "lit_weapon", "col_weapon");
    std::string pages = "<WidgetNode><Name>origin</Name><Children/></WidgetNode>";
    for (int n = 1; n <= 17; ++n) {
        pages += page(n);
    }
    // With a base height of 41, chip 0 is 41 tall and chip 16 is 57, so an item's height alone
    // tells which weapon's title it took.
    return "<Layer><ImageAssets>" + atlas("weptxt01", 17, 41) + atlas("weptxt01sel", 17, 41) +
           "</ImageAssets><Widgets><WidgetNode><Name>menu_old</Name><Children/></WidgetNode>"
           "<WidgetNode><Name>menu_root</Name><Children><WidgetNode><Name>info</Name><Children>" +
           pages + "</Children></WidgetNode>" + list + image("focus") +
           "</Children></WidgetNode><WidgetNode><Name>menu_signal</Name><Children><WidgetNode><Name>keyguide</Name>" +
           size(400, 40) + "<Children/></WidgetNode></Children></WidgetNode></Widgets></Layer>";
}

// Weapons 1 to 17 but `missing`; weapon 2 has two pages.
std::string weaponRows(int missing = 0)
{
    std::string rows(dravel::epk::autogen::EpkWeaponData::kCanonicalHeader);
    for (int n = 1; n <= 17; ++n) {
        // The gap leaves the other numbers as they are: without row 5, row 6 still carries number
        // 6.
        if (n == missing) {
            continue;
        }
        const std::string k = std::to_string(n);
        const bool two = n == 2;
        // Each row fills both page columns and only the count before them differs. "Unused" would
        // therefore show up in the text of a one-page weapon if the count were not followed.
        rows += k + "::wpn" + k + "::Name " + k + "::Reading " + k + "::Owner " + k + "::wpn" + k +
                "::" + (two ? "2" : "1") + "::First page " + k + "::" + (two ? "Second page" : "Unused") + "::\n";
    }
    return rows;
}

// Holds both galleries over one product state: gallery_ is checked against the system-wide weapon
// bits, story_ against those in play. Tests set the bits, call open(), then drive gallery_ by hand
// through decide(), onInputEnd() and onEndAnimation().
class WeaponGallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamedata::zym::GameDataRoot::setInstance(&product_);
        menu::MenuApi::initialize();
        // Has to match the section name that configure() writes, or the debug switch would not be
        // found.
        DravelConfig::setAppSectionName("zym2");
        // Pending achievements live outside the fixture, so they are emptied both here and in
        // TearDown to keep tests apart.
        hiscore::clearPendingAchievements();
        manager_->setRootPath("/gui", "");
        installSansFont(*manager_, files_.access);
    }
    void TearDown() override
    {
        // Both menus let go of their layouts before the references below are dropped. The cast
        // gives the braced list a single element type, without which the loop would not compile.
        for (menu::MenuGalleryWeapon* menu : {&gallery_, static_cast<menu::MenuGalleryWeapon*>(&story_)}) {
            menu->onTerm();
            menu->releaseLayout();
        }
        layouts_[0] = MenuRef();
        layouts_[1] = MenuRef();
        manager_->getFontManager()->terminate();
        hiscore::clearPendingAchievements();
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
        menu::MenuApi::initialize();
        // The instance points at this fixture's own member, which dies with it, so the global
        // pointer is cleared last, after the menus have finished.
        gamedata::zym::GameDataRoot::setInstance(nullptr);
    }
    // Opens `menu` over a fresh layout of its name.
    void open(menu::MenuGalleryWeapon& menu)
    {
        // Runs before the first opening too, when the menu has no layout yet. On a reopening it
        // detaches the menu from the old layout, which the assignment below then replaces.
        menu.onTerm();
        menu.releaseLayout();
        // Slot 0 belongs to gallery_, slot 1 to story_, so opening one leaves the other's layout
        // alive.
        MenuRef& layout = layouts_[&menu == &gallery_ ? 0 : 1];
        layout = makeMenuWithLayerText(*manager_, files_.access, menu.layoutName().c_str(), weaponLayer());
        // The menu gets its layout before onLoaded() runs, and attachLayout() comes last. The
        // tests read the list straight after this.
        menu.storeLayout(layout.get());
        menu.onLoaded();
        menu.attachLayout(layout.get());
    }
    static void configure(const std::string& keys)
    {
        DravelConfig::unload();
        // A failed load ends only this helper, not the calling test. Empty keys still load a
        // valid, empty section, which turns an earlier switch off.
        ASSERT_TRUE(DravelConfig::load("zym2 {\n" + keys + "}\n"));
    }
    // Searches gallery_ alone; story_ is checked only through its listed numbers.
    GuiNode* node(const char* name) const { return gallery_.findChild(name); }
    static GuiNode* below(GuiNode* parent, const char* name)
    {
        // A null parent gives null, so lookups can be nested without a check at each level.
        return parent != nullptr ? mirel::app::view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
    }
    static std::string textOf(GuiNode* node)
    {
        // The marker keeps a missing node, or one that holds no text, apart from an empty text.
        return node != nullptr && node->asTextFace() != nullptr ? node->asTextFace()->getText() : "<none>";
    }
    // The index is a position in the list, not a weapon number: with weapons 1, 3 and 17 listed,
    // item(2) is weapon 17. Null when the list has no such item.
    GuiNode* item(std::int32_t index) const
    {
        tvn::gui::IGuiListComponent* list = menu::MenuApi::findListNode(node("menu_root"), "lst_weapon");
        tvn::gui::IGuiListItemComponent* face = list != nullptr ? list->getItem(index) : nullptr;
        return face != nullptr ? face->getNode() : nullptr;
    }
    // The position must be listed, because the item is used without a null check.
    void decide(std::int32_t index) { gallery_.onItemClicked(item(index)->asListItemComponent()); }
    // Reads the node's own flag, whatever its parents' state; a missing node counts as not shown.
    static bool shown(GuiNode* node) { return node != nullptr && node->isVisibleIgnoringParent(); }

    // Declared first and so destroyed last, after the menus and layouts below.
    gamedata::zym::GameDataRoot product_;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_ = makeInitializedManager();
    MenuRef layouts_[2];
    mirel::app::frame::MainFrame frame_{1280, 720};
    menu::MenuGalleryWeapon gallery_;
    menu::MenuGalleryWeaponH story_;
};

TEST_F(WeaponGallery, ListFollowsOpenWeapons)
{
    const resident::InstalledTable rows{"weapon_data", &gamedata::ResidentEpkPacks::weaponData, weaponRows()};
    ASSERT_TRUE(rows.loaded());
    const std::vector<std::string> achievement{"achievement_0024"};
    struct Case {
        const char* what;
        std::uint64_t system;
        std::uint64_t play;
        bool debugSwitch;
        std::vector<std::int32_t> gallery;
        std::vector<std::int32_t> inPlay;
        // When set, gallery_ must list all seventeen and the case's gallery column is not read.
        bool achieved;
    };
    // Bit n - 1 stands for weapon n: 0b10000000000000101 has bits 0, 2 and 16 set, hence 1, 3 and
    // 17. The seventeen bits together make 0x1ffff, and bit 17 lies just past them.
    const Case cases[] = {
        {"none seen", 0, 0, false, {}, {}, false},
        {"gaps closed up", 0b10000000000000101, 0b10, false, {1, 3, 17}, {2}, false},
        {"bits past the seventeen", std::uint64_t{1} << 17, 0, false, {}, {}, false},
        {"all seen", 0x1ffff, 0, false, std::vector<std::int32_t>{}, {}, true},
        {"the switch", 0, 0, true, std::vector<std::int32_t>{}, std::vector<std::int32_t>{}, true},
    };
    std::vector<std::int32_t> all;
    for (std::int32_t n = 1; n <= 17; ++n) {
        all.push_back(n);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        product_.system.weaponlist = c.system;
        product_.context.weaponlist = c.play;
        // Loaded anew for each case, so that a switch set by one does not reach the next.
        configure(c.debugSwitch ? "debug_open_gallery_weapon: true\n" : "");
        open(gallery_);
        EXPECT_EQ(gallery_.listedNumbers(), c.achieved ? all : c.gallery);
        EXPECT_EQ(hiscore::pendingAchievements(), c.achieved ? achievement : std::vector<std::string>{})
            << "at every such set-up";
        // Cleared before story_ opens and again after it, so the check above sees only what
        // gallery_ queued.
        hiscore::clearPendingAchievements();
        open(story_);
        // story_ goes by its own bits: in "all seen" the play bits are 0, so it lists nothing
        // although gallery_ is full. The switch fills both.
        EXPECT_EQ(story_.listedNumbers(), c.achieved && (c.debugSwitch || c.play == 0x1ffff) ? all : c.inPlay);
        hiscore::clearPendingAchievements();
    }

    // Titles follow the row's number; each item as tall as its title.
    product_.system.weaponlist = 0b10000000000000101;
    // Drops the switch that the last case left on, which would list every weapon.
    configure("");
    open(gallery_);
    EXPECT_FALSE(shown(node("menu_old")));
    EXPECT_FALSE(shown(node("origin")));
    EXPECT_FALSE(shown(node("weapon_info01")));
    ASSERT_NE(item(2), nullptr);
    // Position 2 holds weapon 17, so chip 16, which is 41 + 16 = 57 tall.
    EXPECT_EQ(below(item(2), "image")->asImageNode()->getChipIndex(), 16);
    EXPECT_EQ(below(item(2), "image_on")->asImageNode()->getAssetLabel(), orlet::OlQID("weptxt01sel"));
    EXPECT_FLOAT_EQ(item(2)->getSize()[1], 57.0f);
    // The hit area follows the item's new height; both start at 50 in the layout.
    EXPECT_FLOAT_EQ(below(item(2), "col_weapon")->getSize()[1], 57.0f);
    EXPECT_FLOAT_EQ(item(0)->getSize()[1], 41.0f);

    // With no weapon listed, back still asks the gallery to close.
    product_.system.weaponlist = 0;
    open(gallery_);
    EXPECT_EQ(item(0), nullptr);
    EXPECT_TRUE(gallery_.onInputEnd(1, menu::MenuBase::kInputBack));
    EXPECT_TRUE(gallery_.closeRequest);
}

TEST_F(WeaponGallery, MissingRowLeftOutButCounted)
{
    // Row 5 is absent while all seventeen bits are set: the list needs a row as well as a bit and
    // shrinks to 16, but the achievement is still queued.
    const resident::InstalledTable rows{"weapon_data", &gamedata::ResidentEpkPacks::weaponData, weaponRows(5)};
    product_.system.weaponlist = 0x1ffff;
    open(gallery_);
    EXPECT_EQ(gallery_.listedNumbers().size(), 16u);
    EXPECT_EQ(hiscore::pendingAchievements(), std::vector<std::string>{"achievement_0024"});
}

TEST_F(WeaponGallery, TwoPagesJoinedByBlankLine)
{
    const resident::InstalledTable rows{"weapon_data", &gamedata::ResidentEpkPacks::weaponData, weaponRows()};
    product_.system.weaponlist = 0b11;
    open(gallery_);
    decide(1);
    GuiNode* second = node("weapon_info02");
    ASSERT_TRUE(shown(second));
    GuiNode* field = below(second, "text_field");
    EXPECT_EQ(textOf(below(field, "text")), "First page 2\n\nSecond page");
    // Only the weapon table is installed here, so the title lookup falls back to its key.
    EXPECT_EQ(textOf(below(field, "text_title")), "m_wpn_subtitle") << "the key without a UISTRING row";
    EXPECT_EQ(textOf(below(below(second, "name"), "text")), "Name 2");
    EXPECT_EQ(textOf(below(below(second, "name"), "text_furigana")), "Reading 2");
    EXPECT_EQ(textOf(below(below(second, "user"), "text")), "Owner 2");
    EXPECT_EQ(textOf(below(below(second, "user"), "text_title")), "m_wpn_subt_user");
    // The row names the picture "wpn2"; the page shows the asset of that name with an "a" added.
    EXPECT_EQ(below(second, "img_weapon")->asImageNode()->getAssetLabel(), orlet::OlQID("wpn2a"));
    const float textHeight = below(field, "text")->getSize()[1];
    EXPECT_GT(textHeight, 40.0f) << "three lines";
    // The field grows with its text: the title's 24, the measured description, then 40 and 30
    // more.
    EXPECT_FLOAT_EQ(field->getSize()[1], 24.0f + textHeight + 40.0f + 30.0f);
    EXPECT_FLOAT_EQ(below(below(second, "but_bar"), "bar_img3")->getSize()[1], 200.0f);

    // Weapon 1's row has a page count of 1, so its second column, "Unused", must stay out of the
    // text.
    decide(0);
    EXPECT_EQ(textOf(below(below(node("weapon_info01"), "text_field"), "text")), "First page 1") << "one page only";
}

TEST_F(WeaponGallery, InputLockedUntilAnimationEnds)
{
    menusound::ScopedRecordingSounds sounds;
    const resident::InstalledTable rows{"weapon_data", &gamedata::ResidentEpkPacks::weaponData, weaponRows()};
    product_.system.weaponlist = 0b11;
    open(gallery_);
    // Throws away whatever opening recorded, so the next take() holds the decision's sound alone.
    sounds.take();

    decide(0);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kDecide});
    EXPECT_TRUE(frame_.inputLocked_) << "while the page opens";
    EXPECT_TRUE(shown(below(item(0), "select")));
    gallery_.onEndAnimation(node("weapon_info01"), orlet::OlQID("in_start"));
    EXPECT_FALSE(frame_.inputLocked_);

    // The sound still plays although nothing else changes: no new animation starts, so no lock is
    // taken that would have to be released.
    decide(0);
    EXPECT_FALSE(frame_.inputLocked_) << "the shown weapon again does nothing";
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kDecide});

    // Another weapon: the old page closes as the new one opens; the old
    // page's end keeps the lock for the new one.
    decide(1);
    EXPECT_FALSE(shown(below(item(0), "select")));
    EXPECT_EQ(gallery_.selectIndex(), 1);
    // The end of out_start hides the old page. Releasing the lock here would let input through
    // while weapon 2's page is still opening.
    gallery_.onEndAnimation(node("weapon_info01"), orlet::OlQID("out_start"));
    EXPECT_FALSE(shown(node("weapon_info01")));
    EXPECT_TRUE(frame_.inputLocked_);
    gallery_.onEndAnimation(node("weapon_info02"), orlet::OlQID("in_start"));
    EXPECT_FALSE(frame_.inputLocked_);
    sounds.take();

    // Back: a long press is left, a quick one closes the page, then the
    // gallery; a repeated back is taken silently.
    gallery_.onInputBegin();
    // Set by hand in place of half a second of updates; onInputBegin() below starts the count
    // again.
    gallery_.guardTime = 0.5f;
    EXPECT_FALSE(gallery_.onInputEnd(1, menu::MenuBase::kInputBack));
    gallery_.onInputBegin();
    EXPECT_FALSE(gallery_.onInputEnd(1, menu::MenuBase::kInputAny));
    // Accepted without a new onInputBegin(): the refused input just before did not use up the
    // press.
    EXPECT_TRUE(gallery_.onInputEnd(1, menu::MenuBase::kInputBack));
    EXPECT_EQ(gallery_.selectIndex(), -1);
    EXPECT_FALSE(gallery_.closeRequest);
    EXPECT_TRUE(frame_.inputLocked_) << "until the page has closed";
    gallery_.onEndAnimation(node("weapon_info02"), orlet::OlQID("out_start"));
    EXPECT_FALSE(frame_.inputLocked_);
    // One sound for the whole sequence: neither the long press nor the other input made any.
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kCancel});
    EXPECT_TRUE(gallery_.onInputEnd(1, menu::MenuBase::kInputBack));
    EXPECT_TRUE(gallery_.closeRequest);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kCancel});
    // With closeRequest already set, back still returns true, so the input counts as handled, but
    // no second sound plays.
    EXPECT_TRUE(gallery_.onInputEnd(1, menu::MenuBase::kInputBack));
    EXPECT_TRUE(sounds.take().empty());

    // The back button plays the cancel sound too.
    gallery_.closeRequest = false;
    // The button comes in as a named signal rather than through onInputEnd(). closeRequest was
    // reset first, so that this signal has to set it again.
    gallery_.onButtonSignal(orlet::OlQID("to_back"));
    EXPECT_TRUE(gallery_.closeRequest);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kCancel});
}

} // namespace
} // namespace dravel::test::menus::weapongallery
