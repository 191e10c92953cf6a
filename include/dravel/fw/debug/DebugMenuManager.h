#pragma once
// The engine's debug windows see touches before the rest of the engine: the
// root frame offers every touch to the debug menu manager first and handles
// it itself only when no window took it.
//
// Stand-in: the debug window toolkit plugs in here. Until it exists the
// manager routes touches to the open top-level windows it is given, each
// seen through its touch face (a window passes the touch on to its innermost
// open child itself).
#include <vector>

namespace dravel::fw::debug {

// The touch face of the debug menu manager and its windows; each operation
// returns true when it consumed the touch.
class DebugTouchEvent {
public:
    virtual bool onTouchBegan(const int* /*xs*/, const int* /*ys*/, int /*count*/) { return false; }
    virtual bool onTouchEnded(const int* /*xs*/, const int* /*ys*/, int /*count*/) { return false; }
    virtual bool onTouchCancelled(const int* /*xs*/, const int* /*ys*/, int /*count*/) { return false; }
    virtual bool onTouchMoved(const int* /*xs*/, const int* /*ys*/, int /*count*/) { return false; }
    virtual ~DebugTouchEvent() = default;
};

class DebugMenuManager : public DebugTouchEvent {
public:
    // Windows are not owned; their owner removes them before deleting them.
    void addWindow(DebugTouchEvent* window) { windows_.push_back(window); }
    void removeWindow(DebugTouchEvent* window);
    bool hasWindows() const { return !windows_.empty(); }

    // Each offers the first touch point (count 1) to the windows in order;
    // the first that takes it consumes the event.
    bool onTouchBegan(const int* xs, const int* ys, int count) override;
    bool onTouchEnded(const int* xs, const int* ys, int count) override;
    bool onTouchCancelled(const int* xs, const int* ys, int count) override;
    bool onTouchMoved(const int* xs, const int* ys, int count) override;

private:
    using Operation = bool (DebugTouchEvent::*)(const int*, const int*, int);
    bool route(Operation operation, const int* xs, const int* ys, int count);

    std::vector<DebugTouchEvent*> windows_;
};

} // namespace dravel::fw::debug
