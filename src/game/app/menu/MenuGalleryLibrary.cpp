/*
 * Shows the glossary as a list of title pictures and opens the text of the clicked entry. onLoaded
 * starts a worker that prepares the list; onSetup then finds it, fills each item from the table
 * row at the same position and leaves input off until the opening animation ends. A click stores
 * the item's position in selectindex_, and that field alone decides whether back closes the detail
 * or asks the page to close. The node pointers hold from onSetup to onTerm, which detaches the
 * behaviours before clearing them.
 */
#include "game/app/menu/MenuGalleryLibrary.h"

#include <array>
#include <cstdlib>
#include <string>

#include "dravel/fw/time/ScopeTimer.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuListWorkers.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

using dravel::fw::time::ScopeTimer;
using GuiNode = tvn::gui::GuiNode;

constexpr double kLibraryTimerScale = 1000.0;
constexpr double kLibraryLogAboveMs = 1.0;
// titlePicture derives both the end of the first atlas and the start of the second from this
// number, so the two move together.
constexpr std::int32_t kLastFirstAtlasId = 53;
// The collision area stops short of the picture's lower edge.
constexpr float kCollisionInset = 6.0f;
// Room below the last line of a text that scrolls.
constexpr float kScrollingTextMargin = 20.0f;

// Base names with their _ck and _us forms, plain and "sel". fillItem asks for the base names only;
// setLocalizedTextures passes the whole set to the swap.
constexpr std::array<const char*, 12> kLibraryTextures = {
    "libtxt01", "libtxt01_ck", "libtxt01_us", "libtxt01sel", "libtxt01sel_ck", "libtxt01sel_us",
    "libtxt02", "libtxt02_ck", "libtxt02_us", "libtxt02sel", "libtxt02sel_ck", "libtxt02sel_us",
};

// Null while there is no resident pack. Callers keep the shared pointer in a local for as long as
// they use a row taken from the table.
std::shared_ptr<const gamedata::LibraryDataPack::Table> libraryTable()
{
    const gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    return resident != nullptr ? resident->packs().libraryData.table() : nullptr;
}

// Takes a position in the table, not an entry number. A missing table or a position outside it
// gives null, so an unset selection of -1 can be passed in.
const dravel::epk::autogen::EpkLibraryData* rowAt(const gamedata::LibraryDataPack::Table* table, std::int32_t index)
{
    if (table == nullptr || index < 0 || static_cast<std::size_t>(index) >= table->rows().size()) {
        return nullptr;
    }
    return table->rows()[static_cast<std::size_t>(index)];
}

// The entry number is the row's id read as decimal text: "054" gives 54, and an id that does not
// start with a number gives 0.
std::int32_t rowNumber(const dravel::epk::autogen::EpkLibraryData& row)
{
    orlet::OlQID id;
    row.id(&id);
    return static_cast<std::int32_t>(std::strtol(id.c_str(), nullptr, 10));
}

GuiNode* childNamed(GuiNode* parent, const char* name)
{
    return parent != nullptr ? view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
}

} // namespace

// Pattern indices start at 0 in both atlases: entry 53 gives "libtxt01" with index 52, entry 54
// gives "libtxt02" with index 0.
std::pair<const char*, std::int32_t> MenuGalleryLibrary::titlePicture(std::int32_t id)
{
    if (id <= kLastFirstAtlasId) {
        return {"libtxt01", id - 1};
    }
    return {"libtxt02", id - (kLastFirstAtlasId + 1)};
}

MenuGalleryLibrary::~MenuGalleryLibrary()
{
    // The worker uses the list behaviour of this object: it ends first.
    finishWorkerNow();
    // Does nothing when onTerm has already taken the behaviours off.
    setBehaviors(false);
}

// Repeated calls with the same state are ignored, so behaviours are not attached twice. Without a
// layout the flag stays as it was, and a later call can still attach.
void MenuGalleryLibrary::setBehaviors(bool on)
{
    if (on == behaviorsOn_ || layout() == nullptr) {
        return;
    }
    view::layoutnodes::setButtonAndAnimationBehavior(layout(), this, this, on);
    behaviorsOn_ = on;
}

void MenuGalleryLibrary::setInputEnabled(bool enabled)
{
    if (layout() != nullptr) {
        layout()->setInputEnabled(enabled);
    }
}

void MenuGalleryLibrary::onLoaded()
{
    const ScopeTimer timer("<library::onLoaded> %g ms", kLibraryTimerScale, kLibraryLogAboveMs);
    // The worker works through this object, so the page must outlive it.
    startWorker([this] { listworkers::prepareLibraryList(*this, this); });
}

void MenuGalleryLibrary::onSetup()
{
    const ScopeTimer timer("<library::onSetup> %g ms", kLibraryTimerScale, kLibraryLogAboveMs);
    const MenuSoundPlayer::ScopedSeMute mute;
    hideFocus();
    rootnode_ = nullptr;
    list_ = nullptr;
    setBehaviors(true);

    rootnode_ = findChild("menu_root");
    list_ = MenuApi::findListNode(rootnode_, "lst_library");
    fillList();

    MenuApi::setVisible(rootnode_, "info", false);
    setNodesVisible("menu_dtl", false);

    const bool found = view_.attach("library", [this](tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next) {
        onFocusChanged(previous, next);
    });
    if (found && list_ != nullptr) {
        // onFocusChanged passes this flag to focusMovedTo, which lets the page's own first focus
        // be told from a move by the player.
        mutefocussound_ = true;
        // An empty list has no item to take the focus, so the list's own node takes it.
        GuiNode* first = list_->getItemCount() > 0 ? itemNode(0) : list_->getNode();
        view_.focus(first);
    }

    closeRequest = false;
    selectindex_ = -1;
    guardTime = 0.0f;
    // Input comes back in onEndAnimation, once "in_start" has ended on "menu_root".
    setInputEnabled(false);
}

void MenuGalleryLibrary::fillList()
{
    if (list_ == nullptr) {
        return;
    }
    list_->addBehavior(this);
    // The worker made the items after the layout's own relayout: they are
    // set up, and take their hit areas, only through one of their own.
    if (GuiNode* node = list_->getNode()) {
        node->relayoutRecursive();
    }
    // The loop changes item heights one by one. They are placed together by relayoutItems, and the
    // flag is dropped only after that.
    list_->setKeepLayout(true);
    const auto table = libraryTable();
    for (std::int32_t i = 0; i < list_->getItemCount(); ++i) {
        const dravel::epk::autogen::EpkLibraryData* row = rowAt(table.get(), i);
        GuiNode* item = itemNode(i);
        // Items and rows pair by position; an item with no row is left as the worker made it.
        if (row != nullptr && item != nullptr) {
            fillItem(*item, rowNumber(*row));
        }
    }
    list_->relayoutItems();
    list_->setKeepLayout(false);
    list_->setScrollPosition(0.0f, 0.0f);
}

// The item takes the height of its picture and keeps its width. A picture 46 high gives an item of
// 46 and a collision area of 40.
void MenuGalleryLibrary::fillItem(GuiNode& item, std::int32_t number)
{
    const auto [texture, index] = titlePicture(number);
    const float height = MenuApi::setImagePattern(&item, "image", texture, index);
    // The selected look uses the same index in the "sel" twin: entry 54 takes pattern 0 of both
    // "libtxt02" and "libtxt02sel".
    MenuApi::setImagePattern(&item, "image_on", (std::string(texture) + "sel").c_str(), index);
    if (GuiNode* collision = childNamed(&item, "col_library")) {
        collision->setSize(collision->getSize()[0], height - kCollisionInset);
    }
    item.setSize(item.getSize()[0], height);
    MenuApi::setVisible(&item, "focus", false);
    MenuApi::setVisible(&item, "select", false);
}

GuiNode* MenuGalleryLibrary::itemNode(std::int32_t index)
{
    tvn::gui::IGuiListItemComponent* item = list_ != nullptr ? list_->getItem(index) : nullptr;
    return item != nullptr ? item->getNode() : nullptr;
}

void MenuGalleryLibrary::onTerm()
{
    setBehaviors(false);
    // The list must still be known here, so its behaviour comes off before the pointer is cleared.
    if (list_ != nullptr) {
        list_->removeBehavior(this);
    }
    rootnode_ = nullptr;
    list_ = nullptr;
    view_.detach();
    closeRequest = false;
    selectindex_ = -1;
}

void MenuGalleryLibrary::setLocalizedTextures(bool on)
{
    swapLocalizedTextures(on, kLibraryTextures.data(), static_cast<std::int32_t>(kLibraryTextures.size()));
}

void MenuGalleryLibrary::onItemCreated(tvn::gui::ListItemComponentNode* item)
{
    if (tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item)) {
        face->setItemEnabled(true);
    }
}

void MenuGalleryLibrary::onItemClicked(tvn::gui::ListItemComponentNode* item)
{
    tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    GuiNode* node = face != nullptr ? face->getNode() : nullptr;
    if (node == nullptr || node->getName() != orlet::OlQID("lit_library")) {
        return;
    }
    const std::int32_t index = face->getIndex();
    // Clicking the entry that is already open changes nothing and makes no sound.
    if (index == selectindex_) {
        return;
    }
    // The old mark goes first, because selectindex_ is the only record of which item carries it.
    if (selectindex_ >= 0) {
        MenuApi::setVisible(itemNode(selectindex_), "select", false);
    }
    // openDetail reads its row through this field, so it is set before the call.
    selectindex_ = index;
    openDetail();
    MenuSoundPlayer::instance().playSe(uisound::kDecide);
    MenuApi::setVisible(node, "select", true);
}

// Leaving early, for example when the row is missing, does not clear selectindex_; the next back
// then still goes through closeDetail.
void MenuGalleryLibrary::openDetail()
{
    const auto table = libraryTable();
    const dravel::epk::autogen::EpkLibraryData* row = rowAt(table.get(), selectindex_);
    if (row == nullptr) {
        return;
    }
    GuiNode* info = childNamed(rootnode_, "info");
    if (info == nullptr) {
        return;
    }
    // The text comes first because it sets the content height that the overflow test below
    // compares with the view.
    setDetailText(*info, row->detail());
    info->show(true);
    GuiNode* scrollNode = childNamed(info, "slv_info");
    tvn::gui::IGuiScrollviewComponent* scroll = scrollNode != nullptr ? scrollNode->asScrollviewFace() : nullptr;
    if (scroll == nullptr) {
        return;
    }
    tvn::gui::IGuiNode* content = scroll->getView();
    // A scroll view without a content node counts as overflowing, which leaves its input on.
    const bool overflows = content == nullptr || content->getSize()[1] > scrollNode->getSize()[1];
    scroll->setInputDisabled(!overflows);
    if (GuiNode* bar = childNamed(scrollNode, "but_bar")) {
        // Read after the content height was set, so both parts take the bar's size as it is for
        // this text.
        const tvn::gui::IGuiNode::Pair size = bar->getSize();
        for (const char* part : {"focus", "image3"}) {
            if (GuiNode* node = childNamed(bar, part)) {
                node->setSize(size[0], size[1]);
            }
        }
    }
    if (overflows) {
        // This move also reaches onFocusChanged, which sets the infofocused_ that closeDetail
        // relies on.
        view_.focus(scrollNode);
    }
}

void MenuGalleryLibrary::setDetailText(GuiNode& info, const char* text)
{
    GuiNode* scrollNode = childNamed(&info, "slv_info");
    if (scrollNode == nullptr) {
        return;
    }
    const float viewHeight = scrollNode->getSize()[1];
    GuiNode* textNode = childNamed(scrollNode, "text");
    tvn::gui::IGuiTextNode* face = textNode != nullptr ? textNode->asTextFace() : nullptr;
    if (face == nullptr) {
        return;
    }
    // Wrapped by the line breaker: between words, never inside one.
    face->setWrap(true);
    face->setProhibited(true);
    face->setText(text != nullptr ? text : "");
    float width = 0.0f;
    float height = 0.0f;
    // Measured after wrapping and text are set, since both decide the height.
    face->getTextSize(width, height, false);
    // The margin is added only to text that is already too tall. With a view of 300, a text of 300
    // stays 300 and does not scroll, while one of 301 becomes 321.
    if (height > viewHeight) {
        height += kScrollingTextMargin;
    }
    textNode->setSize(textNode->getSize()[0], height);
    if (tvn::gui::IGuiScrollviewComponent* scroll = scrollNode->asScrollviewFace()) {
        scroll->setContentHeight(height);
        // The previous entry may have been left scrolled down.
        scroll->scrollToTop();
    }
}

void MenuGalleryLibrary::closeDetail()
{
    MenuApi::setVisible(rootnode_, "info", false);
    if (selectindex_ >= 0) {
        MenuApi::setVisible(itemNode(selectindex_), "select", false);
    }
    // The focus returns to the list only if the scroll view held it. A short text never took it,
    // so there is nothing to give back.
    if (infofocused_ && list_ != nullptr) {
        view_.focus(list_->getNode());
    }
    // Cleared last, as the lookup of the marked item above needs it.
    selectindex_ = -1;
}

void MenuGalleryLibrary::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                         std::int32_t)
{
    onButtonSignal(param);
}

void MenuGalleryLibrary::onButtonSignal(const orlet::OlQID& signal)
{
    if (signal != orlet::OlQID("to_back")) {
        return;
    }
    // With a detail open, the first back closes it and a second one asks the page to close.
    if (selectindex_ < 0) {
        closeRequest = true;
    } else {
        closeDetail();
    }
}

bool MenuGalleryLibrary::onInput(std::int32_t pressed, std::int32_t key)
{
    return takeDetailBack(pressed, key, selectindex_ >= 0, [this] { closeDetail(); });
}

void MenuGalleryLibrary::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    auto* named = dynamic_cast<GuiNode*>(node);
    // Both label and node name are checked, so the end of another node's animation does not open
    // the input early.
    if (named != nullptr && label == orlet::OlQID("in_start") && named->getName() == orlet::OlQID("menu_root")) {
        setInputEnabled(true);
    }
}

void MenuGalleryLibrary::onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next)
{
    infofocused_ = focusMovedTo(previous, next, mutefocussound_, "slv_info");
}

} // namespace mirel::app::menu
