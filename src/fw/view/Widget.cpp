#include "dravel/fw/view/Widget.h"

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/ViewBuilder.h"

namespace dravel::fw::view {

void Widget::build(LoadContext& context, Layer& layer, const WidgetData& data)
{
    load(context, data);
    layer_ = &layer;
    name_ = data.name();
    for (const auto& [id, member] : data.members()) {
        Component* component = context.builder().componentFor(member);
        if (component == nullptr) {
            continue;
        }
        LoadContext componentContext = context.deeper();
        component->build(componentContext, *this, nullptr, static_cast<const ComponentData&>(*member));
        components_.push_back(component);
    }
}

Object* Widget::getParent() const
{
    return layer_;
}

ConnectionObject* Widget::getChild(std::size_t index) const
{
    return index < components_.size() ? components_[index] : nullptr;
}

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
