#include "dravel/fw/view/Component.h"

#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/Widget.h"

namespace dravel::fw::view {

void Component::build(LoadContext& context, Widget& widget, Component* parent, const ComponentData& data)
{
    load(context, data);
    widget_ = &widget;
    parent_ = parent;
    name_ = data.label();
    for (const auto& [id, member] : data.childComponents()) {
        Component* child = context.builder().componentFor(member);
        if (child == nullptr) {
            continue;
        }
        LoadContext childContext = context.deeper();
        child->build(childContext, widget, this, static_cast<const ComponentData&>(*member));
        children_.push_back(child);
    }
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
