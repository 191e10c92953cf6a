// A view's GUI events: the component bound to the event's element runs the
// event's command, and focus requests move a focus record to it.
#include <algorithm>
#include <memory>
#include <vector>

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/Widget.h"
#include "GuiElements.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiEventListener.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"

namespace dravel::fw::view {
namespace {

// A direction the view sends itself: held, repeating and passed through.
FvInputValue directionValue(std::uint32_t direction)
{
    FvInputValue value;
    value.mask1 = direction;
    value.mask4 = direction;
    value.mask5 = direction;
    return value;
}

} // namespace

// Compares element pointers, and the first match in components_ order wins. The null check is
// needed because a component may have no element, and a null argument would otherwise match it.
Component* View::findComponentBoundTo(const tvn::gui::IGuiElement* element) const
{
    if (element == nullptr) {
        return nullptr;
    }
    for (const auto& component : components_) {
        if (component->getElement() == element) {
            return component.get();
        }
    }
    return nullptr;
}

// Matches the element bound to the record's current component, not the record's currentTarget. A
// record that is returned has a non-null current, which callers rely on.
FvFocus* View::findFocusByElement(const tvn::gui::IGuiElement* element) const
{
    for (const auto& record : focusRecords_) {
        if (record->current != nullptr && record->current->getElement() == element) {
            return record.get();
        }
    }
    return nullptr;
}

// Returns the component to focus and, if the element lies in a list item, that item as its target.
// For a button inside an item of a bound list, a component bound to the button itself wins, with a
// null target; otherwise the walk reaches the item and returns the list's component together with
// the item.
std::pair<Component*, tvn::gui::IGuiElement*> View::findComponentOfElement(tvn::gui::IGuiElement* element,
                                                                           bool keep) const
{
    // Walked up the owners rather than recursively: a chain may be deep.
    for (tvn::gui::IGuiElement* at = element; at != nullptr; at = at->getOwnerWidget()) {
        const std::int32_t kind = at->getKind();
        if (kind == tvn::gui::kKindNumberListItem) {
            // From an item, only lists count among the owners. An unbound list is passed over for
            // the next list further out, but the target remains the item found first.
            for (tvn::gui::IGuiElement* owner = at->getOwnerWidget(); owner != nullptr;
                 owner = owner->getOwnerWidget()) {
                if (owner->getKind() != tvn::gui::kKindNumberList) {
                    continue;
                }
                if (Component* component = findComponentBoundTo(owner)) {
                    return {component, at};
                }
            }
            // The search ends here even if some other owner further up has a component.
            return {nullptr, nullptr};
        }
        // A list asked with `keep` hands the question to its owner. Its
        // focused item is not known here, so the list component chooses its
        // cursor target itself.
        if (kind != tvn::gui::kKindNumberList || !keep) {
            if (Component* component = findComponentBoundTo(at)) {
                return {component, nullptr};
            }
        }
    }
    return {nullptr, nullptr};
}

// Returns null without touching the focus when no component is found for the element.
FvFocus* View::focusElement(tvn::gui::IGuiElement* element, bool keep)
{
    const auto [component, target] = findComponentOfElement(element, keep);
    return component != nullptr ? moveFocus(component, target) : nullptr;
}

void View::onFocusRequest(Service& service, tvn::gui::IGuiElement* element)
{
    // Without this option the service's views ignore focus requests from the GUI.
    if ((service.options() & Service::kOptionFocusRequests) != 0) {
        focusElement(element, false);
    }
}

void View::onFocusRequestKeep(Service& service, tvn::gui::IGuiElement* element)
{
    if ((service.options() & Service::kOptionFocusRequests) != 0) {
        focusElement(element, true);
    }
}

void View::onButtonClicked(Service& service, tvn::gui::IGuiElement* element)
{
    if (Component* component = findComponentBoundTo(element)) {
        // The focus moves to the button only when fireEvent returns false. The focus record passed
        // along is null if the button is not focused.
        if (!component->fireEvent(service, *this, ViewEvent::onButtonClicked, findFocusByElement(element))) {
            moveFocus(component, nullptr);
        }
    }
}

void View::onButtonLongPressed(Service& service, tvn::gui::IGuiElement* element)
{
    if (Component* component = findComponentBoundTo(element)) {
        if (!component->fireEvent(service, *this, ViewEvent::onButtonLongPressed, findFocusByElement(element))) {
            moveFocus(component, nullptr);
        }
    }
}

// Unlike a button click, a collision click leaves the focus alone when fireEvent returns false.
void View::onCollisionClicked(Service& service, tvn::gui::IGuiElement* element)
{
    if (Component* component = findComponentBoundTo(element)) {
        component->fireEvent(service, *this, ViewEvent::onCollisionClicked, findFocusByElement(element));
    }
}

// Offers the input to the list's own handler first and then to the focused component. The result
// says whether the input counts as used up.
bool View::onTvnguiInput(Service& service, tvn::gui::IGuiEventListener* handler, tvn::gui::IGuiElement* element,
                         const FvInputValue& value)
{
    if (element == nullptr) {
        return false;
    }
    const std::int32_t kind = element->getKind();
    if (kind == tvn::gui::kKindNumberList && handler != nullptr) {
        bool consumed = false;
        // mask4 is passed ahead of mask3 in this call, so the arguments do not follow the
        // numbering of the fields.
        handler->handleInput(element->getNode(), value.mask1, value.mask2, value.mask4, value.mask3, consumed);
        if (consumed) {
            return true;
        }
    }
    bool produced = false;
    if (FvFocus* record = findFocusByElement(element)) {
        const CommandResult result = record->current->handleFocusInput(service, *this, value);
        // A finished result of type None means no command ran, so it is neither reported nor
        // counted.
        if (result.done() && result.type != CommandType::None) {
            onCommandDone(service, value, result);
            produced = true;
        }
    }
    // Lists and button sets claim the input even when no command came of it.
    return produced || kind == tvn::gui::kKindNumberList || kind == tvn::gui::kKindNumberButtonSet;
}

// The focused component goes first; without a focus record the bound component still gets the
// event, with a null record.
void View::onListItemClicked(Service& service, tvn::gui::IGuiElement* element)
{
    FvFocus* record = findFocusByElement(element);
    Component* component = record != nullptr ? record->current : findComponentBoundTo(element);
    if (component != nullptr) {
        component->fireEvent(service, *this, ViewEvent::onListItemClicked, record);
    }
}

// Passes a direction the list could not use to its focused component, but from a queued task
// instead of at once. Nothing is queued if the list has no focus record.
void View::queueListOverflow(tvn::gui::IGuiElement* list, std::uint32_t direction)
{
    FvFocus* found = findFocusByElement(list);
    if (found == nullptr) {
        return;
    }
    // Held weakly: the records may be cleared before the task runs.
    std::weak_ptr<FvFocus> record;
    // findFocusByElement gives a plain pointer, so the shared pointer that owns the record is
    // searched for in order to make a weak one.
    for (const auto& candidate : focusRecords_) {
        if (candidate.get() == found) {
            record = candidate;
            break;
        }
    }
    // The target is only compared later and never dereferenced, so it does no harm if the element
    // is gone by then.
    tvn::gui::IGuiElement* target = found->currentTarget;
    addTask([this, record, target, direction](Service& service) {
        const std::shared_ptr<FvFocus> focus = record.lock();
        // A cursor that moved on meanwhile makes the overflow stale.
        if (focus == nullptr || focus->current == nullptr || focus->currentTarget != target) {
            return;
        }
        focus->current->handleFocusInput(service, *this, directionValue(direction));
    });
}

// Binds the component named like the item template to the newly selected item, then moves the
// focus to the list's component with that item as target.
void View::onListSelectionChanged(Service& service, tvn::gui::IGuiElement* list, std::int32_t index)
{
    Component* listComponent = findComponentBoundTo(list);
    tvn::gui::GuiNode* node = listComponent != nullptr ? list->getNode() : nullptr;
    tvn::gui::IGuiListComponent* face = node != nullptr ? node->asListFace() : nullptr;
    // A null face also covers a list without a component or a node. With 3 items, only the indices
    // 0 to 2 go on.
    if (face == nullptr || index < 0 || index >= face->getItemCount()) {
        return;
    }
    tvn::gui::IGuiElement* item = elementOf(face->getItem(index));
    // The template's namesake follows the selected item. Compared as GUI
    // names, so a long template name matches by its hashed id.
    if (tvn::gui::IGuiElement* itemTemplate = elementOf(face->getItemTemplate())) {
        for (const auto& component : components_) {
            if (hasElementName(itemTemplate, component->getName())) {
                // The old element is released before the new one is bound. Only the first
                // component with the template's name is moved.
                component->unbindElement(*this);
                component->bindElement(service, *this, item);
                break;
            }
        }
    }
    moveFocus(listComponent, item);
}

// Turns a movement into direction inputs for the focused components inside the element. The
// directions are opposite to the signs: dx = -1 and dy = 2 send up first and then right. A zero on
// an axis sends nothing for it.
void View::onDirectionalMove(Service& service, tvn::gui::IGuiElement* element, float dx, float dy)
{
    if (element == nullptr || element->getKind() == tvn::gui::kKindNumberListScrollView) {
        return;
    }
    // The element accepts the records' elements it contains; those lie in
    // its container too.
    const std::vector<tvn::gui::IGuiElement*> inside = listSubtree(element);
    for (FvFocus* record : focusOrder_) {
        Component* component = record->current;
        tvn::gui::IGuiElement* bound = component != nullptr ? component->getElement() : nullptr;
        // A record without a component, or whose component has no element, cannot lie inside and
        // is skipped.
        if (bound == nullptr || std::find(inside.begin(), inside.end(), bound) == inside.end()) {
            continue;
        }
        if (dy < 0.0f) {
            component->handleFocusInput(service, *this, directionValue(kInputDown));
        } else if (dy > 0.0f) {
            component->handleFocusInput(service, *this, directionValue(kInputUp));
        }
        if (dx < 0.0f) {
            component->handleFocusInput(service, *this, directionValue(kInputRight));
        } else if (dx > 0.0f) {
            component->handleFocusInput(service, *this, directionValue(kInputLeft));
        }
    }
}

namespace {

// Fires the event on the first widget bound to this node, without a focus record. A null node is
// turned away first, so it cannot match a widget that has no element.
void fireOnBoundWidget(Service& service, View& view, const std::vector<std::shared_ptr<Widget>>& widgets,
                       tvn::gui::IGuiElement* widgetNode, ViewEvent event)
{
    if (widgetNode == nullptr) {
        return;
    }
    for (const auto& widget : widgets) {
        if (widget->getElement() == widgetNode) {
            widget->fireEvent(service, view, event, nullptr);
            return;
        }
    }
}

} // namespace

void View::onWidgetOpen(Service& service, tvn::gui::IGuiElement* widget)
{
    fireOnBoundWidget(service, *this, widgets_, widget, ViewEvent::onWidgetOpen);
}

void View::onWidgetOpened(Service& service, tvn::gui::IGuiElement* widget)
{
    fireOnBoundWidget(service, *this, widgets_, widget, ViewEvent::onWidgetOpened);
}

void View::onWidgetClosed(Service& service, tvn::gui::IGuiElement* widget)
{
    fireOnBoundWidget(service, *this, widgets_, widget, ViewEvent::onWidgetClosed);
}

// The item's whole subtree is walked, since the components may be bound to elements deep inside
// it; elements without a component are passed over.
void View::setItemHighlighted(Service& service, tvn::gui::IGuiElement* item, bool on)
{
    for (tvn::gui::IGuiElement* element : listSubtree(item)) {
        if (Component* component = findComponentBoundTo(element)) {
            component->setHighlighted(service, on);
        }
    }
}

// Changes only the records that exist now; a component in the item that has no focus record is not
// affected.
void View::setItemFocusEnabled(tvn::gui::IGuiElement* item, bool on)
{
    for (tvn::gui::IGuiElement* element : listSubtree(item)) {
        for (const auto& record : focusRecords_) {
            if (record->current != nullptr && record->current->getElement() == element) {
                // Sets or clears just the enabled bit and leaves the other flags as they are. The
                // bit operations yield an int, hence the cast back.
                record->flags = static_cast<std::uint8_t>(on ? record->flags | FvFocus::kEnabled
                                                             : record->flags & ~FvFocus::kEnabled);
            }
        }
    }
}

} // namespace dravel::fw::view
