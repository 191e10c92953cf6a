/*
 * Sorts the records of a detail diagram into frames, layers, widgets and components by the tag in
 * their label, then ties them together by parent id. createObject has to have run for the whole
 * diagram before linkObjects, because a parent is looked up among the objects already stored. The
 * maps serve the lookup by id, while the widget and component lists keep creation order, which
 * ViewBuilder uses as positions.
 */
#include "dravel/fw/view/ViewDetailData.h"

#include <string_view>
#include <vector>

#include "TagName.h"
#include "dravel/fw/view/ViewLog.h"

namespace dravel::fw::view {
namespace {

// The member of `map` under `id`, or null (also for a missing id).
template <typename Map>
auto* findIn(const Map& map, const char* id)
{
    using Value = typename Map::mapped_type::element_type;
    if (id == nullptr) {
        return static_cast<Value*>(nullptr);
    }
    const auto found = map.find(std::string_view(id));
    return found != map.end() ? found->second.get() : static_cast<Value*>(nullptr);
}

} // namespace

// The first matching tag decides, in the order frame, layer, widget. A label without any of these
// tags makes a component, and an empty label makes no object at all.
std::shared_ptr<diagram::Object> ViewDetailData::createObject(diagram::RegexCache& regexCache,
                                                              const diagram::ObjectRecord& record)
{
    const char* id = record.cell.id;
    if (auto name = nameBeforeTag(regexCache, "@frame", record.label)) {
        auto frame = std::make_shared<FrameData>(record, std::move(*name));
        frames_.emplace(id, frame);
        return frame;
    }
    if (auto name = nameBeforeTag(regexCache, "@layer", record.label)) {
        auto layer = std::make_shared<LayerData>(record, std::move(*name));
        layers_.emplace(id, layer);
        return layer;
    }
    if (auto name = nameBeforeTag(regexCache, "@widget", record.label)) {
        auto widget = std::make_shared<WidgetData>(record, std::move(*name));
        widgets_.emplace(id, widget);
        // The list holds a plain pointer and does not keep the widget alive; the shared pointers
        // do that.
        widgetList_.push_back(widget.get());
        return widget;
    }
    if (record.label[0] == '\0') {
        return nullptr;
    }
    auto component = std::make_shared<ComponentData>(record);
    components_.emplace(id, component);
    componentList_.push_back(component.get());
    return component;
}

void ViewDetailData::linkObjects()
{
    // Frames get no parent, so no layer or widget can close a cycle.
    std::vector<diagram::Object*> children;
    std::vector<diagram::Object*> parents;
    // Layers accept only frames as parents and widgets only layers, so a widget placed directly in
    // a frame is logged and left unlinked.
    for (const auto& [id, layer] : layers_) {
        FrameData* frame = findIn(frames_, layer->cell().parent);
        if (frame == nullptr) {
            ViewLog::print("レイヤー \"%s\" の親フレームが見つかりませんでした。", id.c_str());
            continue;
        }
        children.push_back(layer.get());
        parents.push_back(frame);
        frame->members_.emplace(id, layer.get());
    }
    for (const auto& [id, widget] : widgets_) {
        LayerData* layer = findIn(layers_, widget->cell().parent);
        if (layer == nullptr) {
            ViewLog::print("ウィジェット \"%s\" の親レイヤーが見つかりませんでした。", id.c_str());
            continue;
        }
        children.push_back(widget.get());
        parents.push_back(layer);
        layer->members_.emplace(id, widget.get());
    }
    // The result can be ignored here, since these fixed levels leave nothing to refuse.
    linkParents(children, parents);

    // Components go into widgets or other components. A component parent
    // that would make the component its own ancestor is refused like a
    // missing one: building and positions would never end.
    children.clear();
    parents.clear();
    std::vector<ComponentData*> componentParents;
    for (const auto& [id, component] : components_) {
        const char* parentId = component->cell().parent;
        WidgetData* widget = findIn(widgets_, parentId);
        // A widget with the parent id takes precedence; components are searched only when there is
        // none.
        ComponentData* parent = widget == nullptr ? findIn(components_, parentId) : nullptr;
        if (widget != nullptr) {
            widget->members_.emplace(id, component.get());
        }
        // Components without a parent are pushed too, with null, so that index i stands for the
        // same component in all three vectors and in the refused flags.
        children.push_back(component.get());
        parents.push_back(widget != nullptr ? static_cast<diagram::Object*>(widget) : parent);
        componentParents.push_back(parent);
    }
    const std::vector<bool> refused = linkParents(children, parents);
    std::size_t i = 0;
    // components_ has not changed since the loop above, so it is walked in the same order and i
    // still matches. A component is added to its parent's children only now, because linkParents
    // first had to rule out a cycle.
    for (const auto& [id, component] : components_) {
        if (parents[i] == nullptr || refused[i]) {
            ViewLog::print("コンポーネント \"%s\" の親ウィジェット|コンポーネントが見つかりませんでした。", id.c_str());
        } else if (componentParents[i] != nullptr) {
            componentParents[i]->childComponents_.emplace(id, component.get());
        }
        ++i;
    }
}

} // namespace dravel::fw::view
