// Opening and closing an entry: its information page with the opening
// animation that holds input, the card, skill and ability pictures it
// registers, the closing animation that rewinds its tabs, and the stamp of
// the companion's last visit.
#include <string>

#include "dravel/fw/time/ScopeTimer.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/gamedata/zym/TalvekEntry.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryTalvek.h"
#include "game/app/menu/MenuGalleryTalvek_local.h"
#include "game/app/util/DebugAssert.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace mirel::app::menu {
namespace {

using dravel::fw::time::ScopeTimer;
using GuiNode = tvn::gui::GuiNode;

// Changing entries runs in two halves: changeTalvek moves currentindex_, starts the old page's
// closing and the new page's opening and takes the input lock, and onEndAnimation later hides the
// old page and gives input back. Where playAnimation reports false, no end will be signalled, so
// the caller does that second half at once. currentindex_ links the halves: it must already name
// the new entry when "in_start" ends, or the lock is not released.
const orlet::OlQID kInStart("in_start");
const orlet::OlQID kOutStart("out_start");

// Tells an information page by its parent's name, so it also holds for a page that is no longer
// the shown one.
bool isInfoNode(const GuiNode& node)
{
    return node.getParent() != nullptr && node.getParent()->getName() == orlet::OlQID("talvek");
}

bool isBelow(const GuiNode& node, const GuiNode& ancestor)
{
    // The walk starts at the parent, so a node does not count as below itself.
    for (const GuiNode* up = node.getParent(); up != nullptr; up = up->getParent()) {
        if (up == &ancestor) {
            return true;
        }
    }
    return false;
}

// A tab moved by the menu itself sets no page up.
void rewindTabs(GuiNode* info, bool& tabreset)
{
    if (tvn::gui::IGuiTabComponent* tabs = MenuApi::findTabNode(info, "tab_page")) {
        // The flag is up only while select runs, so a later tab change by the player still sets
        // its page up.
        tabreset = true;
        tabs->select(0);
        tabreset = false;
    }
}

// The stamp goes to the system-wide record, even from the story's form; a slot outside the record
// is passed over.
void stampLastVisit(std::int32_t slot)
{
    auto* product = gamedata::zym::GameDataRoot::instance();
    if (product != nullptr && gamedata::zym::isTalvekSlot(slot)) {
        product->system.statusChara[static_cast<std::size_t>(slot)].lastSeeMenuTime = gamedata::zym::nowSeconds();
    }
}

} // namespace

GuiNode* MenuGalleryTalvek::shownInfo() const
{
    // The range test also covers -1, the index after closeDetail.
    if (currentindex_ < 0 || static_cast<std::size_t>(currentindex_) >= entrylist_.size()) {
        return nullptr;
    }
    return entrylist_[static_cast<std::size_t>(currentindex_)].info;
}

bool MenuGalleryTalvek::shownVisited() const
{
    return visited(currentindex_);
}

std::int32_t MenuGalleryTalvek::shownSlot() const
{
    // closeDetail leaves currentdata_ alone, so closing an entry does not by itself reset this to
    // -1.
    return currentdata_ != nullptr ? slotOf(*currentdata_) : -1;
}

void MenuGalleryTalvek::markVisited()
{
    // visited_ is indexed by list position, not by companion slot, and holds kSlots flags.
    if (currentindex_ >= 0 && currentindex_ < kSlots) {
        visited_[static_cast<std::size_t>(currentindex_)] = true;
    }
}

void MenuGalleryTalvek::registerAsset(const std::string& name, const std::string& file)
{
    // Columns may be empty and companions may share a card, so empty names and loaded pictures are
    // skipped. The path has to be set before the load that uses it.
    if (!name.empty() && isImageAssetLoaded(name.c_str()) == 0) {
        setImageAssetPath(name.c_str(), file.c_str());
        loadImageAsset(name.c_str());
    }
}

void MenuGalleryTalvek::changeTalvek(std::int32_t position)
{
    const ScopeTimer timer("<talvek::changeTalvek> %g ms", talvek::kTimerScale, talvek::kLogAboveMs);
    if (position < 0 || static_cast<std::size_t>(position) >= entrylist_.size()) {
        return;
    }
    // Set before the test for the same position, so choosing the shown entry again still counts as
    // open although nothing is replayed.
    detailopen_ = true;
    if (position == currentindex_) {
        return;
    }
    if (GuiNode* signal = signalNode()) {
        signal->show(true);
    }
    const std::int32_t previous = currentindex_;
    currentindex_ = position;
    // An entry is marked visited when it is left, not when it opens, so this is still false during
    // its first opening.
    const bool wasVisited = visited(position);
    if (previous >= 0 && static_cast<std::size_t>(previous) < entrylist_.size()) {
        GuiNode* old = entrylist_[static_cast<std::size_t>(previous)].info;
        if (old != nullptr && old->isVisibleIgnoringParent()) {
            // With a closing animation the page stays visible until onEndAnimation hides it and
            // rewinds its tabs; without one both happen here.
            if (!old->playAnimation(kOutStart)) {
                old->hide(true);
                rewindTabs(old, tabreset_);
            }
            visited_[static_cast<std::size_t>(previous)] = true;
        }
    }
    Entry& entry = entrylist_[static_cast<std::size_t>(position)];
    if (entry.info == nullptr) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "node");
        return;
    }
    if (entry.row == nullptr) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "epkTalvek_");
        return;
    }
    currentdata_ = entry.row;
    const std::int32_t talvekindex = slotOf(*entry.row);
    MIREL_ASSERT(talvekindex >= 0);
    const std::int32_t slot = talvekindex;
    entry.info->show(true);
    const bool animating = entry.info->playAnimation(kInStart);

    // Id "9" gives slot 8, which shares card 5: the names are "40_tarot_05a" and "40_tarot_05ab",
    // loaded from "40_status/40_tarot_05a.webp" and its "ab" partner.
    const std::string card = view::layoutnodes::numbered("40_tarot_%02d", cardNumber(slot));
    for (const char* side : {"a", "ab"}) {
        const std::string name = card + side;
        registerAsset(name, "40_status/" + name + ".webp");
    }
    MenuApi::setImage(entry.info, "tarot", (card + "a").c_str());
    MenuApi::setImage(entry.info, "tarot_b", (card + "ab").c_str());
    // Skill and ability pictures are registered on openings before the entry's first leaving;
    // later ones rely on what is already registered.
    if (!wasVisited) {
        registerPictures(*entry.row, slot);
    }
    rewindTabs(entry.info, tabreset_);
    tvn::gui::IGuiTabComponent* tabs = MenuApi::findTabNode(entry.info, "tab_page");
    tvn::gui::IGuiNode* first = tabs != nullptr ? tabs->getPage(0) : nullptr;
    // The rewind above is muted by tabreset_, so the first page has to be filled here explicitly.
    setupDetail(0, first != nullptr ? first->getNode() : nullptr);
    stampLastVisit(slot);

    if (layout() != nullptr) {
        layout()->setInputEnabled(false);
    }
    // Both locks are taken together with openingLock_, which releaseOpeningLock needs set in order
    // to undo them.
    lockGameInput(true);
    openingLock_ = true;
    backlock_ = true;
    // Without its animation nothing would end the opening: it ends at once.
    if (!animating) {
        releaseOpeningLock(entry.info);
    }
}

void MenuGalleryTalvek::registerPictures(const dravel::epk::autogen::TALVEK_DATA& row, std::int32_t slot)
{
    // The slot is written without padding: slot 3 reads from "40_chara3/".
    const std::string folder = "40_chara" + std::to_string(slot) + "/";
    const auto addSkill = [this, &folder](const talvek::SkillColumns& skill) {
        const std::string picture = skillPicture(skill);
        registerAsset(picture, folder + picture + ".webp");
    };
    addSkill(talvek::roleSkill(row, 1));
    // The first role skill is registered unconditionally, the second only when its text column is
    // filled.
    if (*talvek::orEmpty(row.role_skill_2()) != '\0') {
        addSkill(talvek::roleSkill(row, 2));
    }
    // Skills and abilities are numbered from 1, and personalSkill answers any number past 4 with
    // the fifth skill's columns.
    for (std::int32_t n = 1; n <= row.countSkills(); ++n) {
        addSkill(talvek::personalSkill(row, n));
    }
    for (std::int32_t n = 1; n <= row.countQuarnels(); ++n) {
        // Ability pictures lie in one folder for all companions, unlike the skill pictures.
        const std::string picture = talvek::orEmpty(talvek::quarnel(row, n).picture);
        registerAsset(picture, "41_quarnel/" + picture + ".webp");
    }
}

void MenuGalleryTalvek::releaseOpeningLock(GuiNode* info)
{
    // Two animations can end one opening, the page's own and that of "page1"; the flag lets only
    // the first of them unlock the game's input.
    if (openingLock_) {
        if (layout() != nullptr) {
            layout()->setInputEnabled(true);
        }
        lockGameInput(false);
        openingLock_ = false;
    }
    backlock_ = false;
    if (GuiNode* button = talvek::below(info, "button1"); button != nullptr && view_.attached()) {
        // Raised before the focus moves, because this move is the menu's and not the player's.
        mutefocussound_ = true;
        view_.focus(button);
    }
}

void MenuGalleryTalvek::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    GuiNode* named = node != nullptr ? node->getNode() : nullptr;
    if (named == nullptr) {
        return;
    }
    if (label == kInStart) {
        // Only the opening entry's node ends its opening: the layout plays
        // every node's first label as it opens.
        GuiNode* shown = shownInfo();
        if (shown == nullptr) {
            return;
        }
        // On an entry visited before, the end of "page1" inside it is enough, so input can return
        // before the whole page's opening has ended.
        if (named == shown) {
            releaseOpeningLock(named);
        } else if (shownVisited() && named->getName() == orlet::OlQID("page1") && isBelow(*named, *shown)) {
            releaseOpeningLock(shown);
        }
    } else if (label == kOutStart && isInfoNode(*named)) {
        // Goes by the node rather than currentindex_, which by now is -1 or names the next entry.
        named->hide(true);
        rewindTabs(named, tabreset_);
    }
}

void MenuGalleryTalvek::closeDetail()
{
    if (currentindex_ >= 0 && static_cast<std::size_t>(currentindex_) < entrylist_.size()) {
        // Kept because currentindex_ is cleared before the entry's button is looked up.
        const std::int32_t shown = currentindex_;
        if (GuiNode* info = entrylist_[static_cast<std::size_t>(shown)].info) {
            if (!info->playAnimation(kOutStart)) {
                info->hide(true);
                rewindTabs(info, tabreset_);
            }
            markVisited();
        }
        currentindex_ = -1;
        // Focus returns to the closed entry's button only if it is not already in the button
        // group. Button names count from 1: button 4 is "btn_05".
        if (!focusOnButtons_ && view_.attached()) {
            mutefocussound_ = true;
            view_.focus(MenuApi::findNode(
                buttonGroup(), view::layoutnodes::numbered("btn_%02d", buttonOfPosition(shown) + 1).c_str()));
        }
    }
    // Also resets an index that lay outside the list and so skipped the block above.
    currentindex_ = -1;
    if (GuiNode* signal = signalNode()) {
        signal->hide(true);
    }
}

} // namespace mirel::app::menu
