#pragma once
// The engine's debug windows see touches before the rest of the engine: the
// root frame offers every touch to the debug menu manager first and handles
// it itself only when no window took it.
#include "dravel/fw/debug/DebugTouchEvent.h"
#include "dravel/fw/debug/DebugWindowBase.h"
#include "dravel/fw/util/ListNode.h"

namespace dravel::fw::debug {

class DebugMenuManager : public DebugTouchEvent {
public:
    // The one manager: the root frame makes it and deletes it again.
    DebugMenuManager();
    ~DebugMenuManager() override;
    DebugMenuManager(const DebugMenuManager&) = delete;
    DebugMenuManager& operator=(const DebugMenuManager&) = delete;
    static DebugMenuManager* getInstance();

    static void setScreen(const DebugScreen& screen);
    static const DebugScreen& screen();

    // The open top-level windows, not owned: an owner links its window at
    // the tail and unlinks it before deleting it.
    util::IntrusiveList<DebugWindowBase>& windows() { return windows_; }

    // Each maps the first point into window space and offers it (count 1) to
    // every top-level window in order, through its innermost open child; the
    // first that takes it consumes the event.
    bool onTouchBegan(const int* xs, const int* ys, int count) override;
    bool onTouchEnded(const int* xs, const int* ys, int count) override;
    bool onTouchCancelled(const int* xs, const int* ys, int count) override;
    bool onTouchMoved(const int* xs, const int* ys, int count) override;

private:
    using Operation = bool (DebugTouchEvent::*)(const int*, const int*, int);
    bool route(Operation operation, const int* xs, const int* ys, int count);

    util::IntrusiveList<DebugWindowBase> windows_;
};

} // namespace dravel::fw::debug
