/*
 * Builds debug windows from a title and a row of texts, registers them newest first and routes
 * touches to them. A single global manager is made by the first create and ends with destroy. All
 * menus go through the same build step, and remove is the way to close a window this manager has
 * registered.
 */
#include "game/app/debug/DebugMenuManager.h"

#include <array>

#include "game/app/debug/DebugWindowList.h"
#include "game/app/util/DebugAssert.h"

namespace mirel::app::debug {
namespace {

DebugMenuManager* g_manager = nullptr;

constexpr std::array<const char*, 5> kTopMenuItems = {"boot game", "story test", "jinja", "tovra", "hanafuda"};
constexpr std::array<const char*, 3> kRouteItems = {"KESTLE", "YUNN", "PELORA"};

} // namespace

DebugMenuManager* DebugMenuManager::create()
{
    if (g_manager == nullptr) {
        g_manager = new DebugMenuManager();
    }
    return g_manager;
}

DebugMenuManager* DebugMenuManager::instance()
{
    return g_manager;
}

void DebugMenuManager::destroy()
{
    // Deleting null does nothing, so this may run before create or twice in a row.
    delete g_manager;
    g_manager = nullptr;
}

// The template can stay in this source file because its only uses, for the top menu and the
// selectors, are here too.
template <class Window>
Window* DebugMenuManager::build(const char* title, const char* const* items, std::size_t count)
{
    auto* window = new Window();
    DebugWindowList* list = window->createList(title);
    for (std::size_t i = 0; i < count; ++i) {
        list->addItem(items[i]);
    }
    // Called after the last item is added, so both layout calls work on the full list.
    list->layoutCenter();
    list->fitWidth();
    windows_.pushFront(window);
    return window;
}

DebugMenuTop* DebugMenuManager::createTopMenu()
{
    return build<DebugMenuTop>("mirel boot menu", kTopMenuItems.data(), kTopMenuItems.size());
}

DebugMenuSelector* DebugMenuManager::createRouteSelector()
{
    return build<DebugMenuSelector>("SELECT ROUTE", kRouteItems.data(), kRouteItems.size());
}

DebugMenuSelector* DebugMenuManager::createSelector(const std::vector<std::string>& texts)
{
    if (texts.empty()) {
        DebugAssert::assertFailed("DebugMenuSelector", __LINE__, "list.size() > 0");
        // The check returns outside debug mode: an empty list has no title.
        return nullptr;
    }
    std::vector<const char*> items;
    // The check for an empty list must come first: size() is unsigned, and 0 - 1 would wrap to a
    // huge reservation.
    items.reserve(texts.size() - 1);
    // Starts at 1 because text 0 is the title. Of 20 texts, 1 to 16 become buttons and 17 to 19
    // are dropped.
    for (std::size_t i = 1; i < texts.size() && items.size() < DebugWindowList::kMaxItems; ++i) {
        // The pointers borrow from texts, which stays alive until the build call has returned.
        items.push_back(texts[i].c_str());
    }
    return build<DebugMenuSelector>(texts.front().c_str(), items.data(), items.size());
}

void DebugMenuManager::remove(DebugWindowBase* window)
{
    if (window == nullptr || !windows_.contains(window)) {
        return;
    }
    // Unlinked before it is deleted, so the list never holds a freed window.
    windows_.remove(window);
    delete window;
}

bool DebugMenuManager::forward(DebugTouchHandler handler, const std::int32_t* xs, const std::int32_t* ys,
                               std::int32_t count, std::int32_t offsetX, std::int32_t offsetY)
{
    for (DebugWindowBase* window = windows_.head(); window != nullptr; window = window->nextNode()) {
        DebugWindowBase* innermost = window;
        while (innermost->child() != nullptr) {
            innermost = innermost->child();
        }
        DebugTouchEvent& face = *innermost;
        // Returning at once means nextNode is not read from a window that has just taken a touch.
        if ((face.*handler)(xs, ys, count, offsetX, offsetY)) {
            return true;
        }
    }
    return false;
}

} // namespace mirel::app::debug
