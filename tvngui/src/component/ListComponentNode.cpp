// A list's life outside its items' events: construction and destruction,
// layout, the binding of its list scroll view, copying, and the face's
// operations that only pass on to the list scroll view.
#include "ListComponentNode.h"

#include "tvn/gui/GuiServices.h"
#include "ListComponentNodeData.h"
#include "ListItemComponentNode.h"
#include "ListScrollViewComponentNode.h"

namespace tvn::gui {

// Without a manager both animation flags keep the header's false; with one they start from its
// settings. The setters and copyFrom can overwrite them later.
ListComponentNode::ListComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent)
{
    if (const GuiServices* manager = getGuiManager()) {
        noHoverAnimation_ = manager->isComponentLocked();
        noItemAnimation_ = manager->isListItemAnimationOff();
    }
}

ListComponentNode::~ListComponentNode()
{
    // The input entry has to go first, or the manager's input list would still hold a handler
    // inside a destroyed list.
    inputHandler_.leave();
    if (template_ != nullptr) {
        // Before binding the template is still a child, afterwards it is already out of the child
        // list. Taking it out here in either case keeps the base class from destroying it a second
        // time with the children.
        removeChild(template_);
        delete template_;
        template_ = nullptr;
    }
    scrollView_ = nullptr;
}

// --- Layout, binding and copying ---------------------------------------------------

const GutElement* ListComponentNode::loadLayout(const GutElement& element)
{
    // The base reads its own part and returns the element it stopped at. The search for ItemName
    // goes on from there, or among the children of element when the base returned null.
    const GutElement* stop = ComponentNode::loadLayout(element);
    const std::uint32_t key = gutKey("ItemName");
    const GutElement* first = stop != nullptr ? stop->findNextSibling(key) : element.findChild(key);
    const GuiServices* manager = getGuiManager();
    // The list's properties are only read from ItemName on. Without that element the whole pass is
    // skipped and margins, default counts, delay time and effect type keep their values.
    if (first != nullptr && manager != nullptr && manager->getListNodeData() != nullptr) {
        // The names are resolved against the children present at this moment, so the pass has to
        // follow the base load.
        manager->getListNodeData()->apply(first, *this, true);
    }
    return stop;
}

const GutElement* ListComponentNode::reloadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::reloadLayout(element);
    const std::uint32_t key = gutKey("ItemName");
    const GutElement* first = stop != nullptr ? stop->findNextSibling(key) : element.findChild(key);
    const GuiServices* manager = getGuiManager();
    if (first != nullptr && manager != nullptr && manager->getListNodeData() != nullptr) {
        // The same pass without names: margins, default counts, delay time and effect type are
        // refreshed, while template_ and viewElement_ stay as they are.
        manager->getListNodeData()->apply(first, *this, false);
    }
    return stop;
}

void ListComponentNode::onRelayoutDone()
{
    // Binding happens once per view element, since viewElement_ is cleared below. Until then
    // scrollView_ is null and the forwarding methods do nothing or return 0, false or null.
    if (viewElement_ != nullptr) {
        // The new view is built from the old element, so it must be constructed before that
        // element is removed and deleted.
        auto* view = new ListScrollViewComponentNode(getOwner(), this, *viewElement_);
        removeChild(viewElement_);
        delete viewElement_;
        viewElement_ = nullptr;
        appendChild(view, true);
        scrollView_ = view;
        view->setWheelEnabled(true);
        view->setResetButtonEnabled(true);
        view->setCollisionOption(true);
        view->relayoutRecursive();
        if (template_ != nullptr) {
            const Pair& size = template_->getSize();
            // One wheel step is three quarters of an item: a template of 200 by 80 gives steps of
            // 150 and 60. Without a template the view keeps its own step.
            view->setWheelStep(0.75f * size[0], 0.75f * size[1]);
        }
    }
    // A later relayout (a screen-size change) keeps the bound list scroll
    // view: it is still the child that holds the items.
    if (template_ != nullptr) {
        // Out of the child list the template is no longer handled as a child, but the list still
        // owns it and deletes it in the destructor.
        removeChild(template_);
    }
    // The base runs last, so it meets the final child list, with the scroll view in and the
    // template out.
    ComponentNode::onRelayoutDone();
}

GuiNode* ListComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new ListComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void ListComponentNode::copyFrom(const GuiNode& source)
{
    if (&source == this) {
        return;
    }
    // The template and view lookups below search this list's own children, so they depend on what
    // the base copy has put there.
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const ListComponentNode* other = const_cast<GuiNode&>(source).asListComponent();
    // A source of another kind passes on only the base part.
    if (other == nullptr) {
        return;
    }
    // Settings are copied, but the behaviors, the cursor index and limit and the decide mask stay
    // this list's own.
    margins_ = other->margins_;
    defaultColumns_ = other->defaultColumns_;
    defaultRows_ = other->defaultRows_;
    columns_ = other->columns_;
    rows_ = other->rows_;
    delayTime_ = other->delayTime_;
    entryState_ = other->entryState_;
    effectType_ = other->effectType_;
    templateVisible_ = other->templateVisible_;
    noCancelAnimation_ = other->noCancelAnimation_;
    keepLayout_ = other->keepLayout_;
    noHoverAnimation_ = other->noHoverAnimation_;
    noItemAnimation_ = other->noItemAnimation_;
    keysOnly_ = other->keysOnly_;
    sticksOnly_ = other->sticksOnly_;
    wrap_ = other->wrap_;
    noDecide_ = other->noDecide_;
    cancelInput_ = other->cancelInput_;
    checkSelectable_ = other->checkSelectable_;
    r3LongPress_ = other->r3LongPress_;
    itemInput_ = other->itemInput_;
    rightStick_ = other->rightStick_;
    entryOnCreateOff_ = other->entryOnCreateOff_;

    // A bound source no longer has its template among its children: this
    // list gets a clone of it instead.
    if (other->template_ != nullptr) {
        GuiNode* own = findChildByKey(other->template_->getName());
        if (own == nullptr) {
            own = other->template_->clone(this);
            appendChild(own, true);
        }
        template_ = own;
        // The original visibility is not lost by hiding, because templateVisible_ was already
        // taken from the source above.
        template_->hide(true);
    }
    // An unbound source offers its view element, a bound one its list scroll view. The child of
    // the same name here becomes viewElement_, so the copy builds its own list scroll view at its
    // next relayout and never shares the source's.
    const GuiNode* otherView =
        other->viewElement_ != nullptr ? other->viewElement_ : static_cast<const GuiNode*>(other->scrollView_);
    viewElement_ = otherView != nullptr ? findChildByKey(otherView->getName()) : nullptr;
}

// --- The face's forwarding to the list scroll view ---------------------------------

void ListComponentNode::clearItems()
{
    // The view is fitted after the deletion so that its extent matches the emptied list.
    if (scrollView_ != nullptr) {
        scrollView_->deleteAllItems();
        scrollView_->fitViewToItems();
    }
}

void ListComponentNode::swapItems(std::int32_t index, std::int32_t otherIndex)
{
    if (scrollView_ != nullptr) {
        scrollView_->swapItems(index, otherIndex);
    }
}

std::int32_t ListComponentNode::getItemCount()
{
    return scrollView_ != nullptr ? scrollView_->getItemCount() : 0;
}

IGuiListItemComponent* ListComponentNode::getItem(std::int32_t index)
{
    ListItemComponentNode* item = itemAt(index);
    return item != nullptr ? item->asListItemFace() : nullptr;
}

IGuiListItemComponent* ListComponentNode::getItemTemplate()
{
    return template_ != nullptr ? template_->asListItemFace() : nullptr;
}

void ListComponentNode::setItemsCollisionOption(bool on)
{
    if (scrollView_ == nullptr) {
        return;
    }
    // The option is not stored, so it reaches only the items that exist at the call; those without
    // a collision node are skipped.
    for (ListItemComponentNode* item : scrollView_->getItems()) {
        if (CollisionNode* hit = item->getCollisionNode()) {
            hit->setHoldWhenCovered(on);
        }
    }
}

IGuiScrollviewComponent* ListComponentNode::getScrollview()
{
    return scrollView_ != nullptr ? scrollView_->asScrollviewFace() : nullptr;
}

IGuiNode* ListComponentNode::getScrollviewNode()
{
    return scrollView_ != nullptr ? scrollView_->getNodeInterface() : nullptr;
}

bool ListComponentNode::hasScrollbar()
{
    return scrollView_ != nullptr &&
           (scrollView_->getVerticalBar() != nullptr || scrollView_->getHorizontalBar() != nullptr);
}

void ListComponentNode::centerItem(std::int32_t index)
{
    if (scrollView_ != nullptr) {
        scrollView_->centerItem(index);
        // The jump changes which items are in the frame, so the entry animation is started again.
        // That call returns at once unless the delay time is positive or the entry was forced by a
        // styled show.
        playEntryAnimation();
    }
}

void ListComponentNode::scrollToItem(std::int32_t index)
{
    if (scrollView_ != nullptr) {
        scrollView_->scrollToItem(index);
        playEntryAnimation();
    }
}

void ListComponentNode::scrollItemIntoView(IGuiNode* item)
{
    if (scrollView_ != nullptr) {
        // The list's own size serves as the visible frame the item has to fit in.
        scrollView_->scrollItemIntoView(getSize()[0], getSize()[1], item);
    }
}

void ListComponentNode::pageScroll(bool forward)
{
    if (scrollView_ != nullptr) {
        // The view's flag runs the opposite way, so forward on the list is passed on as false.
        scrollView_->pageScroll(!forward);
    }
}

void ListComponentNode::getScrollPosition(float& x, float& y)
{
    // Before binding x and y are left untouched, so the caller must set them beforehand.
    if (scrollView_ != nullptr) {
        scrollView_->getScrollPosition(x, y);
    }
}

void ListComponentNode::setScrollPosition(float x, float y)
{
    if (scrollView_ != nullptr) {
        scrollView_->setScrollPosition(x, y);
    }
}

void ListComponentNode::setListFlag(bool on)
{
    if (scrollView_ != nullptr) {
        scrollView_->setListFlag(on);
    }
}

void ListComponentNode::setPartsEnabled(bool on)
{
    if (scrollView_ != nullptr) {
        scrollView_->setPartsEnabled(on);
    }
}

void ListComponentNode::setWheelEnabled(bool on)
{
    if (scrollView_ != nullptr) {
        scrollView_->setWheelEnabled(on);
    }
}

void ListComponentNode::setResetButtonEnabled(bool on)
{
    if (scrollView_ != nullptr) {
        scrollView_->setResetButtonEnabled(on);
    }
}

bool ListComponentNode::isOperating()
{
    return scrollView_ != nullptr && scrollView_->isOperating();
}

void ListComponentNode::setVisibleColumns(std::int32_t n)
{
    // The first item is the unit of measure, and the template stands in only while there are no
    // items.
    const GuiNode* unit = itemAt(0) != nullptr ? itemAt(0) : template_;
    if (unit == nullptr) {
        return;
    }
    // With items 120 wide and n = 4 the list becomes 480 wide. With no items the width is that of
    // one template, whatever n is.
    const float width = static_cast<float>(itemAt(0) != nullptr ? n : 1) * unit->getSize()[0];
    setSize(width, getSize()[1]);
    if (scrollView_ != nullptr) {
        // The scroll frame has to follow the list's new width, or the two would differ.
        scrollView_->setFrameWidth(width);
    }
}

void ListComponentNode::setVisibleRows(std::int32_t n)
{
    const GuiNode* unit = itemAt(0) != nullptr ? itemAt(0) : template_;
    if (unit == nullptr) {
        return;
    }
    // Rows work like columns: items 50 high and n = 3 give 150, an empty list gives one template
    // height. The width is kept.
    const float height = static_cast<float>(itemAt(0) != nullptr ? n : 1) * unit->getSize()[1];
    setSize(getSize()[0], height);
    if (scrollView_ != nullptr) {
        scrollView_->setFrameHeight(height);
    }
}

void ListComponentNode::setListSize(float width, float height)
{
    setSize(width, height);
    // Before binding only the list itself is resized.
    if (scrollView_ != nullptr) {
        scrollView_->setSizeAll(width, height);
    }
}

} // namespace tvn::gui
