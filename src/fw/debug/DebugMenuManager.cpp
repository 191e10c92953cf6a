/*
 * Passes touch events to the debug windows, after converting the first touch point with the
 * recorded screen's size and scale. The four touch entry points share one routing method and
 * differ only in the handler they name. The screen record is held apart from the manager, so it
 * can be set before one exists and outlasts it.
 */
#include "dravel/fw/debug/DebugMenuManager.h"

namespace dravel::fw::debug {
namespace {

DebugMenuManager* g_debugMenuManager = nullptr;

DebugScreen& recordedScreen()
{
    // A function-local static is built on first use, so start-up order does not matter.
    static DebugScreen screen;
    return screen;
}

} // namespace

DebugMenuManager::DebugMenuManager()
{
    g_debugMenuManager = this;
}

DebugMenuManager::~DebugMenuManager()
{
    // A newer manager may have taken the place since, and its registration must survive this one's
    // end.
    if (g_debugMenuManager == this) {
        g_debugMenuManager = nullptr;
    }
}

DebugMenuManager* DebugMenuManager::getInstance()
{
    return g_debugMenuManager;
}

void DebugMenuManager::setScreen(const DebugScreen& screen)
{
    recordedScreen() = screen;
}

const DebugScreen& DebugMenuManager::screen()
{
    return recordedScreen();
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
    // The windows work with the first point; an event without points has
    // none to give, so reading one would run past its arrays.
    if (count <= 0 || windows_.empty()) {
        return false;
    }
    const DebugScreen& area = screen();
    const float s = area.scale;
    // Scales about the screen's centre: with width 800 and scale 0.5, touch 0 becomes 200, 400
    // stays 400 and 800 becomes 600.
    const int x = static_cast<int>(static_cast<float>(area.width) * 0.5f * (1.0f - s) + static_cast<float>(xs[0]) * s);
    const int y = static_cast<int>(static_cast<float>(area.height) * 0.5f * (1.0f - s) + static_cast<float>(ys[0]) * s);
    for (DebugWindowBase* window = windows_.head(); window != nullptr; window = window->nextNode()) {
        // With nested children open, only the deepest one is asked. The first window that returns
        // true ends the search.
        DebugTouchEvent& target = *window->innermost();
        if ((target.*operation)(&x, &y, 1)) {
            return true;
        }
    }
    return false;
}

} // namespace dravel::fw::debug
