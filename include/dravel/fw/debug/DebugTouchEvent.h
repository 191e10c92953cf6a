#pragma once
// The touch face of the debug menu manager and its windows: the operations
// follow the root frame's touch callbacks (began, ended, cancelled, moved);
// each takes the points' x and y arrays and their count and returns true
// when it took the touch. None is taken by default.
namespace dravel::fw::debug {

class DebugTouchEvent {
public:
    virtual bool onTouchBegan(const int* /*xs*/, const int* /*ys*/, int /*count*/) { return false; }
    virtual bool onTouchEnded(const int* /*xs*/, const int* /*ys*/, int /*count*/) { return false; }
    virtual bool onTouchCancelled(const int* /*xs*/, const int* /*ys*/, int /*count*/) { return false; }
    virtual bool onTouchMoved(const int* /*xs*/, const int* /*ys*/, int /*count*/) { return false; }
    virtual ~DebugTouchEvent() = default;
};

} // namespace dravel::fw::debug
