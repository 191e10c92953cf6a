#include "dravel/fw/view/View.h"

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/Widget.h"
#include "tvn/gui/GuiMenu.h"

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

void View::bindMenu(Service& /*service*/, tvn::gui::GuiMenu* menu)
{
    const std::string_view menuName = menu->getName().c_str();
    for (const auto& frame : frames_) {
        if (frame->pattern().matches(menuName)) {
            frame->bindMenu(menu);
            return;
        }
    }
}

void View::unbindMenus()
{
    for (const auto& frame : frames_) {
        frame->unbindMenu();
    }
}

void View::unbindMenu(tvn::gui::GuiMenu* menu)
{
    for (const auto& frame : frames_) {
        if (frame->boundMenu() == menu) {
            frame->unbindMenu();
        }
    }
}

void View::onEnter(Service& /*service*/, View* /*previous*/) {}

void View::onLeave(Service& /*service*/, View* /*next*/) {}

void View::update(Service& /*service*/) {}

void View::lateUpdate(Service& /*service*/) {}

void View::clearFocus(Service& /*service*/) {}

void View::takeOverFocusMemory(ElementLookup& /*transition*/) {}

} // namespace dravel::fw::view
