/*
 * Builds a layer from its data, collects the widgets the builder supplies and passes input to the
 * layer's command map. Its focus flag is derived from its widgets and then pushed up to the frame,
 * so a change in one widget reaches the frame and from there the view.
 */
#include "dravel/fw/view/Layer.h"

#include "dravel/fw/view/CommandMap.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/Widget.h"
#include "tvn/gui/GuiNames.h"

namespace dravel::fw::view {

void Layer::build(LoadContext& context, Frame& frame, const LayerData& data)
{
    frame_ = &frame;
    name_ = data.name();
    loadCommands(context, data);
    // GUI layers are known by their ids, so the pattern is the id's text.
    pattern_.compile(*this, tvn::gui::makeQID(name_.c_str(), true).c_str());
    for (const auto& [id, member] : data.members()) {
        Widget* widget = context.builder().widgetFor(member);
        // A member for which the builder has no widget is left out; the rest of the layer is still
        // built.
        if (widget == nullptr) {
            continue;
        }
        LoadContext widgetContext = context.deeper();
        widget->build(widgetContext, *this, static_cast<const WidgetData&>(*member));
        // The list holds plain pointers, so the layer does not keep its widgets alive.
        widgets_.push_back(widget);
    }
}

CommandResult Layer::dispatchInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus)
{
    return commandMap_ != nullptr ? commandMap_->dispatch(service, view, *this, value, focus) : CommandResult{};
}

void Layer::refreshFocus()
{
    flags_ = 0;
    for (const Widget* widget : widgets_) {
        if (widget->hasFocus()) {
            flags_ = 0x01;
        }
    }
    // Must follow the loop: the frame reads this layer's flag when it recomputes its own.
    if (frame_ != nullptr) {
        frame_->refreshFocus();
    }
}

Object* Layer::getParent() const
{
    return frame_;
}

Widget* Layer::findWidget(std::string_view name) const
{
    for (Widget* widget : widgets_) {
        if (widget->getName() == name) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace dravel::fw::view
