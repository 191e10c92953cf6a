// A view's GUI events: the component bound to the event's element runs the
// event's command, and focus requests move a focus record to it.
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/View.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiElement.h"

namespace dravel::fw::view {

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

FvFocus* View::findFocusByElement(const tvn::gui::IGuiElement* element) const
{
    for (const auto& record : focusRecords_) {
        if (record->current != nullptr && record->current->getElement() == element) {
            return record.get();
        }
    }
    return nullptr;
}

std::pair<Component*, tvn::gui::IGuiElement*> View::findComponentOfElement(tvn::gui::IGuiElement* element,
                                                                           bool keep) const
{
    // Walked up the owners rather than recursively: a chain may be deep.
    for (tvn::gui::IGuiElement* at = element; at != nullptr; at = at->getOwnerWidget()) {
        const std::int32_t kind = at->getKind();
        if (kind == tvn::gui::kKindNumberListItem) {
            for (tvn::gui::IGuiElement* owner = at->getOwnerWidget(); owner != nullptr;
                 owner = owner->getOwnerWidget()) {
                if (owner->getKind() != tvn::gui::kKindNumberList) {
                    continue;
                }
                if (Component* component = findComponentBoundTo(owner)) {
                    return {component, at};
                }
            }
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

FvFocus* View::focusElement(tvn::gui::IGuiElement* element, bool keep)
{
    const auto [component, target] = findComponentOfElement(element, keep);
    return component != nullptr ? moveFocus(component, target) : nullptr;
}

void View::onFocusRequest(Service& service, tvn::gui::IGuiElement* element)
{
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

void View::onCollisionClicked(Service& service, tvn::gui::IGuiElement* element)
{
    if (Component* component = findComponentBoundTo(element)) {
        component->fireEvent(service, *this, ViewEvent::onCollisionClicked, findFocusByElement(element));
    }
}

} // namespace dravel::fw::view
