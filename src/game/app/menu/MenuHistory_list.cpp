// The history's rows: one list item per backlog page, sized to its wrapped
// text, with its voice button, and the focus sound of view "history".
#include <algorithm>

#include "dravel/fw/util/Language.h"
#include "dravel/fw/view/View.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuHistory.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/view/ViewBase.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

using fw::backlog::BacklogManager;
using tvn::gui::GuiNode;

constexpr const char* kHistoryList = "lst_history";
constexpr const char* kHistoryView = "history";
constexpr const char* kHistoryBack = "to_back";
constexpr const char* kRowVoice = "voice";
constexpr std::int32_t kRowDecideSe = 0;
constexpr std::int32_t kRowFocusSe = 14;

GuiNode* childOf(GuiNode* item, const char* name)
{
    return MenuApi::findNode(item, name);
}

void showNode(GuiNode* node, bool shown)
{
    if (node != nullptr) {
        shown ? node->show(true) : node->hide(true);
    }
}

// Line breaks plus one: "a\nb" counts 2 and an empty text 1, so the result less one is never
// negative.
std::size_t lineCount(const std::string& text)
{
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

// Forgets the old nodes, makes the items and measures the row template. The items are made here
// once; later changes only fill, size, show or hide them.
void MenuHistory::setupList()
{
    for (Row& row : rows_) {
        row = Row{};
    }
    rowCount_ = 0;
    list_ = MenuApi::findListNode(findChild("menu_history"), kHistoryList);
    if (list_ == nullptr) {
        return;
    }
    // Listening first: each row's nodes are kept as it is made.
    list_->addBehavior(this);
    list_->createItems(1, kHistoryListMax, kHistoryListMax);
    // The items tell their listeners they were made at their relayout.
    if (GuiNode* node = list_->getNode()) {
        node->relayoutRecursive();
    }
    if (tvn::gui::IGuiListItemComponent* face = list_->getItemTemplate()) {
        GuiNode* item = face->getNode();
        GuiNode* text = childOf(item, "txt_log");
        if (item != nullptr && text != nullptr) {
            // For an item 80 high with its text at 10 and 50 high, top is 10 and bottom is 80 - 10
            // - 50 = 20. The clamp keeps bottom at 0 when the text reaches past the item.
            measures_.top = text->getPosition()[1];
            measures_.bottom = std::max(0.0f, item->getSize()[1] - text->getPosition()[1] - text->getSize()[1]);
            measures_.lastMargin = measures_.top;
            measures_.textHeight = text->getSize()[1];
        }
    }
}

// Stores the row's nodes under the item's index, which is also the index of the backlog page the
// row shows. An index outside rows_ is reported and dropped.
void MenuHistory::onItemCreated(tvn::gui::ListItemComponentNode* item)
{
    tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    if (face == nullptr) {
        return;
    }
    const std::int32_t index = face->getIndex();
    if (index < 0 || index >= kHistoryListMax) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "index < HistoryListMax");
        return;
    }
    Row& row = rows_[static_cast<std::size_t>(index)];
    row.item = face->getNode();
    GuiNode* text = childOf(row.item, "txt_log");
    row.text = text != nullptr ? text->asTextFace() : nullptr;
    if (row.text != nullptr) {
        // The backlog wraps the text to the row's width itself.
        row.text->setPreWrapped(true);
        row.text->setWrap(false);
    }
    row.voice = childOf(row.item, kRowVoice);
    if (row.voice != nullptr) {
        row.voice->playAnimation(orlet::OlQID("off"));
    }
    row.voiceAnim = childOf(row.item, "voice_anim");
    row.focus = childOf(row.item, "focus");
    showNode(row.focus, false);
    // The highest index seen plus one, so the order in which the items are made does not matter.
    rowCount_ = std::max(rowCount_, index + 1);
    showNode(row.item, true);
}

// An item without a list face gives row -1, which leaves the cursor alone but still goes to
// onItemDecided, so a pending decide input is used up.
void MenuHistory::onItemClicked(tvn::gui::ListItemComponentNode* item)
{
    const tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    const std::int32_t row = face != nullptr ? face->getIndex() : -1;
    // A pointer has no cursor of its own: the clicked row is the one the
    // jump key acts on.
    if (row >= 0) {
        selectRow(row);
    }
    onItemDecided(row);
}

void MenuHistory::onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t,
                                  std::int32_t)
{
    // A button press is no row decision: a decide input left pending would turn the next click on
    // a row into a jump.
    decideInput_ = false;
    if (param == orlet::OlQID(kHistoryBack)) {
        // Only a request, as with the close keys; nothing is closed from inside the button's
        // callback.
        closeRequest = true;
        return;
    }
    GuiNode* node = button != nullptr ? button->getNode() : nullptr;
    if (node == nullptr || node->getName() != orlet::OlQID(kRowVoice)) {
        return;
    }
    playVoice(rowOfNode(node));
    MenuSoundPlayer::instance().playSe(kRowDecideSe);
}

// Climbs from the node itself to the nearest list item, so it works for the voice button at any
// depth in the row. -1 means that the node lies in no item.
std::int32_t MenuHistory::rowOfNode(GuiNode* node) const
{
    for (GuiNode* up = node; up != nullptr; up = up->getParent()) {
        if (tvn::gui::IGuiListItemComponent* face = up->asListItemFace()) {
            return face->getIndex();
        }
    }
    return -1;
}

void MenuHistory::attachView()
{
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        view_ = game->findView(kHistoryView);
    }
    if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
        // The handler holds `this`, so it must be cleared in detachView before the menu goes.
        view->setFocusChangedHandler(
            [this](view::ViewBase::Element* from, view::ViewBase::Element* to) { onFocusChanged(from, to); });
    }
}

// The view is shared and can live on after this menu lets go of it, hence the handlers are cleared
// before the pointer is reset.
void MenuHistory::detachView()
{
    if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
        view->clearInputHandlers();
    }
    view_.reset();
}

// A sound needs a move between two different elements; a first focus, with nothing before it, is
// silent. The silence holds for one report and is used up even when no sound was due.
void MenuHistory::onFocusChanged(const tvn::gui::IGuiElement* from, const tvn::gui::IGuiElement* to)
{
    if (!silentFocus_ && from != nullptr && to != nullptr && from != to) {
        MenuSoundPlayer::instance().playSe(kRowFocusSe);
    }
    silentFocus_ = false;
}

// With 12 pages this selects row 11. Without a list the row is still noted in selectedRow_, and an
// empty backlog leaves -1 there.
void MenuHistory::showLastRow()
{
    const BacklogManager* backlog = BacklogManager::instance();
    if (backlog == nullptr || backlog->pageCount() == 0) {
        selectedRow_ = -1;
        return;
    }
    const auto last = static_cast<std::int32_t>(backlog->pageCount()) - 1;
    selectRow(last);
    if (list_ == nullptr) {
        return;
    }
    list_->scrollToItem(last);
    focusRow(nullptr, rows_[static_cast<std::size_t>(last)].item, true);
}

void MenuHistory::focusRow(GuiNode* from, GuiNode* to, bool silent)
{
    if (to == nullptr) {
        return;
    }
    // The cursor's mark stands on the focused row alone; the view moves no
    // marks of the list's rows.
    for (const Row& row : rows_) {
        showNode(row.focus, row.item == to);
    }
    // Set ahead of the focus call, because the report that reads it can only come after that call
    // has begun.
    silentFocus_ = silent;
    // A moved record reaches the focus handler at the view's next update;
    // without one no handler runs, and the silence must not outlast this.
    if (view_ == nullptr || view_->focusElement(to, false) == nullptr) {
        onFocusChanged(from, to);
    }
}

// Up and Down held together cancel each other. The step may lead to -1 or past the last page;
// moveCursorTo turns such rows away, so the cursor stops at the ends instead of wrapping.
void MenuHistory::readCursorKeys()
{
    tvn::gui::GuiManager* manager = layout() != nullptr ? layout()->getManager() : nullptr;
    const tvn::gui::GuiTouchManager* touches = manager != nullptr ? manager->getTouchManager() : nullptr;
    if (touches == nullptr || list_ == nullptr || !layout()->isInputEnabled()) {
        return;
    }
    // The repeat word holds the first press too, as the lists read it: the
    // d-pad, the left stick and the keys mapped to them.
    const std::uint32_t repeat = touches->getRepeatMask();
    const bool up = (repeat & manager->getUpInputMask(false, false, false)) != 0;
    const bool down = (repeat & manager->getDownInputMask(false, false, false)) != 0;
    if (up != down) {
        moveCursorTo(selectedRow() + (up ? -1 : 1));
    }
}

void MenuHistory::moveCursorTo(std::int32_t row)
{
    const BacklogManager* backlog = BacklogManager::instance();
    const std::int32_t from = selectedRow();
    // The limit is the smaller of the page count and the row table: with 12 pages, row 12 is
    // refused although its item exists.
    if (backlog == nullptr || list_ == nullptr || row < 0 || row == from ||
        static_cast<std::size_t>(row) >= std::min<std::size_t>(backlog->pageCount(), rows_.size())) {
        return;
    }
    GuiNode* to = rows_[static_cast<std::size_t>(row)].item;
    if (to == nullptr) {
        return;
    }
    selectRow(row);
    list_->scrollItemIntoView(to);
    // A cursor that stood on no valid row gives a null start, which onFocusChanged treats as a
    // first focus.
    GuiNode* fromNode = from >= 0 && from < kHistoryListMax ? rows_[static_cast<std::size_t>(from)].item : nullptr;
    focusRow(fromNode, to, false);
}

// The row is kept here and in the list's cursor. The list is told only of rows it has, while
// selectedRow_ takes any value.
void MenuHistory::selectRow(std::int32_t row)
{
    selectedRow_ = row;
    if (list_ != nullptr && row >= 0 && row < list_->getItemCount()) {
        list_->setCursorIndex(row);
    }
}

// The list's own cursor counts as long as it has items; selectedRow_ answers before the layout is
// set up and after onTerm has let the list go.
std::int32_t MenuHistory::selectedRow() const
{
    return list_ != nullptr && list_->getItemCount() > 0 ? list_->getCursorIndex() : selectedRow_;
}

// Nothing happens when `first` is at or past the end of the table.
void MenuHistory::hideRowsFrom(std::size_t first)
{
    for (std::size_t row = first; row < rows_.size(); ++row) {
        showNode(rows_[row].item, false);
    }
}

void MenuHistory::showVoiceAnim(std::int32_t row, bool shown)
{
    if (row >= 0 && row < kHistoryListMax) {
        showNode(rows_[static_cast<std::size_t>(row)].voiceAnim, shown);
    }
}

// Only a row's first voice decides whether it gets the button: no voices, or a first one that is
// muted, means none. The page stores its own row number or -1.
void MenuHistory::markVoiceRows()
{
    BacklogManager* backlog = BacklogManager::instance();
    if (backlog == nullptr) {
        return;
    }
    for (std::size_t row = 0; row < backlog->pageCount(); ++row) {
        const BacklogManager::Entry& entry = backlog->pageEntry(row);
        const bool replayable = !entry.voices.empty() && !isVoiceMuted(entry.voices.front());
        backlog->page(row).voiceRow = replayable ? static_cast<std::int32_t>(row) : -1;
        showNode(rows_[row].voice, replayable);
    }
}

// Runs every frame but does its work only after the pages changed: it fills and sizes each row,
// then marks voices, hides spare rows and goes to the newest.
void MenuHistory::refreshList()
{
    BacklogManager* backlog = BacklogManager::instance();
    if (backlog == nullptr || !backlog->takePagesChanged()) {
        return;
    }
    const std::size_t pages = std::min<std::size_t>(backlog->pageCount(), rows_.size());
    const bool english = dravel::fw::getLanguage() == kEnglishLanguage;
    for (std::size_t index = 0; index < pages; ++index) {
        Row& row = rows_[index];
        if (row.item == nullptr || row.text == nullptr) {
            continue;
        }
        const std::string& text = backlog->pageEntry(index).wrappedText;
        // The rows move up by one page at a time: the row below usually
        // shows this text already, laid out.
        const Row* same = nullptr;
        // Works because rows are filled from the top, so those below still hold their old texts.
        // When A B C becomes B C D, row 0 finds B in row 1, row 1 finds C in row 2, and only row 2
        // has to lay out D.
        for (std::size_t later = index + 1; later < pages && same == nullptr; ++later) {
            if (rows_[later].text != nullptr && rows_[later].text->getText() == text) {
                same = &rows_[later];
            }
        }
        if (same != nullptr) {
            // Takes over the finished text image of the row below, which saves laying the same
            // text out again.
            row.text->setTextImage(text, same->text->getTextImage().get());
        } else if (row.text->getText() != text) {
            row.text->setText(text);
        }
        float width = 0.0f;
        float height = 0.0f;
        row.text->getTextSize(width, height, false);
        // The text node takes its text's height as the row does: a reading over a line or a second line
        // would be drawn past the box of one plain line.
        if (GuiNode* node = childOf(row.item, "txt_log")) {
            node->setSize(node->getSize()[0], std::max(measures_.textHeight, height));
        }
        if (english) {
            // Three lines lose 1.5 * 2 = 3. The text node was sized above and keeps its full
            // height; only the row gets shorter.
            height -= kEnglishLineTrim * static_cast<float>(lineCount(text) - 1);
        }
        // With a top of 10 and a bottom of 20, a text 50 high gives a row of 80; the last row adds
        // the margin of 10 and gets 90.
        height += measures_.top + measures_.bottom;
        if (index + 1 == pages) {
            height += measures_.lastMargin;
        }
        row.item->setSize(row.item->getSize()[0], height);
        showNode(row.item, true);
    }
    markVoiceRows();
    hideRowsFrom(pages);
    if (list_ != nullptr && pages > 0) {
        // The rows have new heights, so they are placed again before showLastRow scrolls;
        // otherwise it would aim at the old positions.
        list_->relayoutItems();
        showLastRow();
    }
}

} // namespace mirel::app::menu
