// The picture gallery's set-up, tabs, thumbnail and variant lists, browsing
// steps and tear-down.
#include "game/app/menu/MenuGalleryPicture.h"

#include <algorithm>
#include <string>

#include "dravel/fw/time/ScopeTimer.h"
#include "dravel/fw/view/Service.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryPicture_local.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

namespace names = picturenodes;
using tvn::gui::GuiNode;

// How many numbered toggles and pages are looked up in the layout. Node numbers start at 1, tab
// indices at 0.
constexpr std::int32_t kToggleCount = 6;

// Takes a null node quietly, so the result of findChild can be passed straight in.
void showOrHide(GuiNode* node, bool shown, bool immediate)
{
    if (node != nullptr) {
        shown ? node->show(immediate) : node->hide(immediate);
    }
}

// Every text node under the toggle shows the caption, every image node the
// category's pattern.
void labelToggle(GuiNode& toggle, std::int32_t category)
{
    const char* key = picture::captionKey(category);
    const auto row = gamedata::GameDataUtil::findUistring(key);
    // Without a table row, or with a row that has no string, the key itself becomes the caption.
    const std::string caption = row != nullptr && row->string() != nullptr ? row->string() : key;
    view::layoutnodes::forEachInSubtreeOrAll(toggle, orlet::OlQID(), [&](GuiNode& node) {
        if (tvn::gui::IGuiTextNode* text = node.asTextFace()) {
            text->setText(caption);
        }
        if (tvn::gui::IGuiImageNode* image = node.asImageFace()) {
            image->setChipIndex(category);
        }
    });
}

// Entries made after the layout's own relayout are set up (and take their
// hit areas) only through one of their own.
void fillList(tvn::gui::IGuiListComponent* list, std::int32_t count)
{
    if (list == nullptr) {
        return;
    }
    // onItemCreated pairs entries with slots by index, so the caller must have its slot array and
    // count in place before the list is filled.
    list->clearItems();
    list->createItemsByCount(count);
    if (GuiNode* node = list->getNode()) {
        node->relayoutRecursive();
    }
}

// A null list or a missing entry gives null; closeVariantList relies on this when it passes index
// -1.
GuiNode* listEntryNode(tvn::gui::IGuiListComponent* list, std::int32_t index)
{
    tvn::gui::IGuiListItemComponent* item = list != nullptr ? list->getItem(index) : nullptr;
    return item != nullptr ? item->getNode() : nullptr;
}

// The list's "select" (and, when asked, "focus") markers hidden.
void hideMarkers(tvn::gui::IGuiListComponent* list, bool focusToo)
{
    GuiNode* node = list != nullptr ? list->getNode() : nullptr;
    MenuApi::setVisible(node, names::kSelect, false);
    if (focusToo) {
        MenuApi::setVisible(node, names::kFocus, false);
    }
}

} // namespace

MenuGalleryPicture::MenuGalleryPicture() : MenuGalleryPage("picture") {}

// Covers a page destroyed without onTerm. After onTerm both calls find nothing left to undo, since
// behaviorsOn_ is false and the slot pointers are null.
MenuGalleryPicture::~MenuGalleryPicture()
{
    setBehaviors(false);
    clearSlotCache();
}

const MenuGalleryPicture::TexInfo* MenuGalleryPicture::pageSlot(std::int32_t index) const
{
    return texinfo_ != nullptr && index >= 0 && index < texinfo_->count ? &texinfo_->slots[index] : nullptr;
}

std::int32_t MenuGalleryPicture::pageSlotCount() const
{
    return texinfo_ != nullptr ? texinfo_->count : 0;
}

// The bound is the fixed array size, not sabuncount_, so an index past the picture's versions
// still returns a slot, one with the default id 0.
const MenuGalleryPicture::TexInfo* MenuGalleryPicture::variantSlot(std::int32_t index) const
{
    return sabuninfo_ != nullptr && index >= 0 && index < picture::kTexinfoSabunMax ? &sabuninfo_[index] : nullptr;
}

void MenuGalleryPicture::onLoaded()
{
    hideFocus();
}

void MenuGalleryPicture::setLocalizedTextures(bool on)
{
    static constexpr const char* kNames[] = {"pictxt01", "pictxt01on"};
    swapLocalizedTextures(on, kNames, 2);
}

// behaviorsOn_ keeps a second call from registering or removing the page twice. Without a layout
// the call returns and leaves the flag alone, so listeners have to come off before the layout is
// released, as onTerm does.
void MenuGalleryPicture::setBehaviors(bool on)
{
    tvn::gui::GuiMenu* menu = layout();
    if (on == behaviorsOn_ || menu == nullptr) {
        return;
    }
    const orlet::OlQID all;
    if (on) {
        menu->addButtonBehavior(this, all);
        menu->addCollisionBehavior(this, all);
    } else {
        menu->removeButtonBehavior(this, all);
        menu->removeCollisionBehavior(this, all);
    }
    view::layoutnodes::setTimeLineListener(menu, orlet::OlQID(), this, on);
    // The tab row and the lists take their listeners one by one.
    view::layoutnodes::forEachNamed(menu, orlet::OlQID(), [this, on](GuiNode& node) {
        if (tvn::gui::IGuiListComponent* list = node.asListFace()) {
            on ? list->addBehavior(this) : list->removeBehavior(this);
        }
        if (tvn::gui::IGuiTabComponent* tab = node.asTabFace()) {
            on ? tab->addBehavior(this) : tab->removeBehavior(this);
        }
        // The tab row: a tab component's own set, or a set of its own.
        if (tvn::gui::IGuiButtonSetComponent* set = node.asButtonSetFace()) {
            on ? set->addBehavior(this) : set->removeBehavior(this);
        }
    });
    behaviorsOn_ = on;
}

// Builds the page's state in dependency order: the categories decide the pages and the first tab,
// the tabs are labelled from the categories, and selectCategory then fills the first list. The
// request flags and the step are reset even when there is no layout.
void MenuGalleryPicture::onSetup()
{
    const dravel::fw::time::ScopeTimer timer("<picture::onSetup> %g ms", 1000.0, 1.0);
    const MenuSoundPlayer::ScopedSeMute mute;
    // Selecting the first tab below can report a change; this flag makes onButtonSetChanged ignore
    // it, which is why selectCategory is called directly afterwards.
    settingUp_ = true;
    hideFocus();
    if (layout() != nullptr) {
        setBehaviors(true);
        categorylist_ = picture::buildCategoryList(picture::systemGameClear());
        pages_ = picture::buildPages(categorylist_);
        firsttab_ = picture::firstTab(categorylist_);
        GuiNode* root = findChild(names::kRoot);
        setUpTabs(root);
        selectCategory(firsttab_);
        picturebase_ = findChild(names::kPictureBase);
        pictureorigin_ = picturebase_ != nullptr
                             ? view::layoutnodes::findBelow(*picturebase_, orlet::OlQID(names::kPictureOrigin))
                             : nullptr;
        fullview_ = prevfullview_ = nullptr;
        showOrHide(findChild(names::kVariantWidget), false, true);
        showOrHide(findChild(names::kPictureWidget), false, true);
        showOrHide(findChild(names::kBackWidget), false, true);
        // The flag is used up by one focus change, so it is set again for the focus given below.
        mutefocussound_ = true;
        const auto onFocus = [this](tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next) {
            onFocusChanged(previous, next);
        };
        pictureView_.attach(names::kPageView, onFocus);
        sabunView_.attach(names::kVariantView, onFocus);
        // selectCategory has already asked for this focus, but before the view was attached with
        // its focus callback, so it is asked for again here.
        pictureView_.focus(listEntryNode(thumblist_, 0));
        showSignals(names::kListSignals, false);
        signaltime_ = 0.0f;
    }
    closeRequest = false;
    taprequest_ = backrequest_ = false;
    step_ = 0;
    settingUp_ = false;
}

// Matches toggle k with categorylist_[k - 1]. With four categories, toggles 1 to 4 are labelled
// and shown while 5 and 6 are hidden. firsttab_ must be set before this runs.
void MenuGalleryPicture::setUpTabs(GuiNode* root)
{
    const auto tabs = static_cast<std::int32_t>(categorylist_.size());
    for (std::int32_t k = 1; k <= kToggleCount; ++k) {
        GuiNode* toggle = MenuApi::findNode(root, view::layoutnodes::numbered(names::kToggle, k).c_str());
        if (toggle == nullptr) {
            continue;
        }
        if (k <= tabs) {
            labelToggle(*toggle, categorylist_[static_cast<std::size_t>(k - 1)]);
            toggle->show(true);
        } else {
            toggle->hide(true);
        }
    }
    // The tab row may be a tab component or a plain button set, and the first tab is selected
    // through whichever face the layout offers.
    if (tvn::gui::IGuiTabComponent* tab = MenuApi::findTabNode(root, names::kTab)) {
        tab->select(firsttab_);
    } else if (GuiNode* row = MenuApi::findNode(root, names::kTab)) {
        if (tvn::gui::IGuiButtonSetComponent* set = row->asButtonSetFace()) {
            set->select(firsttab_);
        }
    }
    MenuApi::setVisible(root, names::kVariantList, false);
}

// Turns a tab index into a page number: tab 0 is the page numbered 1. Null when the layout has no
// such page.
GuiNode* MenuGalleryPicture::pageNode(std::int32_t tab) const
{
    return MenuApi::findNode(findChild(names::kRoot), view::layoutnodes::numbered(names::kPage, tab + 1).c_str());
}

// Makes a tab current. Its slots live in texinfocache_ by tab index, so the first visit creates
// the slots and fills the list, while a later one finds both still there along with the pictures
// loaded so far. The selection and the viewer's picture do not carry over from the previous tab.
void MenuGalleryPicture::selectCategory(std::int32_t tab)
{
    const auto rows = pages_.picturelist.find(tab);
    // A tab without rows counts as zero pictures; the slot loop below then does not run, so the
    // end iterator is not dereferenced.
    count_ = rows != pages_.picturelist.end() ? static_cast<std::int32_t>(rows->second.size()) : 0;
    category_ = tab;
    delete fullinfo_;
    fullinfo_ = nullptr;
    selectindex_ = -1;
    thumblist_ = nullptr;
    sabunlist_ = nullptr;
    GuiNode* root = findChild(names::kRoot);
    for (std::int32_t k = 1; k <= kToggleCount; ++k) {
        MenuApi::setVisible(root, view::layoutnodes::numbered(names::kPage, k).c_str(), false);
    }
    // A layout whose tab row is a plain button set has no tab component to
    // show the page.
    if (GuiNode* page = pageNode(tab)) {
        page->show(true);
    }
    tvn::gui::IGuiListComponent* list = MenuApi::findListNode(pageNode(tab), names::kThumbnailList);
    const auto cached = texinfocache_.find(tab);
    const bool revisit = cached != texinfocache_.end();
    if (revisit) {
        // The slots are still bound to the entries of this tab's list, so the list must not be
        // refilled here; just the old select markers go.
        texinfo_ = &cached->second;
        hideMarkers(list, false);
    } else {
        // References to std::map elements stay valid when others are inserted, so texinfo_ can
        // point into the cache while more tabs are added.
        SlotArray& made = texinfocache_[tab];
        made.slots = std::make_unique<TexInfo[]>(static_cast<std::size_t>(count_));
        made.count = count_;
        for (std::int32_t j = 0; j < count_; ++j) {
            made.slots[j].id = picture::thumbnailId(rows->second[static_cast<std::size_t>(j)]);
        }
        // Set before the list is filled, because onItemCreated binds new entries through texinfo_.
        texinfo_ = &made;
        fillList(list, count_);
        if (list != nullptr) {
            list->setScrollPosition(0.0f, 0.0f);
        }
    }
    thumblist_ = list;
    mutefocussound_ = true;
    if (revisit) {
        // A revisited list takes the focus as a whole, while a newly filled one gets it on its
        // first entry.
        pictureView_.focus(list != nullptr ? list->getNode() : nullptr);
    } else {
        pictureView_.focus(listEntryNode(list, 0));
    }
}

// Reaches the thumbnail lists of the whole tree under the root, not just the current tab's. update
// disables them while the variant list or the viewer is in front.
void MenuGalleryPicture::setThumbnailListEnabled(bool enabled)
{
    GuiNode* root = findChild(names::kRoot);
    if (root == nullptr) {
        return;
    }
    view::layoutnodes::forEachInSubtree(*root, orlet::OlQID(names::kThumbnailList),
                                        [enabled](GuiNode& node) { node.setEnabled(enabled); });
}

// The result points into pages_, so it is good until the pages are rebuilt by onSetup or emptied
// by onTerm. Null when nothing is selected.
const picture::Row* MenuGalleryPicture::selectedRow() const
{
    const auto rows = pages_.picturelist.find(category_);
    if (rows == pages_.picturelist.end() || selectindex_ < 0 ||
        selectindex_ >= static_cast<std::int32_t>(rows->second.size())) {
        return nullptr;
    }
    return &rows->second[static_cast<std::size_t>(selectindex_)];
}

// Builds the slots for the selected picture's versions and then the list over them. Without a
// selection it drops the old slots and leaves the widget as it was.
void MenuGalleryPicture::openVariantList(bool moveFocus)
{
    sabuninfo_.reset();
    sabuncount_ = 0;
    const picture::Row* base = selectedRow();
    if (base == nullptr) {
        return;
    }
    const std::int32_t rows = std::max((*base)->rows(), 1);
    if (rows >= picture::kTexinfoSabunMax) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "count < TEXINFO_SABUN_MAX");
    }
    const std::int32_t n = picture::versionCount(*base);
    // The array has a fixed length whatever the version count; variantSlot and stepSlots depend on
    // that length.
    sabuninfo_ = std::make_unique<TexInfo[]>(picture::kTexinfoSabunMax);
    for (std::int32_t v = 0; v < n; ++v) {
        sabuninfo_[v].id = picture::versionId(*base, v);
    }
    // Must precede fillList, because onItemCreated turns away variant indices at or past this
    // count.
    sabuncount_ = n;
    GuiNode* widget = findChild(names::kVariantWidget);
    sabunlist_ = MenuApi::findListNode(widget, names::kVariantList);
    if (sabunlist_ != nullptr) {
        if (GuiNode* node = sabunlist_->getNode()) {
            // setUpTabs hides the variant list by name, so the list is shown here in addition to
            // its widget.
            node->show(true);
        }
        fillList(sabunlist_, n);
    }
    showOrHide(widget, true, false);
    if (moveFocus) {
        mutefocussound_ = true;
        changeView(names::kVariantView);
        sabunView_.focus(listEntryNode(sabunlist_, 0));
    }
}

// Drops the slots before the entries they point to, then returns view, cursor and focus to the
// thumbnails when asked.
void MenuGalleryPicture::closeVariantList(bool moveFocus)
{
    sabuninfo_.reset();
    sabuncount_ = 0;
    if (sabunlist_ != nullptr) {
        sabunlist_->clearItems();
    }
    sabunlist_ = nullptr;
    showOrHide(findChild(names::kVariantWidget), false, false);
    if (moveFocus) {
        changeView(names::kPageView);
        // After the back button selectindex_ is already -1, and the list then keeps the cursor it
        // had.
        if (thumblist_ != nullptr && selectindex_ >= 0) {
            thumblist_->setCursorIndex(selectindex_);
        }
        mutefocussound_ = true;
        GuiNode* entry = listEntryNode(thumblist_, thumblist_ != nullptr ? thumblist_->getCursorIndex() : -1);
        pictureView_.focus(entry);
        MenuApi::setVisible(entry, names::kSelect, false);
    }
}

// Does nothing when the game services or their view service are not there.
void MenuGalleryPicture::changeView(const char* name)
{
    services::GameFrameServices* game = services::GameFrameServices::installed();
    if (game != nullptr && game->viewService() != nullptr) {
        game->viewService()->changeView(std::string(name));
    }
}

// Puts cursor and focus on one entry without the focus sound, first hiding the select and focus
// markers left on the list. A null list changes nothing, not even the view.
void MenuGalleryPicture::focusEntry(const char* view, tvn::gui::IGuiListComponent* list, std::int32_t index)
{
    if (list == nullptr) {
        return;
    }
    list->setCursorIndex(index);
    hideMarkers(list, true);
    changeView(view);
    mutefocussound_ = true;
    (view == names::kVariantView ? sabunView_ : pictureView_).focus(listEntryNode(list, index));
}

// Passes on changes of state alone, so repeated calls do not stack up locks and onTerm can unlock
// without knowing whether a lock was held.
void MenuGalleryPicture::lockInput(bool locked)
{
    if (locked != inputlocked_) {
        inputlocked_ = locked;
        lockGameInput(locked);
    }
}

void MenuGalleryPicture::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                         std::int32_t)
{
    onButtonSignal(param);
}

// The back button works in two stages. With a picture selected it just drops the selection, and
// update then closes the variant list on seeing selectindex_ below 0; with none selected it asks
// the page to close. While a picture is being shown it is ignored.
void MenuGalleryPicture::onButtonSignal(const orlet::OlQID& signal)
{
    if (signal != orlet::OlQID(names::kBackSignal) || showid_ > 0) {
        return;
    }
    if (selectindex_ < 0) {
        closeRequest = true;
    } else {
        selectindex_ = -1;
    }
}

void MenuGalleryPicture::onButtonSetChanged(tvn::gui::IGuiNode*, std::int32_t oldIndex, std::int32_t newIndex)
{
    if (settingUp_ || oldIndex == newIndex) {
        return;
    }
    MenuSoundPlayer::instance().playSe(uisound::kDecide);
    if (newIndex >= static_cast<std::int32_t>(categorylist_.size())) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "newIndex < (int)categorylist_.size()");
    }
    // Checked again after the assertion, so an index outside the categories does not reach
    // selectCategory.
    if (newIndex >= 0 && newIndex < static_cast<std::int32_t>(categorylist_.size())) {
        selectCategory(newIndex);
    }
}

// Ties a new list entry to its slot, choosing the array by the node's name and the slot by the
// entry's index. Entries with another name or an index out of range are left alone.
void MenuGalleryPicture::onItemCreated(tvn::gui::ListItemComponentNode* item)
{
    tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    GuiNode* node = face != nullptr ? face->getNode() : nullptr;
    if (node == nullptr) {
        return;
    }
    const std::int32_t index = face->getIndex();
    TexInfo* slot = nullptr;
    if (node->getName() == orlet::OlQID(names::kThumbnailItem) && texinfo_ != nullptr && index >= 0 && index < count_ &&
        index < texinfo_->count) {
        slot = &texinfo_->slots[index];
        // An entry laid out again keeps its slot as it is.
        if (slot->element == node) {
            return;
        }
        if (slot->element != nullptr) {
            // A different node arriving for a slot that is still bound means the list was refilled
            // without its slots being renewed.
            debug::DebugAssert::assertFailed(__FILE__, __LINE__, "texinfo_[index].element == nullptr");
        }
    } else if (node->getName() == orlet::OlQID(names::kVariantItem) && sabuninfo_ != nullptr && index >= 0 &&
               index < sabuncount_) {
        slot = &sabuninfo_[index];
    }
    if (slot == nullptr) {
        return;
    }
    slot->element = node;
    // Loading does not start here: the slot is stepped by stepSlots, which lets one busy slot at a
    // time hold up the rest of its array.
    slot->request = true;
    // A negative id gets the "no data" image at once.
    if (slot->id < 0) {
        slot->setPlaceholder(false);
    }
    MenuApi::setVisible(node, names::kSelect, false);
    MenuApi::setVisible(node, names::kFocus, false);
}

void MenuGalleryPicture::onItemClicked(tvn::gui::ListItemComponentNode* item)
{
    tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    GuiNode* node = face != nullptr ? face->getNode() : nullptr;
    if (node == nullptr) {
        return;
    }
    if (node->getName() == orlet::OlQID(names::kThumbnailItem)) {
        decideThumbnail(face->getIndex());
    } else if (node->getName() == orlet::OlQID(names::kVariantItem)) {
        decideVariant(face->getIndex());
    }
}

// Records the choice and leaves the opening to update, which reads showid_ and selectindex_ on its
// next pass. A picture without an open version gives the error sound and leaves the current
// selection untouched.
void MenuGalleryPicture::decideThumbnail(std::int32_t index)
{
    const auto rows = pages_.picturelist.find(category_);
    if (rows == pages_.picturelist.end() || index < 0 || index >= count_ ||
        index >= static_cast<std::int32_t>(rows->second.size()) || texinfo_ == nullptr || index >= texinfo_->count) {
        return;
    }
    const picture::Row& base = rows->second[static_cast<std::size_t>(index)];
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    if (!picture::anyVersionOpen(base)) {
        sound.playSe(uisound::kError);
        return;
    }
    // The select marker is cleared just when the choice moves to another entry.
    if (index != selectindex_) {
        hideMarkers(thumblist_, false);
    }
    MenuApi::setVisible(listEntryNode(thumblist_, index), names::kSelect, true);
    mutefocussound_ = true;
    sound.playSe(uisound::kDecide);
    selectindex_ = index;
    sabunindex_ = -1;
    // With one row the slot's id goes into showid_ and update opens the viewer directly. With
    // three rows, say, showid_ stays as it is and selectindex_ leads to the variant list.
    if (base->rows() <= 1) {
        showid_ = texinfo_->slots[index].id;
    }
}

// Hands the version's id to update through showid_, which opens the viewer from the variant list
// when the id is above 0.
void MenuGalleryPicture::decideVariant(std::int32_t index)
{
    if (sabuninfo_ == nullptr || index < 0 || index >= sabuncount_) {
        return;
    }
    if (index != sabunindex_) {
        hideMarkers(sabunlist_, false);
    }
    sabunindex_ = index;
    mutefocussound_ = true;
    showid_ = sabuninfo_[index].id;
    // An id below 1 is still stored, but update opens nothing for it; the entry gets the error
    // sound and no select marker.
    if (showid_ < 1) {
        MenuSoundPlayer::instance().playSe(uisound::kError);
    } else {
        MenuApi::setVisible(listEntryNode(sabunlist_, index), names::kSelect, true);
        MenuSoundPlayer::instance().playSe(uisound::kDecide);
    }
}

// Moves to the back button are silent, as are first focus, lost focus and a move onto the same
// element.
void MenuGalleryPicture::onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next)
{
    const auto* nextNode = dynamic_cast<GuiNode*>(next);
    const bool toBack = nextNode != nullptr && nextNode->getName() == orlet::OlQID(names::kBackSignal);
    if (!mutefocussound_ && previous != nullptr && next != nullptr && previous != next && !toBack) {
        MenuSoundPlayer::instance().playSe(uisound::kFocus);
    }
    // Cleared on each call, sound or not. Code that moves the focus itself has to set the flag
    // right before doing so, or the reader hears a sound for a move they did not make.
    mutefocussound_ = false;
}

void MenuGalleryPicture::stepSlots(float dt)
{
    arrangeSignals();
    // Counts up to the guard time and stops there, so a long idle period does not let it grow.
    touchtime_ = std::min(touchtime_ + dt, kInputGuardSeconds);
    // One busy slot an array: later entries wait their turn.
    const auto stepArray = [](TexInfo* slots, std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            // The state is read after the step, so a slot that has just left idle also ends the
            // walk. If slots 0 and 1 are idle and slot 2 is loading, slot 3 is not stepped until
            // slot 2 is idle again.
            slots[i].step();
            if (slots[i].state != TexInfo::kIdle) {
                break;
            }
        }
    };
    if (texinfo_ != nullptr) {
        stepArray(texinfo_->slots.get(), texinfo_->count);
    }
    if (fullinfo_ != nullptr) {
        fullinfo_->step();
    }
    if (sabuninfo_ != nullptr) {
        // Walks the full array; slots past sabuncount_ are not bound by onItemCreated, so their
        // request flag stays false.
        stepArray(sabuninfo_.get(), picture::kTexinfoSabunMax);
    }
}

// Runs one step of the page per call: 0 is the thumbnail list, 1 the variant list, and 3 to 9
// belong to the viewer. Clicks and the back button just set fields, and this is where they take
// effect. Slots are stepped first, so the steps see their current load state.
void MenuGalleryPicture::update(float dt)
{
    MenuGalleryPage::update(dt);
    stepSlots(dt);
    switch (step_) {
    case 0:
        // Tested before selectindex_, because choosing a picture with one version sets both and
        // must not open a variant list.
        if (showid_ >= 1) {
            setThumbnailListEnabled(false);
            openViewer();
        } else if (selectindex_ >= 0 && selectindex_ < count_) {
            setThumbnailListEnabled(false);
            openVariantList(true);
            step_ = 1;
        }
        break;
    case 1:
        if (showid_ > 0) {
            openViewer();
        } else if (selectindex_ < 0 || backrequest_) {
            // The reverse of step 0's opening: the list closes and gives back the focus, and the
            // thumbnails take input again.
            closeVariantList(true);
            setThumbnailListEnabled(true);
            step_ = 0;
        }
        break;
    case 3:
        stepNewPicture();
        break;
    case 4:
        stepWaitPicture();
        break;
    case 5:
        stepViewing(dt);
        break;
    case 6:
        stepPage(-1);
        break;
    case 7:
        stepPage(+1);
        break;
    case 8:
        stepClose();
        break;
    case 9:
        stepWaitRelease();
        break;
    default:
        break;
    }
    // A back request lasts for one update; a step that does not act on it lets it lapse.
    backrequest_ = false;
}

// Cached slots are cleared one by one before the map lets go of them. texinfo_ points into that
// map, so it has to be nulled along with it. The two viewer pictures are owned through raw
// pointers and are deleted here; deleting null is harmless.
void MenuGalleryPicture::clearSlotCache()
{
    for (auto& [tab, array] : texinfocache_) {
        for (std::int32_t i = 0; i < array.count; ++i) {
            array.slots[i].clear();
        }
    }
    texinfocache_.clear();
    texinfo_ = nullptr;
    sabuninfo_.reset();
    sabuncount_ = 0;
    delete fullinfo_;
    fullinfo_ = nullptr;
    delete prevfullinfo_;
    prevfullinfo_ = nullptr;
}

// Undoes onSetup while the layout still exists. The order matters: listeners come off first so
// that clearing lists does not call back into the page, and the slots go before the entries whose
// nodes they point to.
void MenuGalleryPicture::onTerm()
{
    setBehaviors(false);
    clearSlotCache();
    removeClone(prevfullview_);
    removeClone(fullview_);
    picturebase_ = pictureorigin_ = nullptr;
    if (GuiNode* root = findChild(names::kRoot)) {
        // Visited tabs keep their entries, so the lists of every page are emptied here, not just
        // the current one. The next showing starts with an empty cache and fills them again.
        view::layoutnodes::forEachInSubtree(*root, orlet::OlQID(names::kThumbnailList), [](GuiNode& node) {
            if (tvn::gui::IGuiListComponent* list = node.asListFace()) {
                list->clearItems();
            }
        });
    }
    thumblist_ = sabunlist_ = nullptr;
    categorylist_.clear();
    pages_ = picture::PicturePages();
    closeRequest = false;
    step_ = 0;
    showid_ = selectindex_ = sabunindex_ = -1;
    // Keeps the game's input from staying locked if the page ends while it holds the lock.
    lockInput(false);
    // The views hold a focus callback that captures this page, so both are detached before the
    // showing is over.
    pictureView_.detach();
    sabunView_.detach();
}

} // namespace mirel::app::menu
