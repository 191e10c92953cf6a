/*
 * Matches view objects by name between the previous view, the next view and a given container, and
 * remembers answers under the object's address. Lookups in the previous view climb from widget to
 * layer to frame and then come down by name, each level through its own cache, so widgets of one
 * layer share the layer's answer. Because the keys are addresses, the objects asked about must
 * outlive the lookup's use.
 */
#include "dravel/fw/view/ElementLookup.h"

#include <map>
#include <vector>

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/Widget.h"

namespace dravel::fw::view {
namespace {

// Climbs from the widget to its frame, then descends by frame, layer and widget name in the given
// view. A missing level anywhere gives null.
Widget* findNamesake(const View& view, Widget& widget)
{
    const Layer* layer = widget.layer();
    const Frame* frame = layer != nullptr ? layer->frame() : nullptr;
    if (frame == nullptr) {
        return nullptr;
    }
    const Frame* nextFrame = view.findFrame(frame->getName());
    const Layer* nextLayer = nextFrame != nullptr ? nextFrame->findLayer(layer->getName()) : nullptr;
    return nextLayer != nullptr ? nextLayer->findWidget(widget.getName()) : nullptr;
}

// The cached answer for `key`, else `find()` remembered under it.
template <class Key, class Found>
const Found* cachedAnswer(std::map<const Key*, const Found*>& cache, const Key& key, auto find)
{
    // The null entry is placed before the search, so a failed search is remembered too and find()
    // runs once per key.
    const auto [entry, added] = cache.try_emplace(&key, nullptr);
    if (added) {
        entry->second = find();
    }
    return entry->second;
}

} // namespace

const Frame* ElementLookup::findPreviousFrame(const Frame& frame)
{
    return cachedAnswer(previousByFrame_, frame, [&] { return previousView_.findFrame(frame.getName()); });
}

const Layer* ElementLookup::findPreviousLayer(const Layer& layer)
{
    return cachedAnswer(previousByLayer_, layer, [&]() -> const Layer* {
        const Frame* previousFrame = layer.frame() != nullptr ? findPreviousFrame(*layer.frame()) : nullptr;
        return previousFrame != nullptr ? previousFrame->findLayer(layer.getName()) : nullptr;
    });
}

const Widget* ElementLookup::findPreviousWidget(const Widget& widget)
{
    return cachedAnswer(previousByWidget_, widget, [&]() -> const Widget* {
        const Layer* previousLayer = widget.layer() != nullptr ? findPreviousLayer(*widget.layer()) : nullptr;
        return previousLayer != nullptr ? previousLayer->findWidget(widget.getName()) : nullptr;
    });
}

ConnectionObject* ElementLookup::findChildByName(const ConnectionObject& container, const ConnectionObject& object)
{
    // The key is the object alone: once a child is found, it is returned whatever container is
    // passed. Misses are not stored and are searched again.
    if (const auto found = childByObject_.find(&object); found != childByObject_.end()) {
        return found->second;
    }
    for (std::size_t index = 0; index < container.getChildCount(); ++index) {
        ConnectionObject* child = container.getChild(index);
        if (child != nullptr && child->getName() == object.getName()) {
            childByObject_.emplace(&object, child);
            return child;
        }
    }
    return nullptr;
}

ConnectionObject* ElementLookup::findComponent(ConnectionObject& object)
{
    if (const auto found = counterpartByObject_.find(&object); found != counterpartByObject_.end()) {
        return found->second;
    }
    Widget* widget = object.getWidget();
    Widget* nextWidget = widget != nullptr ? findNamesake(nextView_, *widget) : nullptr;
    if (nextWidget == nullptr) {
        return nullptr;
    }
    std::vector<const ConnectionObject*> chain;
    // Collects the names' owners from the object outwards, stopping before the widget. For C
    // inside B inside A the chain is C, B, A, so the descent below starts from the back: A from
    // the widget, then B, then C.
    for (const ConnectionObject* step = &object; step != nullptr && step != widget;
         step = step->getParentConnection()) {
        chain.push_back(step);
    }
    // Empty only when the object is the widget itself, whose counterpart is already known.
    if (chain.empty()) {
        return nextWidget;
    }
    Component* found = nextWidget->findComponent(chain.back()->getName());
    for (auto step = chain.rbegin() + 1; found != nullptr && step != chain.rend(); ++step) {
        found = found->findChild((*step)->getName());
    }
    // Stores null as well when the widget has a counterpart but a step of the chain does not.
    counterpartByObject_.emplace(&object, found);
    return found;
}

} // namespace dravel::fw::view
