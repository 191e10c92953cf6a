/*
 * Runs a gallery screen that lists the rows of a resident table as buttons and shows the details
 * of the chosen one. onSetup hooks the object into the layout, collects and sorts the rows, gives
 * them information nodes and lays out the buttons. A click arrives as a signal and is turned back
 * into a list position; wideindex_ corrects for the one entry that takes two buttons. The same
 * class serves a second layout used in play, where other rows are listed. onTerm takes the hooks
 * off again and drops the entries.
 */
#include "game/app/menu/MenuGalleryTalvek.h"

#include <algorithm>
#include <array>
#include <string>

#include "dravel/fw/time/ScopeTimer.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryTalvek_local.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiElement.h"

namespace mirel::app::menu {
namespace {

using dravel::fw::time::ScopeTimer;
using GuiNode = tvn::gui::GuiNode;

// Table positions 0 to 6 are always listed; 7 to 9 once met.
constexpr std::int32_t kAlwaysListed = 7;
// The wide companion takes two buttons and two information nodes.
constexpr std::int32_t kWideId = 7;
// In play, meeting the companion of slot 7 takes the entry of id 1 off.
constexpr std::int32_t kReplacingSlot = 7;
constexpr std::int32_t kReplacedId = 1;

// setLocalizedTextures hands over the whole array with its size, so a name added here is swapped
// along with the rest.
constexpr std::array<const char*, 6> kTalvekTextures = {
    "talvektxt01", "talvektxt01_ck", "talvektxt01_us", "talvektxt01sel", "talvektxt01sel_ck", "talvektxt01sel_us",
};

// Ids count from 1 and slots from 0: the wide id 7 is slot 6, while kReplacingSlot 7 is id 8.
std::int32_t idOf(const MenuGalleryTalvek::Row& row)
{
    return MenuGalleryTalvek::slotOf(*row) + 1;
}

// Climbs the parents, starting with the node itself; a null node is under nothing.
bool isUnder(const GuiNode* node, const orlet::OlQID& name)
{
    for (const GuiNode* up = node; up != nullptr; up = up->getParent()) {
        if (up->getName() == name) {
            return true;
        }
    }
    return false;
}

} // namespace

// Covers an object destroyed without onTerm, whose layout would otherwise keep pointers to it.
// After onTerm this does nothing.
MenuGalleryTalvek::~MenuGalleryTalvek()
{
    setBehaviors(false);
}

// The layout's name alone tells play from the gallery.
bool MenuGalleryTalvek::inPlay() const
{
    return layoutName() == "f_talvek";
}

// Adds or removes this object as listener on buttons, animations, tabs, button sets and gauges.
// The flag keeps a repeated call from hooking in twice; without a layout it stays unchanged, so a
// later call can still do the work.
void MenuGalleryTalvek::setBehaviors(bool on)
{
    tvn::gui::GuiMenu* menu = layout();
    if (on == behaviorsOn_ || menu == nullptr) {
        return;
    }
    const orlet::OlQID all;
    view::layoutnodes::setButtonAndAnimationBehavior(menu, this, this, on);
    menu->forEachTab(
        all, [this, on](tvn::gui::IGuiTabComponent* tab) { on ? tab->addBehavior(this) : tab->removeBehavior(this); });
    menu->forEachButtonSet(all, [this, on](tvn::gui::IGuiButtonSetComponent* set) {
        on ? set->addBehavior(this) : set->removeBehavior(this);
    });
    menu->forEachGauge(all, [this, on](tvn::gui::IGuiGaugeComponent* gauge) {
        on ? gauge->addListener(this) : gauge->removeListener(this);
    });
    behaviorsOn_ = on;
}

// The order matters: the view is attached before arrangeButtons, which sets the focus only on an
// attached view, and the entries are collected before the two calls that walk them.
void MenuGalleryTalvek::onSetup()
{
    const ScopeTimer timer("<talvek::onSetup> %g ms", talvek::kTimerScale, talvek::kLogAboveMs);
    hideFocus();
    setBehaviors(true);
    // Reset before the view is attached, since the focus callback writes it from then on.
    focusOnButtons_ = false;
    view_.attach(layoutName().c_str(), [this](tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next) {
        onFocusChanged(previous, next);
    });
    collectEntries();
    visited_.fill(false);
    if (GuiNode* root = findChild("menu_root")) {
        if (GuiNode* container = view::layoutnodes::findBelow(*root, orlet::OlQID("talvek"))) {
            assignInfoNodes(*container);
        }
        arrangeButtons();
    }
    currentindex_ = -1;
    currentdata_.reset();
    quarnelpage_ = nullptr;
    detailopen_ = false;
    closeRequest = false;
    guardTime = 0.0f;
    backlock_ = false;
    tabreset_ = false;
    openingLock_ = false;
    if (GuiNode* signal = findChild("menu_signal")) {
        setSignalNode(signal);
        arrangeSignals();
        signal->hide(true);
    }
}

// Builds the list anew. Positions missing from the table or holding null are skipped, so an
// entry's place in the list is not its slot.
void MenuGalleryTalvek::collectEntries()
{
    entrylist_.clear();
    // arrangeButtons sets this only when the wide entry is listed; an old value would shift the
    // buttons of a list without it.
    wideindex_ = -1;
    const gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    if (resident == nullptr) {
        return;
    }
    const auto table = resident->packs().talvekData.table();
    const auto& rows = table->rows();
    const bool play = inPlay();
    for (std::int32_t position = 0; position < kSlots; ++position) {
        if (static_cast<std::size_t>(position) >= rows.size() || rows[static_cast<std::size_t>(position)] == nullptr) {
            continue;
        }
        // Positions 0 to 6 never reach the status test.
        if (position >= kAlwaysListed && !isStatusOpen(play, position)) {
            continue;
        }
        entrylist_.push_back({Row(table, rows[static_cast<std::size_t>(position)]), nullptr});
    }
    if (play && isStatusOpen(true, kReplacingSlot)) {
        // Searched by id, because skipped rows and gaps make the position unreliable.
        const auto replaced = std::find_if(entrylist_.begin(), entrylist_.end(),
                                           [](const Entry& e) { return idOf(e.row) == kReplacedId; });
        if (replaced != entrylist_.end()) {
            entrylist_.erase(replaced);
        }
    }
    // Companions of equal `sort` have no order of their own.
    std::sort(entrylist_.begin(), entrylist_.end(),
              [](const Entry& a, const Entry& b) { return a.row->sort() < b.row->sort(); });
}

// Hides all information nodes, then deals them out in list order, two to the wide entry. With the
// wide one third, the first four entries get nodes 01, 02, 03 and 05. Entries past the last node
// keep a null info.
void MenuGalleryTalvek::assignInfoNodes(GuiNode& container)
{
    for (std::int32_t n = 1; n <= kInfoNodes; ++n) {
        MenuApi::setVisible(&container, view::layoutnodes::numbered("talvek_info%02d", n).c_str(), false);
    }
    std::int32_t slot = 0;
    for (Entry& entry : entrylist_) {
        if (slot >= kInfoNodes) {
            break;
        }
        entry.info = MenuApi::findNode(&container, view::layoutnodes::numbered("talvek_info%02d", slot + 1).c_str());
        slot += idOf(entry.row) == kWideId ? 2 : 1;
    }
}

GuiNode* MenuGalleryTalvek::buttonGroup() const
{
    GuiNode* root = findChild("menu_root");
    return root != nullptr ? MenuApi::findNode(root, "grp_btn") : nullptr;
}

void MenuGalleryTalvek::hideSelectMarkers()
{
    MenuApi::setVisible(buttonGroup(), "select", false);
}

// p counts buttons and m counts entries; they part company after the wide entry. With that entry
// at p = 2, "btn_04" is hidden, wideindex_ becomes 3 and the next entry goes to "btn_05".
void MenuGalleryTalvek::arrangeButtons()
{
    GuiNode* group = buttonGroup();
    if (group == nullptr) {
        return;
    }
    hideSelectMarkers();
    std::size_t m = 0;
    for (std::int32_t p = 0; p < kInfoNodes; ++p, ++m) {
        const Entry* entry = m < entrylist_.size() ? &entrylist_[m] : nullptr;
        if (GuiNode* button = MenuApi::findNode(group, view::layoutnodes::numbered("btn_%02d", p + 1).c_str())) {
            // The first button takes the focus when the screen opens, without the focus sound.
            if (p == 0 && view_.attached()) {
                mutefocussound_ = true;
                view_.focus(button);
            }
            if (entry != nullptr) {
                MenuApi::setImageIndex(button, "", idOf(entry->row) - 1);
                button->show(true);
            } else {
                button->hide(true);
            }
        }
        if (entry != nullptr && idOf(entry->row) == kWideId) {
            MenuApi::setVisible(group, view::layoutnodes::numbered("btn_%02d", p + 2).c_str(), false);
            wideindex_ = p + 1;
            ++p;
        }
    }
}

// Steps over the button hidden behind the wide entry: with wideindex_ 3, position 2 stays 2 and
// position 3 becomes button 4.
std::int32_t MenuGalleryTalvek::buttonOfPosition(std::int32_t position) const
{
    return wideindex_ >= 0 && position >= wideindex_ ? position + 1 : position;
}

// The reverse of buttonOfPosition: with wideindex_ 3, button 4 gives position 3, and the hidden
// button 3 falls back to 2, the wide entry.
std::int32_t MenuGalleryTalvek::positionOfButton(std::int32_t button) const
{
    return wideindex_ >= 0 && button >= wideindex_ ? button - 1 : button;
}

std::vector<std::int32_t> MenuGalleryTalvek::listedIds() const
{
    std::vector<std::int32_t> ids;
    for (const Entry& entry : entrylist_) {
        ids.push_back(idOf(entry.row));
    }
    return ids;
}

// Any position outside the slots, such as the -1 of no selection, reads as not visited.
bool MenuGalleryTalvek::visited(std::int32_t position) const
{
    return position >= 0 && position < kSlots && visited_[static_cast<std::size_t>(position)];
}

// Undoes onSetup. The entries are cleared only after the loop, which needs their information
// nodes.
void MenuGalleryTalvek::onTerm()
{
    setBehaviors(false);
    view_.detach();
    for (Entry& entry : entrylist_) {
        if (entry.info == nullptr) {
            continue;
        }
        const struct {
            const char* scroll;
            const char* tags[2];
        } copies[] = {{"slv_skill", {"dupli_skiltitle", "dupli_skilinfo"}},
                      {"slv_vessik", {"dupli_zqtitle", "dupli_zqinfo"}}};
        for (const auto& page : copies) {
            tvn::gui::IGuiScrollviewComponent* scroll = MenuApi::findScrollviewNode(entry.info, page.scroll);
            tvn::gui::IGuiNode* content = scroll != nullptr ? scroll->getView() : nullptr;
            // Removes the tagged copies from the scroll contents; they would otherwise still be
            // there when the layout is set up again.
            for (const char* tag : page.tags) {
                if (content != nullptr) {
                    content->deleteDuplicatesByTag(orlet::OlQID(tag));
                }
            }
        }
    }
    entrylist_.clear();
    currentdata_.reset();
    // Gives the game input back only if this screen still holds the lock.
    if (openingLock_) {
        lockGameInput(false);
        openingLock_ = false;
    }
    closeRequest = false;
    guardTime = 0.0f;
    quarnelpage_ = nullptr;
    backlock_ = false;
    tabreset_ = false;
}

void MenuGalleryTalvek::setLocalizedTextures(bool on)
{
    swapLocalizedTextures(on, kTalvekTextures.data(), static_cast<std::int32_t>(kTalvekTextures.size()));
}

void MenuGalleryTalvek::update(float dt)
{
    arrangeSignals();
    // Counts up from the 0 set in onSetup and stops at the guard time.
    guardTime = std::min(guardTime + dt, kInputGuardSeconds);
}

// backlock_ is tested first, so under it the touch is not even offered to takeDetailBack.
bool MenuGalleryTalvek::onInputEnd(std::int32_t count, std::int32_t type)
{
    return !backlock_ && takeDetailBack(count, type, detailopen_, [this] { leaveEntry(); });
}

// The way out of an open detail, shared by the back button and the touch gesture.
void MenuGalleryTalvek::leaveEntry()
{
    closeDetail();
    detailopen_ = false;
    hideSelectMarkers();
}

void MenuGalleryTalvek::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                        std::int32_t)
{
    onButtonSignal(param);
}

void MenuGalleryTalvek::onButtonSignal(const orlet::OlQID& signal)
{
    if (signal == orlet::OlQID("to_back")) {
        // Back works in two stages: the first closes an open detail, the next asks for the screen
        // to close.
        if (detailopen_) {
            leaveEntry();
        } else {
            closeRequest = true;
        }
        MenuSoundPlayer::instance().playSe(uisound::kCancel);
        return;
    }
    // Both arrows set up the current page again; the direction is not passed on.
    if (signal == orlet::OlQID("sel_zq_l") || signal == orlet::OlQID("sel_zq_r")) {
        setupQuarnel(quarnelpage_);
        MenuSoundPlayer::instance().playSe(uisound::kDecide);
        return;
    }
    for (std::int32_t n = 1; n <= kInfoNodes; ++n) {
        const std::string name = view::layoutnodes::numbered("sel_btn_%02d", n);
        if (signal != orlet::OlQID(name.c_str())) {
            continue;
        }
        hideSelectMarkers();
        // The signal carries a button number, not a list position. With the wide entry third,
        // "sel_btn_05" opens position 3, yet the marker below belongs on "btn_05".
        changeTalvek(positionOfButton(n - 1));
        GuiNode* button = MenuApi::findNode(buttonGroup(), view::layoutnodes::numbered("btn_%02d", n).c_str());
        MenuApi::setVisible(button, "select", true);
        MenuSoundPlayer::instance().playSe(uisound::kDecide);
        return;
    }
}

void MenuGalleryTalvek::onButtonSetChanged(tvn::gui::IGuiNode* set, std::int32_t, std::int32_t newIndex)
{
    GuiNode* node = set != nullptr ? set->getNode() : nullptr;
    if (node != nullptr && newIndex >= 0) {
        MIREL_LOG_DEBUG("[onButtonSetChanged] name: %s   tag: %s", node->getName().c_str(), node->getTag().c_str());
    }
}

// Only "tab_page" fills a detail page; other tabs are just logged.
void MenuGalleryTalvek::onTabChanged(tvn::gui::IGuiNode* tab, std::int32_t, std::int32_t newIndex)
{
    GuiNode* node = tab != nullptr ? tab->getNode() : nullptr;
    if (node == nullptr || newIndex < 0) {
        return;
    }
    if (node->getName() != orlet::OlQID("tab_page")) {
        MIREL_LOG_DEBUG("[onTabChanged] name: %s   tag: %s", node->getName().c_str(), node->getTag().c_str());
        return;
    }
    tvn::gui::IGuiTabComponent* face = node->asTabFace();
    tvn::gui::IGuiNode* page = face != nullptr ? face->getPage(newIndex) : nullptr;
    setupDetail(newIndex, page != nullptr ? page->getNode() : nullptr);
    // A tab switched while its parent is hidden makes no sound.
    if (node->getParent() != nullptr && node->getParent()->isVisible()) {
        MenuSoundPlayer::instance().playSe(uisound::kDecide);
    }
    // The focus change that follows the new page stays silent.
    mutefocussound_ = true;
}

// Also remembers whether the focus is within the button group; losing the focus altogether counts
// as outside.
void MenuGalleryTalvek::onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next)
{
    focusMovedTo(previous, next, mutefocussound_, "");
    focusOnButtons_ = next != nullptr && isUnder(next->getNode(), orlet::OlQID("grp_btn"));
}

} // namespace mirel::app::menu
