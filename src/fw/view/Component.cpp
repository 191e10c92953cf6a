#include "dravel/fw/view/Component.h"

#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/Widget.h"
#include "tvn/gui/GuiInterface.h"
#include "tvn/gui/IGuiElement.h"

namespace dravel::fw::view {
namespace {

// A request names the node behind an element.
class ElementRequest : public tvn::gui::GuiInterface {
public:
    explicit ElementRequest(tvn::gui::IGuiElement* element) : element_(element) {}
    tvn::gui::IGuiNode* getNodeInterface() override { return element_->getNodeInterface(); }
    tvn::gui::GuiNode* getNode() override { return element_->getNode(); }

private:
    tvn::gui::IGuiElement* element_;
};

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

std::weak_ptr<tvn::gui::GuiInterface> Component::renewLeaveRequest()
{
    return renew(leaveRequest_, getElement());
}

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
