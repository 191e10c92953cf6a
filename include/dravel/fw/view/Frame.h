#pragma once
// A frame of a view: matched to GUI menus by its name as a pattern, holding
// layers.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/view/NamePattern.h"
#include "dravel/fw/view/Object.h"

namespace tvn::gui {
class GuiMenu;
}

namespace dravel::fw::view {

class FrameData;
class Layer;

class Frame : public Object {
public:
    void build(LoadContext& context, const FrameData& data);

    const std::string& getName() const override { return name_; }
    Object* getParent() const override;
    // Some member holds the focus; refreshFocus recomputes it from them
    // and passes the question up.
    bool hasFocus() const { return (flags_ & 0x01) != 0; }
    void refreshFocus();
    // The frame's own command map.
    CommandResult dispatchInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus) override;

    View* view() const { return view_; }
    const NamePattern& pattern() const { return pattern_; }
    const std::vector<std::shared_ptr<Layer>>& layers() const { return layers_; }
    // The first layer of that exact name, or null.
    Layer* findLayer(std::string_view name) const;

    // The menu the frame is bound to, or null.
    tvn::gui::GuiMenu* boundMenu() const { return menu_; }
    // Each GUI widget of the menu binds the widget of its name in the first
    // layer whose pattern matches the whole of its layer name; widgets
    // without a namesake stay unbound.
    void bindMenu(Service& service, tvn::gui::GuiMenu* menu);
    // Every widget of every layer unbound, the menu forgotten.
    void unbindMenu();
    // The widgets bound inside `menu` unbound (the menu goes away).
    void unbindMenu(tvn::gui::GuiMenu* menu);

private:
    View* view_ = nullptr;
    std::string name_;
    NamePattern pattern_;
    std::vector<std::shared_ptr<Layer>> layers_;
    tvn::gui::GuiMenu* menu_ = nullptr;
    std::uint8_t flags_ = 0;
};

} // namespace dravel::fw::view
