#pragma once
// A view: one screen state of the view tree, owning the frames, widgets and
// components its detail page describes. Game views derive from it.
//
// Stand-in: focus records, events, input, commands and menu binding join
// here with the views' input layer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/view/Object.h"

namespace tvn::gui {
class GuiMenu;
}

namespace dravel::fw::view {

class Component;
class ElementLookup;
class Service;
class Frame;
class ViewDetailData;
class ViewNodeData;
class Widget;

class View : public Object {
public:
    View() = default;

    // Called by the view builder for every node with this view's name:
    // takes the name, makes one widget and one component per description of
    // `detail` (may be null) and builds the frames, then adds the node's
    // children (views made before the build).
    void build(LoadContext& context, const ViewNodeData& node, const ViewDetailData* detail);

    const std::string& getName() const override { return name_; }
    // A view's path starts at itself.
    Object* getParent() const override { return nullptr; }

    View* parent() const { return parent_; }
    const std::vector<View*>& children() const { return children_; }
    const std::vector<std::shared_ptr<Frame>>& frames() const { return frames_; }
    // Every component and widget of the view, flat, in description order.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    const std::vector<std::shared_ptr<Widget>>& widgets() const { return widgets_; }
    // The first frame of that exact name, or null.
    Frame* findFrame(std::string_view name) const;

    // --- What the Service asks of its views ------------------------------
    // The first frame whose name pattern matches the whole menu name binds
    // it; the other frames are not asked.
    void bindMenu(Service& service, tvn::gui::GuiMenu* menu);
    // Every bound frame forgets its menu (all of them, or those bound to
    // `menu`).
    void unbindMenus();
    void unbindMenu(tvn::gui::GuiMenu* menu);
    // The view is being entered from `previous` / left for `next`.
    virtual void onEnter(Service& service, View* previous);
    virtual void onLeave(Service& service, View* next);

    // Staged for the views' input layer: the per-frame task list and input,
    // the late focus moves, focus records (clearFocus, carried focus, the
    // initial-focus walk), taken-over focus memory and the onViewEntered
    // command join here; until then a view has no focus records and no
    // command map, so these have nothing to act on.
    void update(Service& service);
    void lateUpdate(Service& service);
    void clearFocus(Service& service);
    void takeOverFocusMemory(ElementLookup& transition);

private:
    std::string name_;
    View* parent_ = nullptr;
    std::vector<View*> children_;
    std::vector<std::shared_ptr<Frame>> frames_;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::shared_ptr<Widget>> widgets_;
};

} // namespace dravel::fw::view
