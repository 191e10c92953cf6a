#pragma once
// A widget of a view: matched to a GUI widget of its layer by name, holding
// the components drawn inside it.
//
// Stand-in: binding to the GUI widget, input and focus marks come with the
// views' input layer.
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/view/ConnectionObject.h"

namespace dravel::fw::view {

class Component;
class Layer;
class WidgetData;

class Widget : public ConnectionObject {
public:
    void build(LoadContext& context, Layer& layer, const WidgetData& data);

    const std::string& getName() const override { return name_; }
    Object* getParent() const override;
    std::size_t getChildCount() const override { return components_.size(); }
    ConnectionObject* getChild(std::size_t index) const override;
    ConnectionObject* getParentConnection() const override { return nullptr; }
    Widget* getWidget() override { return this; }
    bool isComponent() const override { return false; }

    Layer* layer() const { return layer_; }
    // The top-level components (owned by the view).
    const std::vector<Component*>& components() const { return components_; }
    // The first top-level component of that exact name, or null.
    Component* findComponent(std::string_view name) const;

private:
    Layer* layer_ = nullptr;
    std::string name_;
    std::vector<Component*> components_;
};

} // namespace dravel::fw::view
