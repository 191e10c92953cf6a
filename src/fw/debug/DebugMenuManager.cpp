#include "dravel/fw/debug/DebugMenuManager.h"

#include <algorithm>

namespace dravel::fw::debug {

void DebugMenuManager::removeWindow(DebugTouchEvent* window)
{
    std::erase(windows_, window);
}

bool DebugMenuManager::onTouchBegan(const int* xs, const int* ys, int count)
{
    return route(&DebugTouchEvent::onTouchBegan, xs, ys, count);
}

bool DebugMenuManager::onTouchEnded(const int* xs, const int* ys, int count)
{
    return route(&DebugTouchEvent::onTouchEnded, xs, ys, count);
}

bool DebugMenuManager::onTouchCancelled(const int* xs, const int* ys, int count)
{
    return route(&DebugTouchEvent::onTouchCancelled, xs, ys, count);
}

bool DebugMenuManager::onTouchMoved(const int* xs, const int* ys, int count)
{
    return route(&DebugTouchEvent::onTouchMoved, xs, ys, count);
}

bool DebugMenuManager::route(Operation operation, const int* xs, const int* ys, int count)
{
    // The windows work with one point; an event without points has none to give.
    if (count <= 0) {
        return false;
    }
    return std::any_of(windows_.begin(), windows_.end(),
                       [&](DebugTouchEvent* window) { return (window->*operation)(xs, ys, 1); });
}

} // namespace dravel::fw::debug
