/*
 * Builds a widget's components from loaded data, ties them to GUI elements by name, and routes
 * input and focus between them and the layer above. build comes first, since it sets layer_ and
 * fills components_, which the other methods rely on. bindElement then attaches the widget to a
 * node's subtree, and until that has happened dispatchInput ignores input. Focus state is kept as
 * a remembered target for returning to and a flag bit recomputed from the components' focus marks.
 */
#include "dravel/fw/view/Widget.h"

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "GuiElements.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace dravel::fw::view {

void Widget::build(LoadContext& context, Layer& layer, const WidgetData& data)
{
    load(context, data);
    layer_ = &layer;
    name_ = data.name();
    for (const auto& [id, member] : data.members()) {
        // Members for which the builder has no component are skipped, so components_ can be
        // shorter than the member list.
        Component* component = context.builder().componentFor(member);
        if (component == nullptr) {
            continue;
        }
        LoadContext componentContext = context.deeper();
        // The cast relies on componentFor returning a component just for members whose data really
        // is ComponentData.
        component->build(componentContext, *this, nullptr, static_cast<const ComponentData&>(*member));
        components_.push_back(component);
    }
}

// Binds the widget to its node, then matches the elements below it to components by name. A null
// node or an already bound widget is left alone, so a repeated call does no harm to existing
// bindings.
void Widget::bindElement(Service& service, View& view, tvn::gui::IGuiElement* widgetNode)
{
    if (widgetNode == nullptr || getElement() != nullptr) {
        return;
    }
    bindElement(widgetNode);
    const std::vector<tvn::gui::IGuiElement*> elements = listSubtree(widgetNode);
    std::size_t binds = 0;
    for (tvn::gui::IGuiElement* element : elements) {
        // Stops as soon as as many elements have bound as there are components. With components a
        // and b and child elements a, a, b, the first a makes binds 1, the second is ignored
        // because a is taken, and b makes it 2.
        if (binds == components_.size()) {
            break;
        }
        // The widget's own node is in the subtree list too; a component sharing its name must not
        // bind to it.
        if (element == widgetNode) {
            continue;
        }
        // Only the first component of a name binds.
        for (Component* component : components_) {
            if (hasElementName(element, component->getName())) {
                if (component->getElement() == nullptr) {
                    component->bindElement(service, view, element);
                    ++binds;
                }
                // Leaves after the first name match even if that component was bound already, so
                // one element goes to at most one component.
                break;
            }
        }
    }
    for (tvn::gui::IGuiElement* element : elements) {
        tvn::gui::IGuiTabComponent* tab =
            element->getKind() == tvn::gui::kKindNumberTab ? element->asTabFace() : nullptr;
        if (tab == nullptr) {
            continue;
        }
        const std::int32_t selected = tab->getSelectedIndex();
        for (std::int32_t index = 0; index < tab->getPageCount(); ++index) {
            // Focus is allowed on the selected page alone: with three pages and index 1 selected,
            // the calls pass false, true, false.
            view.setItemFocusEnabled(elementOf(tab->getPage(index)), index == selected);
        }
    }
}

// Components let go of their elements before the widget gives up its own. An unbound widget
// returns at once.
void Widget::unbindElement(View& view)
{
    if (getElement() == nullptr) {
        return;
    }
    for (Component* component : components_) {
        component->unbindElement(view);
    }
    unbindElement();
}

Object* Widget::getParent() const
{
    return layer_;
}

ConnectionObject* Widget::getChild(std::size_t index) const
{
    return index < components_.size() ? components_[index] : nullptr;
}

// The last focused descendant takes precedence, so focus returns to where it was; failing that,
// the first component in build order that offers a cursor taker is used.
ConnectionObject* Widget::getFocusTarget()
{
    if (focusMemory_ != nullptr) {
        return focusMemory_;
    }
    for (Component* component : components_) {
        if (ConnectionObject* target = component->findCursorTaker()) {
            return target;
        }
    }
    return nullptr;
}

bool Widget::hasFocus() const
{
    return (inputFlags() & kInputFlagFocusMark) != 0 || (flags_ & 0x01) != 0;
}

// Turning focus off is a recount, not a plain clear: the bit comes back if a component still
// carries the focus mark. A component's mark therefore has to be removed before this is called
// with false.
void Widget::setHasFocus(bool on)
{
    if (on) {
        flags_ |= 0x01;
        return;
    }
    flags_ = 0;
    for (const Component* component : components_) {
        if ((component->inputFlags() & kInputFlagFocusMark) != 0) {
            flags_ = 0x01;
        }
    }
}

void Widget::setFocusedDescendant(ConnectionObject* object)
{
    // Null leaves the remembered target in place, so losing focus does not forget where it was.
    // The layer is refreshed in both cases.
    if (object != nullptr) {
        focusMemory_ = object;
    }
    if (layer_ != nullptr) {
        layer_->refreshFocus();
    }
}

// Looks for the view's focus record whose current component is this widget and navigates with it;
// with no such record the result is an empty one.
CommandResult Widget::handleFocusInput(Service& service, View& view, const FvInputValue& value)
{
    for (FvFocus* record : view.focusOrder()) {
        if (static_cast<ConnectionObject*>(record->current) == this) {
            return navigate(service, view, value, record);
        }
    }
    return {};
}

CommandResult Widget::handleInput(Service& service, const FvInputValue& value, FvFocus* focus)
{
    // layer_ is used without a check, so build must have run before input arrives.
    View* view = layer_->frame()->view();
    return view != nullptr ? dispatchInput(service, *view, value, focus) : CommandResult{};
}

// Offers the input to the widget, then its layer, then the frame, and stops at the first finished
// result. handleInput, by contrast, goes no further than the widget.
CommandResult Widget::bubbleInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus)
{
    CommandResult result = dispatchInput(service, view, value, focus);
    if (!result.done()) {
        result = layer_->dispatchInput(service, view, value, focus);
    }
    if (!result.done()) {
        result = layer_->frame()->dispatchInput(service, view, value, focus);
    }
    return result;
}

CommandResult Widget::dispatchInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus)
{
    return getElement() != nullptr ? navigate(service, view, value, focus) : CommandResult{};
}

Component* Widget::resolveTarget(Service& /*service*/, const Command& command, View& /*view*/)
{
    return findNamedTarget(command, [this](const std::string& name) { return findComponent(name); });
}

// When names repeat, the first component built wins, which is also the one bindElement would bind.
Component* Widget::findComponent(std::string_view name) const
{
    for (Component* component : components_) {
        if (component->getName() == name) {
            return component;
        }
    }
    return nullptr;
}

} // namespace dravel::fw::view
