/*
 * Builds a frame's layers from its data, routes input to the frame's command map and ties GUI
 * menus to the widgets below it. Binding goes from menu to GUI layer to root node: the layer is
 * chosen by pattern and the widget by name. Focus state travels the other way, from layer to frame
 * to view. Unbinding visits every widget, because the frame remembers just one menu while its
 * widgets may belong to several.
 */
#include "dravel/fw/view/Frame.h"

#include "dravel/fw/view/CommandMap.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/Widget.h"
#include "GuiElements.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"

namespace dravel::fw::view {

void Frame::build(LoadContext& context, const FrameData& data)
{
    view_ = &context.view();
    name_ = data.name();
    pattern_.compile(*this, name_);
    loadCommands(context, data);
    for (const auto& [id, member] : data.members()) {
        auto layer = std::make_shared<Layer>();
        // The cast is unchecked: it relies on a frame's data holding nothing but layer data.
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
    // The flag is recomputed from zero, so it drops when the last focused layer loses focus. The
    // view is told afterwards because it must see the new flag.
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

void Frame::bindMenu(Service& service, tvn::gui::GuiMenu* menu)
{
    menu_ = menu;
    if (menu == nullptr || view_ == nullptr) {
        return;
    }
    // A GUI layer is known by its id; its widgets are the layer's root
    // widget nodes.
    for (tvn::gui::GuiWidget* guiLayer : menu->getWidgets()) {
        Layer* layer = nullptr;
        for (const auto& candidate : layers_) {
            // Layers are tried in build order and the first matching pattern takes the GUI layer;
            // later matches get nothing from it.
            if (candidate->pattern().matches(guiLayer->getName().c_str())) {
                layer = candidate.get();
                break;
            }
        }
        if (layer == nullptr) {
            continue;
        }
        for (tvn::gui::IGuiElement* root : listWidgetRoots(*guiLayer)) {
            for (Widget* widget : layer->widgets()) {
                if (hasElementName(root, widget->getName())) {
                    widget->bindElement(service, *view_, root);
                    // One root goes to one widget, the first with that name.
                    break;
                }
            }
        }
    }
}

void Frame::unbindMenu()
{
    // Also after the last menu went: widgets of an earlier menu may be bound.
    for (const auto& layer : layers_) {
        for (Widget* widget : layer->widgets()) {
            if (view_ != nullptr) {
                widget->unbindElement(*view_);
            }
        }
    }
    menu_ = nullptr;
}

void Frame::unbindMenu(tvn::gui::GuiMenu* menu)
{
    // A frame whose pattern took several menus keeps only the last one, so
    // the widgets are judged by the menu of their own widget node.
    for (const auto& layer : layers_) {
        for (Widget* widget : layer->widgets()) {
            tvn::gui::IGuiElement* element = widget->getElement();
            const tvn::gui::GuiNode* node = element != nullptr ? element->getNode() : nullptr;
            // An element without a node cannot be traced to a menu, so its widget stays bound
            // here.
            if (node != nullptr && node->getMenu() == menu && view_ != nullptr) {
                widget->unbindElement(*view_);
            }
        }
    }
    // When another menu has been bound since, menu_ refers to that one and must survive this call.
    if (menu_ == menu) {
        menu_ = nullptr;
    }
}

Object* Frame::getParent() const
{
    return view_;
}

Layer* Frame::findLayer(std::string_view name) const
{
    // Compares the plain name, not the pattern; the first layer of that name wins.
    for (const auto& layer : layers_) {
        if (layer->getName() == name) {
            return layer.get();
        }
    }
    return nullptr;
}

} // namespace dravel::fw::view
