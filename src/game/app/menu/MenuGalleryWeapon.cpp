/*
 * Runs a list of unlocked weapons with a detail page for the chosen one. onSetup collects the open
 * rows into entrylist_ and then creates one list item per row; onItemCreated gives each item its
 * picture by looking up its index in that vector. The order of entrylist_ is therefore the list
 * order, and it must be filled before the items are made. A click hands the index to
 * showWeaponInfo, and a selectindex_ of 0 or more is taken as an open page, which decides whether
 * a back press closes the page or the menu. onTerm takes the set-up down again.
 */
#include "game/app/menu/MenuGalleryWeapon.h"

#include <array>
#include <cstdlib>
#include <string>

#include "dravel/fw/time/ScopeTimer.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/util/GameLog.h"
#include "hiscore/HiScore.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiListItemComponent.h"

namespace mirel::app::menu {
namespace {

using dravel::fw::time::ScopeTimer;
using GuiNode = tvn::gui::GuiNode;

constexpr double kWeaponTimerScale = 1000.0;
constexpr double kWeaponLogAboveMs = 1.0;
constexpr const char* kAllWeaponsAchievement = "achievement_0024";

// The plain and "sel" names are the ones onItemCreated draws from. The whole array is handed to
// swapLocalizedTextures together with its size, so a new name needs only the larger array size
// here.
constexpr std::array<const char*, 6> kWeaponTextures = {
    "weptxt01", "weptxt01_ck", "weptxt01_us", "weptxt01sel", "weptxt01sel_ck", "weptxt01sel_us",
};

// Weapon n is bit n - 1. Without the data root all bits are 0, so no weapon counts as open by
// progress.
std::uint64_t weaponBits(bool inPlay)
{
    const auto* product = gamedata::zym::GameDataRoot::instance();
    if (product == nullptr) {
        return 0;
    }
    return inPlay ? product->context.weaponlist : product->system.weaponlist;
}

// The id is text and is read in base 10, so leading zeros do no harm: "008" gives 8. An id that
// does not start with a number gives 0.
std::int32_t rowNumber(const dravel::epk::autogen::EpkWeaponData& row)
{
    orlet::OlQID id;
    row.id(&id);
    return static_cast<std::int32_t>(std::strtol(id.c_str(), nullptr, 10));
}

} // namespace

// Takes this object off the layout and the list, which would otherwise keep calling it. After
// onTerm the call finds nothing left to do.
MenuGalleryWeapon::~MenuGalleryWeapon()
{
    setBehaviors(false);
}

// The layout name alone tells the two forms apart and so selects which progress weaponBits reads.
bool MenuGalleryWeapon::inPlay() const
{
    return layoutName() == "f_weapon";
}

// behaviorsOn_ keeps the object from being added or removed twice. Without a layout the flag stays
// as it was, so a later call can still do the work.
void MenuGalleryWeapon::setBehaviors(bool on)
{
    if (on == behaviorsOn_ || layout() == nullptr) {
        return;
    }
    view::layoutnodes::setButtonAndAnimationBehavior(layout(), this, this, on);
    if (tvn::gui::IGuiListComponent* weapons = list()) {
        on ? weapons->addBehavior(this) : weapons->removeBehavior(this);
    }
    behaviorsOn_ = on;
}

tvn::gui::IGuiListComponent* MenuGalleryWeapon::list()
{
    return MenuApi::findListNode(findChild("menu_root"), "lst_weapon");
}

GuiNode* MenuGalleryWeapon::itemNode(std::int32_t index)
{
    tvn::gui::IGuiListComponent* weapons = list();
    tvn::gui::IGuiListItemComponent* item = weapons != nullptr ? weapons->getItem(index) : nullptr;
    return item != nullptr ? item->getNode() : nullptr;
}

// The order matters: behaviours first, then the open weapons, then the items, because making an
// item calls onItemCreated, which needs both.
void MenuGalleryWeapon::onSetup()
{
    const ScopeTimer timer("<weapon::onSetup> %g ms", kWeaponTimerScale, kWeaponLogAboveMs);
    hideFocus();
    setBehaviors(true);
    setNodesVisible("menu_old", false);
    collectOpenWeapons();

    GuiNode* first = nullptr;
    if (GuiNode* root = findChild("menu_root")) {
        GuiNode* info = view::layoutnodes::findBelow(*root, orlet::OlQID("info"));
        originnode_ = info != nullptr ? view::layoutnodes::findBelow(*info, orlet::OlQID("origin")) : nullptr;
        if (originnode_ != nullptr) {
            originnode_->hide(true);
        }
        // Hides "weapon_info01" to "weapon_info17", so no description is showing before a weapon
        // is chosen.
        for (std::int32_t n = 1; n <= kWeaponCount; ++n) {
            MenuApi::setVisible(info, view::layoutnodes::numbered("weapon_info%02d", n).c_str(), false);
        }
        if (tvn::gui::IGuiListComponent* weapons = list()) {
            weapons->createItemsByCount(static_cast<std::int32_t>(entrylist_.size()));
            // Items made after the layout's relayout are set up by one of their own.
            if (GuiNode* listNode = weapons->getNode()) {
                listNode->relayoutRecursive();
            }
            weapons->setCursorIndex(0);
            first = itemNode(0);
        }
        MenuApi::setVisible(root, "focus", false);
        MenuApi::setVisible(root, "select", false);
    }
    // Set before the view is attached and the first item focused, since that can already run
    // onFocusChanged, which passes this flag on.
    mutefocussound_ = true;
    const bool found = view_.attach(
        layoutName().c_str(),
        [this](tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next) { onFocusChanged(previous, next); });
    if (found) {
        view_.focus(first);
    }
    closeRequest = false;
    guardTime = 0.0f;
    infofocused_ = false;
}

// Walks the numbers from 1 to kWeaponCount in order, so the list is sorted by weapon number
// however the table is arranged.
void MenuGalleryWeapon::collectOpenWeapons()
{
    const gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    const gamedata::WeaponDataPack* table = resident != nullptr ? &resident->packs().weaponData : nullptr;
    // A wrong row count is only logged. The loop below copes with a missing table and with missing
    // rows.
    if (table == nullptr || table->countRows() != static_cast<std::size_t>(kWeaponCount)) {
        MIREL_LOG_ERROR("assertion failure: max == size (%d rows)",
                        table != nullptr ? static_cast<int>(table->countRows()) : 0);
    }
    entrylist_.clear();
    const std::uint64_t bits = weaponBits(inPlay());
    std::int32_t open = 0;
    // The 64-bit 1 keeps the shift in the type of the mask. Weapon 17 tests bit 16, which is
    // 0x10000.
    for (std::int32_t n = 1; n <= kWeaponCount; ++n) {
        // The switch is read only for a weapon the progress keeps closed.
        if ((bits & (std::uint64_t{1} << (n - 1))) == 0 && !debug::debugOpenGalleryWeapon()) {
            continue;
        }
        // Counted before the row is looked up: a weapon without a row is left out of the list but
        // still counts towards the achievement.
        ++open;
        if (auto row = table != nullptr ? table->findByNumber(n) : nullptr) {
            entrylist_.push_back({std::move(row), nullptr});
        }
    }
    if (open == kWeaponCount) {
        hiscore::unlockAchievement(kAllWeaponsAchievement);
    }
}

// Reads the numbers back from the rows' ids, so they can have gaps: with weapons 1, 3 and 4 open,
// list position 1 holds number 3.
std::vector<std::int32_t> MenuGalleryWeapon::listedNumbers() const
{
    std::vector<std::int32_t> numbers;
    for (const Entry& entry : entrylist_) {
        numbers.push_back(rowNumber(*entry.row));
    }
    return numbers;
}

// The behaviours go first, so clearing the list no longer calls back into this object while its
// entries are being dropped.
void MenuGalleryWeapon::onTerm()
{
    setBehaviors(false);
    entrylist_.clear();
    originnode_ = nullptr;
    if (tvn::gui::IGuiListComponent* weapons = list()) {
        weapons->clearItems();
    }
    view_.detach();
    selectindex_ = -1;
    infofocused_ = false;
    mutefocussound_ = false;
    closeRequest = false;
    guardTime = 0.0f;
}

void MenuGalleryWeapon::setLocalizedTextures(bool on)
{
    swapLocalizedTextures(on, kWeaponTextures.data(), static_cast<std::int32_t>(kWeaponTextures.size()));
}

// Passes on whether a page is open and how to close it; onButtonSignal applies the same rule to
// the back button.
bool MenuGalleryWeapon::onInputEnd(std::int32_t count, std::int32_t type)
{
    return takeDetailBack(count, type, selectindex_ >= 0, [this] { closeWeaponInfo(); });
}

void MenuGalleryWeapon::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                        std::int32_t)
{
    onButtonSignal(param);
}

// Reacts to "to_back" only. With no page open it just raises closeRequest; otherwise it closes the
// page and the menu stays. The cancel sound plays either way.
void MenuGalleryWeapon::onButtonSignal(const orlet::OlQID& signal)
{
    if (signal != orlet::OlQID("to_back")) {
        return;
    }
    if (selectindex_ < 0) {
        closeRequest = true;
    } else {
        closeWeaponInfo();
    }
    MenuSoundPlayer::instance().playSe(uisound::kCancel);
}

// Runs once for each item made. The enabling and the hidden marks apply to all items, the picture
// only to "lit_weapon" items whose index has an entry.
void MenuGalleryWeapon::onItemCreated(tvn::gui::ListItemComponentNode* item)
{
    tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    GuiNode* node = face != nullptr ? face->getNode() : nullptr;
    if (node == nullptr) {
        return;
    }
    face->setItemEnabled(true);
    MenuApi::setVisible(node, "focus", false);
    MenuApi::setVisible(node, "select", false);
    const std::int32_t index = face->getIndex();
    if (node->getName() != orlet::OlQID("lit_weapon") || index < 0 ||
        static_cast<std::size_t>(index) >= entrylist_.size()) {
        return;
    }
    // The picture follows the weapon's number, not its place in the list: weapon 5 at index 2
    // shows pattern 4.
    const std::int32_t pattern = rowNumber(*entrylist_[static_cast<std::size_t>(index)].row) - 1;
    // The height returned for the plain picture becomes the height of the item and of its
    // "col_weapon" node, so the collision area matches what is drawn. The width stays that of the
    // item.
    const float height = MenuApi::setImagePattern(node, "image", "weptxt01", pattern);
    MenuApi::setImagePattern(node, "image_on", "weptxt01sel", pattern);
    const float width = node->getSize()[0];
    node->setSize(width, height);
    if (GuiNode* collision = view::layoutnodes::findBelow(*node, orlet::OlQID("col_weapon"))) {
        collision->setSize(width, height);
    }
}

void MenuGalleryWeapon::onItemClicked(tvn::gui::ListItemComponentNode* item)
{
    tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    GuiNode* node = face != nullptr ? face->getNode() : nullptr;
    if (node == nullptr || node->getName() != orlet::OlQID("lit_weapon")) {
        return;
    }
    // The old mark is removed while selectindex_ still names the old item, before showWeaponInfo
    // is called for the new one. The new mark is set last, so clicking the same item again leaves
    // it marked.
    if (selectindex_ >= 0) {
        MenuApi::setVisible(itemNode(selectindex_), "select", false);
    }
    showWeaponInfo(face->getIndex());
    MenuSoundPlayer::instance().playSe(uisound::kDecide);
    MenuApi::setVisible(node, "select", true);
}

// Keeps the answer of focusMovedTo for "slv_weapon", which infoFocused() reports.
void MenuGalleryWeapon::onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next)
{
    infofocused_ = focusMovedTo(previous, next, mutefocussound_, "slv_weapon");
}

} // namespace mirel::app::menu
