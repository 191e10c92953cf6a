// A view's focus: the change of focus shown on screen, clearing the records,
// the onViewEntered ChangeFocus and the focus memory carried over from the
// previous view.
#include <cstdio>

#include "dravel/fw/view/Command.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ElementHelpers.h"
#include "dravel/fw/view/ElementLookup.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewLog.h"
#include "dravel/fw/view/Widget.h"

namespace dravel::fw::view {
namespace {

// The focus memory of `next` (or of its child components) from its
// namesake `previous`, recursively through the children.
void carryComponentMemory(Component& next, const ConnectionObject& previous, ElementLookup& transition)
{
    // The remembered object belongs to the previous component, so its counterpart is looked up
    // first. If there is none, next keeps the memory it already has.
    if (ConnectionObject* memory = previous.focusMemory()) {
        if (ConnectionObject* counterpart = transition.findComponent(*memory)) {
            next.setFocusMemory(counterpart);
        }
    }
    // Each child is matched below the previous component's namesake, so a child without one ends
    // the descent for its whole branch.
    for (Component* child : next.children()) {
        if (const ConnectionObject* namesake = transition.findChildByName(previous, *child)) {
            carryComponentMemory(*child, *namesake, transition);
        }
    }
}

} // namespace

// Shows a focus change on screen and then reports it. Either component may be null: clearFocus
// passes no new one and runEnterCommand no old one. A new component without a cursor element gets
// no cursor, highlight or reveal, but the change is still reported.
void View::focusChanged(Service& service, Component* oldComponent, tvn::gui::IGuiElement* oldTarget,
                        Component* newComponent, tvn::gui::IGuiElement* newTarget, bool immediate)
{
    if (oldComponent != nullptr) {
        // The old highlight goes off before the new one comes on, so an element shared by both
        // ends up highlighted.
        ConnectionObject::setElementHighlight(false, oldComponent->getElement(), 0);
    }
    if (newComponent != nullptr) {
        if (tvn::gui::IGuiElement* element = newComponent->getCursorElement()) {
            service.system().setCursorTarget(&service, newComponent, immediate);
            ConnectionObject::setElementHighlight(true, element,
                                                  newComponent->inputFlags() & ConnectionObject::kHighlightStyleMask);
            if ((service.options() & Service::kOptionNoReveal) == 0) {
                revealInEnclosing(element);
            }
        }
    }
    onFocusChanged(service, oldComponent, oldTarget, newComponent, newTarget);
}

// Does nothing here; focusChanged calls it last, when the cursor and highlight are already up to
// date.
void View::onFocusChanged(Service& /*service*/, Component* /*oldComponent*/, tvn::gui::IGuiElement* /*oldTarget*/,
                          Component* /*newComponent*/, tvn::gui::IGuiElement* /*newTarget*/)
{
}

void View::clearFocus(Service& service)
{
    // focusOrder_ holds plain pointers to the records, so it is emptied before the records are
    // released at the end.
    focusOrder_.clear();
    for (const auto& record : focusRecords_) {
        Component* component = record->current;
        if (component == nullptr) {
            continue;
        }
        // The component's own focus state is reset first, so it no longer counts as focused when
        // focusChanged reports the loss.
        component->setFocusMark(false);
        component->setFocusedDescendant(nullptr);
        focusChanged(service, component, component->getCursorTarget(0), nullptr, nullptr, false);
    }
    focusRecords_.clear();
}

// Moves the focus to the components the command names. A missing parameter is caught before
// clearFocus, so a failed command leaves the focus as it was.
bool View::runEnterCommand(Service& service, const Command& command)
{
    const CommandParameter* name = command.findParameter(ParameterKind::component);
    if (name == nullptr) {
        ViewLog::print("パラメータ %s が見つかりませんでした。", "component");
        ViewLog::print("ビュー %s でのコマンド %s の実行に失敗しました。", name_.c_str(), "ChangeFocus");
        return false;
    }
    clearFocus(service);
    // The loop does not stop at the first match: if two components share the name, both get focus.
    // If none has it, the focus stays cleared and the result is still true.
    for (const auto& component : components_) {
        if (component->getName() == name->value) {
            addFocus(*component);
            // The old side is null because clearFocus has already reported what lost the focus.
            focusChanged(service, nullptr, nullptr, component.get(), component->getCursorTarget(0), false);
        }
    }
    return true;
}

// Walks frames, layers and widgets from the outside in and carries focus memory over where the
// previous view has a counterpart. A frame or layer without one is skipped with everything inside
// it, even if a widget there would have a match.
void View::takeOverFocusMemory(ElementLookup& transition)
{
    for (const auto& frame : frames_) {
        if (transition.findPreviousFrame(*frame) == nullptr) {
            continue;
        }
        for (const auto& layer : frame->layers()) {
            if (transition.findPreviousLayer(*layer) == nullptr) {
                continue;
            }
            for (Widget* widget : layer->widgets()) {
                const Widget* previousWidget = transition.findPreviousWidget(*widget);
                if (previousWidget == nullptr) {
                    continue;
                }
                if (ConnectionObject* memory = previousWidget->focusMemory()) {
                    // Memory whose object has no counterpart is dropped, and the widget's own
                    // memory is left unchanged.
                    if (ConnectionObject* counterpart = transition.findComponent(*memory)) {
                        widget->setFocusMemory(counterpart);
                    }
                }
                // Components are handled even when the widget itself had no memory, since each may
                // hold its own.
                for (Component* component : widget->components()) {
                    if (const ConnectionObject* namesake = transition.findChildByName(*previousWidget, *component)) {
                        carryComponentMemory(*component, *namesake, transition);
                    }
                }
            }
        }
    }
}

} // namespace dravel::fw::view
