/*
 * Forms the component tree inside a widget and carries input, focus and commands through it.
 * Component::build loads a component, links it to its widget and parent, then builds its children
 * the same way; it has to run before any input, since bubbling and owningView use widget_
 * unchecked. Input is tried on the component itself first and then climbs from parent to parent
 * until something reports done, ending at the widget. Clicks and hover changes go to the GUI side
 * as short-lived request objects that the component owns.
 */
#include "dravel/fw/view/Component.h"

#include "dravel/fw/view/Command.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/ElementHelpers.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/Widget.h"
#include "tvn/gui/GuiInterface.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiManager.h"
#include "tvn/gui/IGuiNode.h"

namespace dravel::fw::view {
namespace {

// What a number list under the cursor holds back; see isHeldBack.
constexpr std::uint32_t kDirectionBits = kInputUp | kInputRight | kInputDown | kInputLeft;

// A request names the node behind an element.
class ElementRequest : public tvn::gui::GuiInterface {
public:
    // The element is borrowed, so it must outlive the request.
    explicit ElementRequest(tvn::gui::IGuiElement* element) : element_(element) {}
    tvn::gui::IGuiNode* getNodeInterface() override { return element_->getNodeInterface(); }
    tvn::gui::GuiNode* getNode() override { return element_->getNode(); }

private:
    tvn::gui::IGuiElement* element_;
};

// The member holds the strong reference and the caller gets a weak one. Renewing replaces the
// member, so an earlier request expires as soon as nobody has it locked. Without an element the
// result is an empty reference.
std::weak_ptr<tvn::gui::GuiInterface> renew(std::shared_ptr<tvn::gui::GuiInterface>& request,
                                            tvn::gui::IGuiElement* element)
{
    request = element != nullptr ? std::make_shared<ElementRequest>(element) : nullptr;
    return request;
}

} // namespace

std::weak_ptr<tvn::gui::GuiInterface> Component::renewHoverRequest()
{
    return renew(hoverRequest_, getElement());
}

// Hover, leave and click each have their own member, so renewing one does not expire a pending
// request of another.
std::weak_ptr<tvn::gui::GuiInterface> Component::renewLeaveRequest()
{
    return renew(leaveRequest_, getElement());
}

CommandResult Component::click(Service& service, int /*button*/)
{
    tvn::gui::IGuiElement* element = getElement();
    const tvn::gui::IGuiNode* node = element != nullptr ? element->getNodeInterface() : nullptr;
    // The null test must come first: a missing element also gives a null node, and that keeps
    // element->isPressReady() from being reached.
    if (node == nullptr || !element->isPressReady() || !node->isVisible() || service.guiManager() == nullptr) {
        return {};
    }
    service.guiManager()->requestClick(renew(request_, element));
    return {this, CommandType::Click};
}

void Component::build(LoadContext& context, Widget& widget, Component* parent, const ComponentData& data)
{
    load(context, data);
    widget_ = &widget;
    parent_ = parent;
    name_ = data.label();
    for (const auto& [id, member] : data.childComponents()) {
        Component* child = context.builder().componentFor(member);
        // Members without a component are passed over, so an index into children_ need not match
        // the position in the data.
        if (child == nullptr) {
            continue;
        }
        LoadContext childContext = context.deeper();
        child->build(childContext, widget, this, static_cast<const ComponentData&>(*member));
        children_.push_back(child);
    }
    // Read last, after the children have been built with contexts derived from this one.
    focusMemory_ = context.deepestReported();
}

Object* Component::getParent() const
{
    if (parent_ != nullptr) {
        return parent_;
    }
    return widget_;
}

ConnectionObject* Component::getChild(std::size_t index) const
{
    return index < children_.size() ? children_[index] : nullptr;
}

ConnectionObject* Component::getParentConnection() const
{
    if (parent_ != nullptr) {
        return parent_;
    }
    return widget_;
}

// Depth first: the component itself, then each child's whole subtree in order. Either of the two
// flags is enough.
Component* Component::findCursorTaker()
{
    if ((inputFlags() & (kInputFlagConnected | kInputFlagCursor)) != 0) {
        return this;
    }
    for (Component* child : children_) {
        if (Component* found = child->findCursorTaker()) {
            return found;
        }
    }
    return nullptr;
}

// The target noted at build time takes precedence over the search; the result is null if neither
// yields one.
ConnectionObject* Component::getFocusTarget()
{
    return focusMemory_ != nullptr ? focusMemory_ : findCursorTaker();
}

// Applies just to the component under the cursor of this very service. A number button then holds
// back all input, a number list just the directions, so other buttons still reach its commands.
bool Component::isHeldBack(const Service& service, const FvInputValue& value) const
{
    const System& system = service.system();
    tvn::gui::IGuiElement* element = getElement();
    if (system.cursorService() != &service || system.cursorTarget() != this || element == nullptr) {
        return false;
    }
    const std::int32_t kind = element->getKind();
    return kind == tvn::gui::kKindNumberButton ||
           (kind == tvn::gui::kKindNumberList && (value.mask4 & kDirectionBits) != 0);
}

// Hidden and held-back components report not done, which lets handleInput go on to the parents.
CommandResult Component::dispatchInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus)
{
    if (getElement() == nullptr || !isElementShown(getElement()) || isHeldBack(service, value)) {
        return {};
    }
    return navigate(service, view, value, focus);
}

bool Component::hasFocus() const
{
    return (inputFlags() & kInputFlagFocusMark) != 0 || (flags_ & 0x01) != 0;
}

void Component::setHasFocus(bool on)
{
    if (on) {
        flags_ |= 0x01;
        return;
    }
    // Clears every flag, then sets the mark again if a child still has focus. When focus leaves a
    // subtree, the children must therefore be updated before their parent.
    flags_ = 0;
    for (const Component* child : children_) {
        if (child->hasFocus()) {
            flags_ = 0x01;
        }
    }
}

View* Component::owningView() const
{
    return widget_->layer()->frame()->view();
}

// A step of the climb: a held-back component is passed over, but the input still goes on to its
// parent. Unlike dispatchInput, this does not ask whether the element is shown.
CommandResult Component::bubbleInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus)
{
    if (!isHeldBack(service, value)) {
        const CommandResult result = navigate(service, view, value, focus);
        if (result.done()) {
            return result;
        }
    }
    return bubbleFromParent(service, view, value, focus);
}

CommandResult Component::bubbleFromParent(Service& service, View& view, const FvInputValue& value, FvFocus* focus)
{
    // The topmost component has no parent and hands over to the widget, which ends the climb
    // within the components.
    return parent_ != nullptr ? parent_->bubbleInput(service, view, value, focus)
                              : widget_->bubbleInput(service, view, value, focus);
}

CommandResult Component::handleInput(Service& service, const FvInputValue& value, FvFocus* focus)
{
    View* view = owningView();
    if (view == nullptr) {
        return {};
    }
    const CommandResult result = dispatchInput(service, *view, value, focus);
    return result.done() ? result : bubbleFromParent(service, *view, value, focus);
}

// Serves the first focus record whose current component is this one. Without a record nothing
// happens, not even bubbling. The component's own turn goes straight to navigate, without
// dispatchInput's shown and held-back tests.
CommandResult Component::handleFocusInput(Service& service, View& view, const FvInputValue& value)
{
    FvFocus* record = nullptr;
    for (FvFocus* candidate : view.focusOrder()) {
        if (candidate->current == this) {
            record = candidate;
            break;
        }
    }
    if (record == nullptr) {
        return {};
    }
    const CommandResult result = navigate(service, view, value, record);
    return result.done() ? result : bubbleFromParent(service, view, value, record);
}

CommandResult Component::executeCommand(Service& service, View& view, const Command& command, FvFocus* focus)
{
    int offset = 0;
    // Without a readable offset the command falls through to Object::executeCommand. A missing
    // loop counts as 1, and a number other than 0 turns looping on.
    if (command.type() == CommandType::ChangeSelectedIndex && command.readNumber(ParameterKind::offset, offset)) {
        int loop = 1;
        if (!command.readNumber(ParameterKind::loop, loop)) {
            loop = 1;
        }
        changeSelectedIndex(offset, loop != 0);
        return {this, CommandType::ChangeSelectedIndex};
    }
    // If the view moves no focus, the command is not answered here and goes to the base class.
    if (command.type() == CommandType::GetFocus && view.moveFocus(this, nullptr) != nullptr) {
        return {this, CommandType::GetFocus};
    }
    return Object::executeCommand(service, view, command, focus);
}

Component* Component::resolveTarget(Service& /*service*/, const Command& command, View& /*view*/)
{
    return findNamedTarget(command, [this](const std::string& name) -> Component* {
        for (const Connection& connection : connections()) {
            // The isComponent test comes before the cast, which would be invalid for a connection
            // to another kind of object.
            if (connection.target->isComponent() && connection.target->getName() == name) {
                return static_cast<Component*>(connection.target);
            }
        }
        return nullptr;
    });
}

// Looks at direct children only and returns the first with the name; deeper descendants are not
// searched.
Component* Component::findChild(std::string_view name) const
{
    for (Component* child : children_) {
        if (child->getName() == name) {
            return child;
        }
    }
    return nullptr;
}

} // namespace dravel::fw::view
