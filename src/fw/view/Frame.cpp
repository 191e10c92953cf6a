#include "dravel/fw/view/Frame.h"

#include "dravel/fw/view/CommandMap.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/View.h"

namespace dravel::fw::view {

void Frame::build(LoadContext& context, const FrameData& data)
{
    view_ = &context.view();
    name_ = data.name();
    pattern_.compile(*this, name_);
    loadCommands(context, data);
    for (const auto& [id, member] : data.members()) {
        auto layer = std::make_shared<Layer>();
        layer->build(context, *this, static_cast<const LayerData&>(*member));
        layers_.push_back(std::move(layer));
    }
}

CommandResult Frame::dispatchInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus)
{
    return commandMap_ != nullptr ? commandMap_->dispatch(service, view, *this, value, focus) : CommandResult{};
}

void Frame::refreshFocus()
{
    flags_ = 0;
    for (const auto& layer : layers_) {
        if (layer->hasFocus()) {
            flags_ = 0x01;
        }
    }
    if (view_ != nullptr) {
        view_->refreshFocus();
    }
}

Object* Frame::getParent() const
{
    return view_;
}

Layer* Frame::findLayer(std::string_view name) const
{
    for (const auto& layer : layers_) {
        if (layer->getName() == name) {
            return layer.get();
        }
    }
    return nullptr;
}

} // namespace dravel::fw::view
