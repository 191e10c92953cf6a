// The day timeline's list: one item a scene of the shown day, the day
// buttons, the focused scene's texts and the window of thumbnails loaded
// around the focus.
#include <cstdint>
#include <string>

#include "game/app/krkrz/base/ScopeTimer.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuControl.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/timeline/FlowSceneOrder.h"
#include "game/app/util/DebugAssert.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

// Statuses 0 to 22 have a route-progress icon frame.
constexpr std::int32_t kDayStatusIconCount = 23;

// Null when there is no list or no such item.
GuiNode* dayItemNode(tvn::gui::IGuiListComponent* list, std::int32_t index)
{
    tvn::gui::IGuiListItemComponent* item = list != nullptr ? list->getItem(index) : nullptr;
    return item != nullptr ? item->getNode() : nullptr;
}

void showDayNode(GuiNode* node, bool shown)
{
    if (node != nullptr) {
        shown ? node->show(true) : node->hide(true);
    }
}

void playDayLabel(GuiNode* node, const char* label)
{
    if (node != nullptr) {
        node->playAnimation(orlet::OlQID(label));
    }
}

} // namespace

// Rebuilds the list for the day the timeline stands on. The order matters: thumbnails are cleared,
// the window is marked, items are filled, and only then is the focus placed.
void MenuControl::setupTl()
{
    const krkrz::ScopeTimer timer("<control(timeline)::setupTl::atclist> %g ms", 1000.0, 1.0);
    const auto size = static_cast<std::int32_t>(timeline_.size());
    const std::int32_t start = timeline_.todayStart();
    const std::string date = timeline_.getTodayData(0, false)->date;
    std::int32_t count = 0;
    // A day is the unbroken run of entries that share the first one's date. With start 4 and
    // entries 4 to 6 on that date, count is 3.
    while (start + count < size && timeline_.getTodayData(count, false)->date == date) {
        ++count;
    }
    // The current entry's position within the day, negative when it lies before the day's start.
    const std::int32_t index = timeline_.current() - start;
    // With the current scene at position 2, the focus call for item 0 below is swallowed, so it
    // neither writes that item's texts nor moves the thumbnail window away from 2. The first focus
    // that does get through plays no sound.
    ignoreNextFocus_ = index > 0;
    quietNextFocus_ = true;
    // This clears the wanted flags, so it has to come before markTexWindow sets them.
    resetThumbnails();
    // The window first, so the items start loading only what it holds.
    if (index >= 0) {
        markTexWindow(index);
    }
    if (list_ != nullptr) {
        list_->createItems(count, 1, count);
        for (std::int32_t item = 0; item < count; ++item) {
            onListItemSetup(item);
        }
        // The list's own first focus goes to its first item.
        if (count > 0) {
            onItemFocused(0);
        }
        if (index > 0 && index < count) {
            list_->setCursorIndex(index);
            list_->scrollToItem(index);
            onItemFocused(index);
        }
    }
    setupDayButtons(count);
}

// Expects the number of scenes in the shown day, as counted by setupTl. dayDirection_ tells which
// way the reader last paged, and only that side's button plays "on_start".
void MenuControl::setupDayButtons(std::int32_t count)
{
    const std::int32_t start = timeline_.todayStart();
    GuiNode* before = MenuApi::findNode(root_, "btn_bfrday");
    showDayNode(before, start > 0);
    playDayLabel(before, dayDirection_ < 0 ? "on_start" : "off");

    // Entries left after the day: with 10 in all, start 4 and count 3, three remain.
    const bool laterDay = static_cast<std::int32_t>(timeline_.size()) - (start + count) > 0;
    GuiNode* next = MenuApi::findNode(root_, "btn_nxtday");
    if (tvn::gui::IGuiButtonComponent* button = MenuApi::findButtonNode(root_, "btn_nxtday")) {
        button->setButtonEnabled(laterDay);
    }
    // The button for the next day usually stays visible but disabled when no later day exists. It
    // is hidden for a single scene without a date, or when nothing follows and the timeline
    // reports an ending.
    const bool undatedSingle = count == 1 && timeline_.getTodayData(0, false)->date.empty();
    showDayNode(next, !(undatedSingle || (!laterDay && timeline_.ending())));
    // "disable" comes before the paging direction, so arriving on the last day shows the disabled
    // look.
    playDayLabel(next, !laterDay ? "disable" : dayDirection_ >= 1 ? "on_start" : "off");
}

// Marks which list positions should hold a texture, reaching kTexWindowReach to each side of the
// index. Index 20 wants 10 to 30, and index 3 wants 0 to 13. It only sets requests; the textures
// act on them when they are updated.
void MenuControl::markTexWindow(std::int32_t index)
{
    if (index >= kTexInfoMax) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "index < TEX_INFO_MAX");
        return;
    }
    if (thumbnails_ == nullptr) {
        return;
    }
    for (std::int32_t position = 0; position < kTexInfoMax; ++position) {
        const bool wanted = position == index || (position < index && position >= index - kTexWindowReach) ||
                            (position > index && position <= index + kTexWindowReach && position < kTexInfoMax - 1);
        Thumbnail& thumbnail = (*thumbnails_)[static_cast<std::size_t>(position)];
        thumbnail.wanted = wanted;
        // The two requests are always opposites, so a position leaving the window is asked to
        // release its texture.
        thumbnail.texture.setLoadRequest(wanted);
        thumbnail.texture.setReleaseRequest(!wanted);
    }
}

// Fills one item from the record at the same offset in the day. Positions from kTexInfoMax on have
// no thumbnail slot and are left unfilled.
void MenuControl::onListItemSetup(std::int32_t index)
{
    const krkrz::ScopeTimer timer("<control(timeline)::onListItemSetup> %g ms", 1000.0, 1.0);
    if (index >= kTexInfoMax) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "index < TEX_INFO_MAX");
        return;
    }
    if (thumbnails_ == nullptr) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "texinfo_");
        return;
    }
    GuiNode* node = dayItemNode(list_, index);
    const timeline::TimelineManager::DataPtr record = timeline_.getTodayData(index, false);
    // Cuts the name at its first dot, so "a.png" gives "a"; a name without a dot is kept whole.
    const std::string thumbnail = record->thumbnail.substr(0, record->thumbnail.find('.'));
    // A negative frame, from an empty name or from the lookup, hides the image instead of
    // selecting a frame.
    const std::int32_t frame = thumbnail.empty() ? -1 : timeline::flowSceneIndex(thumbnail);
    if (frame >= 0) {
        MenuApi::setImageIndex(node, "img_thumb", frame);
    }
    MenuApi::setVisible(node, "img_thumb", frame >= 0);
    Thumbnail& slot = (*thumbnails_)[static_cast<std::size_t>(index)];
    slot.texture.reset();
    slot.texture.setTarget(node, record->thumbnail);
    // The load request is given again after the reset, from the flag markTexWindow left, so only
    // items inside the window start loading.
    slot.texture.setLoadRequest(slot.wanted);
    const bool statusIcon = record->status >= 0 && record->status < kDayStatusIconCount;
    if (statusIcon) {
        MenuApi::setImageIndex(node, "icon_koryaku", record->status);
    }
    MenuApi::setVisible(node, "icon_koryaku", statusIcon);
    // currentCopy is compared as an absolute index: start 4 and item 2 stand for entry 6.
    const bool current = timeline_.todayStart() + index == timeline_.currentCopy();
    MenuApi::setVisible(node, "choices", current);
    MenuApi::setVisible(node, "focus", current);
    MenuApi::setVisible(node, "select", false);
    MenuApi::setVisible(node, "txt_tmp", false);
}

// Moves the thumbnail window to the item and shows its scene's texts. Both setupTl and
// stepToScrollTarget call it directly, besides the list's own cursor event.
void MenuControl::onItemFocused(std::int32_t index)
{
    if (ignoreNextFocus_) {
        ignoreNextFocus_ = false;
        return;
    }
    markTexWindow(index);
    // While the question is open, focusing another item leaves the texts and focusedIndex_ on the
    // earlier scene. The timer starts only when it has run out, so quick moves do not extend it.
    if (pendingDialog_ >= 0 && index != chosenIndex_) {
        if (timer_ <= 0.0f) {
            timer_ = kPendingFocusSeconds;
        }
        return;
    }
    focusedIndex_ = index;
    const timeline::TimelineManager::DataPtr record = timeline_.getTodayData(index, true);
    GuiNode* info = MenuApi::findNode(root_, "scene_info");
    MenuApi::setText(info, "txt_scene", record->title);
    MenuApi::setText(info, "txt_info", record->text);
    MenuApi::setImageIndex(info, "icon_route", record->route);
    if (record->status >= 0) {
        MenuApi::setImageIndex(info, "icon_koryaku", record->status);
    }
    MenuApi::setVisible(info, "icon_koryaku", false);
    MenuApi::setText(root_, "txt_days", record->date);
    if (!quietNextFocus_) {
        MenuSoundPlayer::instance().playSe(kSeFocus);
    }
    // Cleared only by a focus that got this far, so a swallowed one does not use up the silence.
    quietNextFocus_ = false;
}

// Empties the slots but keeps the array, which lives from onSetup to onTerm.
void MenuControl::resetThumbnails()
{
    if (thumbnails_ == nullptr) {
        return;
    }
    for (Thumbnail& thumbnail : *thumbnails_) {
        thumbnail.texture.reset();
        thumbnail.wanted = false;
    }
}

void MenuControl::updateThumbnails()
{
    if (thumbnails_ == nullptr) {
        return;
    }
    for (Thumbnail& thumbnail : *thumbnails_) {
        thumbnail.texture.update();
    }
}

// The pointer is into the thumbnail array, so it must not be kept past onTerm.
const MenuTexInfo* MenuControl::thumbnail(std::int32_t index) const
{
    if (thumbnails_ == nullptr || index < 0 || index >= kTexInfoMax) {
        return nullptr;
    }
    return &(*thumbnails_)[static_cast<std::size_t>(index)].texture;
}

bool MenuControl::thumbnailWanted(std::int32_t index) const
{
    return thumbnails_ != nullptr && index >= 0 && index < kTexInfoMax &&
           (*thumbnails_)[static_cast<std::size_t>(index)].wanted;
}

} // namespace mirel::app::menu
