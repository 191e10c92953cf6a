#pragma once
// The look-ups of one passage from a previous view to a next view: which
// frame, layer, widget or component of one view stands where one of the
// other stood. Each answer is remembered, so every object is looked up once
// per passage.
#include <map>

namespace dravel::fw::view {

class ConnectionObject;
class Frame;
class Layer;
class View;
class Widget;

class ElementLookup {
public:
    ElementLookup(const View& previousView, const View& nextView) : previousView_(previousView), nextView_(nextView) {}

    // The previous-view frame, layer or widget of the same names (its own,
    // its layer's and its frame's) as a next-view one, or null; misses are
    // remembered too.
    const Frame* findPreviousFrame(const Frame& frame);
    const Layer* findPreviousLayer(const Layer& layer);
    const Widget* findPreviousWidget(const Widget& widget);

    // The child of `container` (a previous-view widget or component) named
    // like `object` (a next-view component), or null (not remembered).
    ConnectionObject* findChildByName(const ConnectionObject& container, const ConnectionObject& object);
    // The next-view widget or component at the place of `object` (a
    // previous-view widget or component): same frame, layer and widget
    // names, then the same chain of component names; null when a step
    // misses.
    ConnectionObject* findComponent(ConnectionObject& object);

private:
    const View& previousView_;
    const View& nextView_;
    std::map<const Frame*, const Frame*> previousByFrame_;
    std::map<const Layer*, const Layer*> previousByLayer_;
    std::map<const Widget*, const Widget*> previousByWidget_;
    std::map<const ConnectionObject*, ConnectionObject*> childByObject_;
    std::map<const ConnectionObject*, ConnectionObject*> counterpartByObject_;
};

} // namespace dravel::fw::view
