#include "dravel/fw/view/ConnectionObject.h"

#include "dravel/fw/diagram/Object.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/Widget.h"

namespace dravel::fw::view {

void ConnectionObject::resolveConnections(const ViewBuilder& builder, const diagram::Object& diagramObject)
{
    connections_.reserve(connections_.size() + diagramObject.links().size());
    for (const diagram::Link& link : diagramObject.links()) {
        ConnectionObject* target = builder.componentFor(link.target);
        if (target == nullptr) {
            target = builder.widgetFor(link.target);
        }
        if (target != nullptr) {
            connections_.push_back({target, link.dx, link.dy, link.allowRepeat});
        }
    }
}

tvn::gui::IGuiElement* ConnectionObject::getCursorTarget(std::int32_t /*index*/) const
{
    return element_;
}

tvn::gui::IGuiElement* ConnectionObject::narrowCursorElement(tvn::gui::IGuiElement* target)
{
    return target;
}

void ConnectionObject::load(LoadContext& context, const diagram::Object& data)
{
    resolveConnections(context.builder(), data);
    if (!connections_.empty()) {
        context.report(this, context.level());
    }
}

} // namespace dravel::fw::view
