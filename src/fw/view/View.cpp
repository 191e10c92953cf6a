#include "dravel/fw/view/View.h"

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/Widget.h"

namespace dravel::fw::view {

void View::build(LoadContext& context, const ViewNodeData& node, const ViewDetailData* detail)
{
    name_ = node.label();
    if (detail != nullptr) {
        // Empty objects first: frames, layers and widgets pick theirs by
        // position while they are built.
        for (std::size_t i = 0; i < detail->componentList().size(); ++i) {
            components_.push_back(std::make_shared<Component>());
        }
        for (std::size_t i = 0; i < detail->widgetList().size(); ++i) {
            widgets_.push_back(std::make_shared<Widget>());
        }
        for (const auto& [id, frameData] : detail->frames()) {
            auto frame = std::make_shared<Frame>();
            LoadContext frameContext = context.deeper();
            frame->build(frameContext, *frameData);
            frames_.push_back(std::move(frame));
        }
    }
    for (const diagram::Link& link : node.links()) {
        const std::shared_ptr<View> child = context.builder().findView(link.target->label());
        if (child != nullptr) {
            children_.push_back(child.get());
            child->parent_ = this;
        }
    }
}

Frame* View::findFrame(std::string_view name) const
{
    for (const auto& frame : frames_) {
        if (frame->getName() == name) {
            return frame.get();
        }
    }
    return nullptr;
}

} // namespace dravel::fw::view
