#pragma once
// The look-ups of one passage from a previous view to a next view: which
// widget or component of one view stands where one of the other stood. Each
// answer is remembered, so every object is looked up once per passage.
//
// Stand-in: the frame, layer and widget caches join here with the view
// service.
#include <map>

namespace dravel::fw::view {

class ConnectionObject;
class View;

class ElementLookup {
public:
    explicit ElementLookup(const View& nextView) : nextView_(nextView) {}

    // The child of `container` (a previous-view widget or component) named
    // like `object` (a next-view component), or null (not remembered).
    ConnectionObject* findChildByName(const ConnectionObject& container, const ConnectionObject& object);
    // The next-view widget or component at the place of `object` (a
    // previous-view widget or component): same frame, layer and widget
    // names, then the same chain of component names; null when a step
    // misses.
    ConnectionObject* findComponent(ConnectionObject& object);

private:
    const View& nextView_;
    std::map<const ConnectionObject*, ConnectionObject*> childByObject_;
    std::map<const ConnectionObject*, ConnectionObject*> counterpartByObject_;
};

} // namespace dravel::fw::view
