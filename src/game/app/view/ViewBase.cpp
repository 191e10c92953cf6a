/*
 * Gives the views their shared behaviour: showing the focus mark on the element under the cursor,
 * passing focus changes and input on to handlers, finding a component by name and testing action
 * bits. A focus change hides the old mark, shows the new one and only then notifies or sounds.
 * MenuFirstView asks the element handler before the engine's handling.
 */
#include "game/app/view/ViewBase.h"

#include <cstddef>
#include <string>

#include "dravel/fw/input/Input.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/Widget.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/util/GameLog.h"
#include "game/app/view/MenuCalls.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiElement.h"

namespace mirel::app::view {

void ViewBase::clearInputHandlers()
{
    // Cleared as a group, so a menu that leaves does not keep one of these handlers behind.
    focusChanged_ = nullptr;
    inputAllowed_ = nullptr;
    elementInput_ = nullptr;
    modeNotify_ = nullptr;
    poll_ = nullptr;
}

bool ViewBase::markFocus(Element* element, bool on)
{
    tvn::gui::GuiNode* root = element != nullptr ? element->getNode() : nullptr;
    if (root == nullptr) {
        return false;
    }
    bool found = false;
    // Each node named "focus" is switched, the element's own node included; a false result means
    // there was none.
    view::layoutnodes::forEachInSubtreeOrAll(*root, orlet::OlQID("focus"), [&](tvn::gui::GuiNode& node) {
        on ? node.show(true) : node.hide(true);
        found = true;
    });
    return found;
}

void ViewBase::moveMarks(Element* previous, Element* next)
{
    // Off before on: when both are the same element, or the new one lies inside the old one, the
    // new mark ends up shown.
    markFocus(previous, false);
    markFocus(next, true);
}

void ViewBase::markAndNotify(Element* previous, Element* next)
{
    moveMarks(previous, next);
    notifyFocusChanged(previous, next);
}

void ViewBase::markAndSound(Element* previous, Element* next, std::int32_t sound, bool honourMute)
{
    moveMarks(previous, next);
    // A sound needs a move between two different elements, so a first focus and a lost focus stay
    // silent.
    if (previous != nullptr && next != nullptr && previous != next && (!honourMute || focusSoundMute_ == 0)) {
        MenuCalls::installed().playSe(sound);
    }
    // The mute is used up by this change even if it was not honoured or no sound was due.
    focusSoundMute_ = 0;
}

void MarkedView::onFocusChanged(dravel::fw::view::Service& /*service*/, dravel::fw::view::Component* /*oldComponent*/,
                                Element* oldTarget, dravel::fw::view::Component* /*newComponent*/, Element* newTarget)
{
    markAndNotify(oldTarget, newTarget);
}

bool MenuFirstView::onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler,
                                  Element* element, const InputValue& value)
{
    return elementInputTaken(element, value) || View::onTvnguiInput(service, handler, element, value);
}

bool MenuFirstView::onUserInput(dravel::fw::view::Service& /*service*/, const InputValue& value)
{
    return inputAllowed(value);
}

namespace {

using dravel::fw::view::Component;

Component* findInTree(Component& component, std::string_view name)
{
    // The component itself comes first, then its children depth first, so among duplicate names
    // the earliest in that order wins.
    if (component.getName() == name) {
        return &component;
    }
    for (Component* child : component.children()) {
        if (Component* found = findInTree(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

Component* findInFrame(const dravel::fw::view::Frame& frame, std::string_view name)
{
    for (const auto& layer : frame.layers()) {
        for (dravel::fw::view::Widget* widget : layer->widgets()) {
            for (Component* component : widget->components()) {
                if (Component* found = findInTree(*component, name)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

} // namespace

void ViewBase::focusComponent(std::string_view frameName, std::string_view path)
{
    const dravel::fw::view::Frame* frame = findFrame(frameName);
    if (frame == nullptr) {
        return;
    }
    const std::size_t slash = path.find('/');
    // The first path part may lie at any depth of the frame. Without a slash, substr takes the
    // whole path and the loop below does not run.
    Component* component = findInFrame(*frame, path.substr(0, slash));
    for (std::size_t start = slash; component != nullptr && start != std::string_view::npos;) {
        const std::size_t next = path.find('/', start + 1);
        // For "menu/list/item" start is 4 and next is 9, so substr(5, 4) gives "list"; then next
        // is npos and substr(10, npos) gives "item". A missing child ends the walk with null.
        component =
            component->findChild(path.substr(start + 1, next == std::string_view::npos ? next : next - start - 1));
        start = next;
    }
    if (component == nullptr) {
        return;
    }
    const dravel::fw::view::FvFocus* record = findFocusOf(component);
    // Nothing moves if the component has no focus record or is the current one already.
    if (record != nullptr && record->current != component) {
        // The refusal of a component that cannot take the cursor is the
        // record's own line.
        moveFocus(component, nullptr);
    }
}

namespace {

const dravel::fw::input::KeyAction* defaultAction(int n)
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    // A number outside the table gives null, which callers must check.
    if (input == nullptr || n < 0 || static_cast<std::size_t>(n) >= input->ownActionTable().size()) {
        return nullptr;
    }
    return &input->ownActionTable()[static_cast<std::size_t>(n)];
}

} // namespace

bool hasAction(std::uint32_t bits, int n, bool withCode)
{
    const dravel::fw::input::KeyAction* action = defaultAction(n);
    if (action == nullptr || (static_cast<std::uint32_t>(action->value) & bits) == 0) {
        return false;
    }
    if (!withCode) {
        return true;
    }
    // With withCode the bit alone is not enough: the action must also have a nonzero code.
    for (const std::int32_t code : action->codes) {
        if (code != 0) {
            return true;
        }
    }
    return false;
}

std::uint32_t actionValue(int n)
{
    const dravel::fw::input::KeyAction* action = defaultAction(n);
    // An unknown action gives 0, and masking with 0 matches no input.
    return action != nullptr ? static_cast<std::uint32_t>(action->value) : 0;
}

void logViewDebug(const char* file, std::int32_t line, const char* format, const char* text)
{
    debug::gameLog(orlet::OlLogLevel::Debug, file, line, format, text);
}

const char* elementName(tvn::gui::IGuiElement* element)
{
    const tvn::gui::GuiNode* node = element != nullptr ? element->getNode() : nullptr;
    // An empty string instead of null lets callers pass the result straight to strcmp.
    return node != nullptr ? node->getName().c_str() : "";
}

} // namespace mirel::app::view
