// The GUI manager's component events, handed to the current view with the
// GUI elements they concern.
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ElementHelpers.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "GuiElements.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiTabComponent.h"
#include "tvn/gui/IGuiWidgetNode.h"

namespace dravel::fw::view {
namespace {

// The scroll amounts arrive in hundredths.
constexpr float kAmountScale = 100.0f;

} // namespace

// Highlights the component bound to the node according to what encloses it. The reported
// visibility is ignored.
void Service::onNodeVisibilityChanged(tvn::gui::IGuiNode* node, bool /*visible*/)
{
    tvn::gui::IGuiElement* element = elementOf(node);
    Component* component = currentView_ != nullptr ? currentView_->findComponentBoundTo(element) : nullptr;
    if (component == nullptr) {
        return;
    }
    tvn::gui::IGuiElement* parent = element->getOwnerWidget();
    // The check starts at the owner widget, so the node's own visibility plays no part. A node
    // without an owner counts as shown, while one on an unselected tab page loses its highlight.
    component->setHighlighted(*this, parent == nullptr || isElementShown(parent));
}

// Like the other handlers here, this drops the event when there is no current view; nothing is
// kept for a view that comes later.
void Service::onCollisionClicked(tvn::gui::IGuiCollisionNode* node, std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (currentView_ != nullptr) {
        currentView_->onCollisionClicked(*this, elementOf(node));
    }
}

void Service::onCollisionIn(tvn::gui::IGuiCollisionNode* node, std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (currentView_ != nullptr) {
        // Entering a collision area uses the keep variant of the focus request, unlike a button
        // press, which uses the plain one.
        currentView_->onFocusRequestKeep(*this, elementOf(node));
    }
}

void Service::onInput(tvn::gui::IGuiEventListener* listener, tvn::gui::GuiNode* element, std::uint32_t held,
                      std::uint32_t trigger, std::uint32_t release, std::uint32_t repeat, std::uint32_t fifth,
                      std::int32_t scrollX, std::int32_t scrollY, std::int32_t auxX, std::int32_t auxY, bool& handled)
{
    // Returns before touching handled, so the caller's value stands while input is locked.
    if (system_->inputLocked() || currentView_ == nullptr) {
        return;
    }
    FvInputValue value;
    value.mask1 = held;
    // makeDirectionalMove() reads mask2 as the fresh press and mask4 as the repeat, so trigger and
    // repeat must land in exactly these two fields.
    value.mask2 = trigger;
    value.mask3 = release;
    value.mask4 = repeat;
    value.mask5 = fifth;
    // The cast comes before the division to keep the fraction: 250 becomes 2.5, where integer
    // division would give 2.
    value.value1 = static_cast<float>(scrollX) / kAmountScale;
    value.value2 = static_cast<float>(scrollY) / kAmountScale;
    value.value3 = static_cast<float>(auxX) / kAmountScale;
    value.value4 = static_cast<float>(auxY) / kAmountScale;
    // The flag is raised but never lowered, so a true that was already set survives input the view
    // does not use.
    if (currentView_->onTvnguiInput(*this, listener, element, value)) {
        handled = true;
    }
}

void Service::onButtonPressed(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& /*param*/, std::int32_t /*x*/,
                              std::int32_t /*y*/)
{
    if (currentView_ != nullptr) {
        // A press just asks for focus; the button's action goes through the separate click and
        // long-press handlers.
        currentView_->onFocusRequest(*this, elementOf(button));
    }
}

void Service::onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& /*param*/, std::int32_t /*x*/,
                              std::int32_t /*y*/)
{
    if (currentView_ != nullptr) {
        currentView_->onButtonClicked(*this, elementOf(button));
    }
}

void Service::onButtonLongPressed(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& /*param*/,
                                  std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (currentView_ != nullptr) {
        currentView_->onButtonLongPressed(*this, elementOf(button));
    }
}

void Service::moveSelection(tvn::gui::IGuiElement* oldItem, tvn::gui::IGuiElement* newItem)
{
    if (currentView_ == nullptr) {
        return;
    }
    // The old item is switched off before the new one is switched on. If both are the same element
    // it ends up highlighted and enabled; the reverse order would leave it off.
    currentView_->setItemHighlighted(*this, oldItem, false);
    currentView_->setItemFocusEnabled(oldItem, false);
    currentView_->setItemHighlighted(*this, newItem, true);
    currentView_->setItemFocusEnabled(newItem, true);
}

void Service::onButtonSetChanged(tvn::gui::IGuiButtonSetComponent* set, std::int32_t oldIndex, std::int32_t newIndex)
{
    if (set == nullptr) {
        return;
    }
    const auto buttonAt = [set](std::int32_t index) {
        // An index outside the set, such as -1 or the button count itself, becomes a null element,
        // so a change from or to no selection still updates the other side.
        return index >= 0 && index < set->getButtonCount() ? elementOf(set->getButton(index)) : nullptr;
    };
    moveSelection(buttonAt(oldIndex), buttonAt(newIndex));
}

void Service::onTabChanged(tvn::gui::IGuiTabComponent* tab, std::int32_t oldIndex, std::int32_t newIndex)
{
    if (tab != nullptr) {
        // The items here are the tab's pages, and elementOf() turns a missing page into a null
        // element.
        moveSelection(elementOf(tab->getPage(oldIndex)), elementOf(tab->getPage(newIndex)));
    }
}

void Service::onListItemClicked(tvn::gui::IGuiListComponent* list, tvn::gui::IGuiNode* /*item*/, std::int32_t /*x*/,
                                std::int32_t /*y*/)
{
    if (currentView_ != nullptr) {
        // Reports the list's element rather than the clicked item, so the view learns which list
        // was clicked but not which entry.
        currentView_->onListItemClicked(*this, elementOf(list));
    }
}

void Service::onListHorizontalEdge(tvn::gui::IGuiListComponent* list, std::int32_t column, std::int32_t& /*newColumn*/)
{
    if (currentView_ != nullptr) {
        // A negative column means the cursor left on the left side, anything else on the right: -1
        // queues kInputLeft, 3 queues kInputRight. newColumn is not written, so the caller's value
        // stays.
        currentView_->queueListOverflow(elementOf(list), column < 0 ? kInputLeft : kInputRight);
    }
}

void Service::onListVerticalEdge(tvn::gui::IGuiListComponent* list, std::int32_t row, std::int32_t& /*newRow*/)
{
    if (currentView_ != nullptr) {
        // Same rule for rows: negative queues kInputUp, zero or more queues kInputDown, and newRow
        // keeps the caller's value.
        currentView_->queueListOverflow(elementOf(list), row < 0 ? kInputUp : kInputDown);
    }
}

void Service::onListCursorMoved(tvn::gui::IGuiListComponent* list, std::int32_t /*oldIndex*/, std::int32_t newIndex)
{
    if (currentView_ != nullptr) {
        // Only the new index is passed on; a view that needs the old one has to remember it
        // itself.
        currentView_->onListSelectionChanged(*this, elementOf(list), newIndex);
    }
}

void Service::onScrollviewScrolled(tvn::gui::IGuiScrollviewComponent* scrollview, float dx, float dy)
{
    if (currentView_ != nullptr) {
        // dx and dy go through as they come, without the division by kAmountScale that onInput()
        // applies to its integer amounts.
        currentView_->onDirectionalMove(*this, elementOf(scrollview), dx, dy);
    }
}

void Service::onWidgetOpenStart(tvn::gui::IGuiWidgetNode* node)
{
    if (currentView_ != nullptr) {
        // The start of opening and its end reach the view as separate calls, onWidgetOpen here and
        // onWidgetOpened from the next handler.
        currentView_->onWidgetOpen(*this, elementOf(node));
    }
}

void Service::onWidgetOpened(tvn::gui::IGuiWidgetNode* node)
{
    if (currentView_ != nullptr) {
        currentView_->onWidgetOpened(*this, elementOf(node));
    }
}

void Service::onWidgetClosed(tvn::gui::IGuiWidgetNode* node)
{
    if (currentView_ != nullptr) {
        currentView_->onWidgetClosed(*this, elementOf(node));
    }
}

} // namespace dravel::fw::view
