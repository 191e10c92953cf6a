#pragma once
// A frame of a view: matched to GUI menus by its name as a pattern, holding
// layers.
//
// Stand-in: binding menus and the focus bit come with the views' input
// layer.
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

    View* view() const { return view_; }
    const NamePattern& pattern() const { return pattern_; }
    const std::vector<std::shared_ptr<Layer>>& layers() const { return layers_; }
    // The first layer of that exact name, or null.
    Layer* findLayer(std::string_view name) const;

    // The menu the frame is bound to, or null. Staged for the views' input
    // layer: binding also binds the layers' widgets to the menu's GUI
    // widgets.
    tvn::gui::GuiMenu* boundMenu() const { return menu_; }
    void bindMenu(tvn::gui::GuiMenu* menu) { menu_ = menu; }
    void unbindMenu() { menu_ = nullptr; }

private:
    View* view_ = nullptr;
    std::string name_;
    NamePattern pattern_;
    std::vector<std::shared_ptr<Layer>> layers_;
    tvn::gui::GuiMenu* menu_ = nullptr;
};

} // namespace dravel::fw::view
