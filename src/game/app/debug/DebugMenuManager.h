#pragma once
// The registry of the game's open debug windows, owned by the game frame
// (made at its INIT_MANAGERS step, destroyed at its terminate). The frame
// offers it every touch first; each goes to the innermost window of each
// registered chain, newest first, until one takes it.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/debug/DebugMenuWindow.h"
#include "game/app/debug/DebugTouchEvent.h"
#include "game/app/util/ListNode.h"

namespace mirel::app::debug {

class DebugMenuManager : public DebugTouchForwarder<DebugTouchEvent> {
public:
    static DebugMenuManager* create();
    // Null before create and after destroy.
    static DebugMenuManager* instance();
    static void destroy();

    // The centred "mirel boot menu" and its five buttons.
    DebugMenuTop* createTopMenu();
    // "SELECT ROUTE": "KESTLE", "YUNN", "PELORA".
    DebugMenuSelector* createRouteSelector();
    // The first text is the title, the next 16 at most become buttons. An
    // empty list is reported as a failed check and answers null.
    DebugMenuSelector* createSelector(const std::vector<std::string>& texts);
    // Unlinks and destroys a registered window; any other is left alone.
    void remove(DebugWindowBase* window);

    const util::IntrusiveList<DebugWindowBase>& windows() const { return windows_; }

    // Windows still registered are left to their owners.
    ~DebugMenuManager() override = default;
    DebugMenuManager(const DebugMenuManager&) = delete;
    DebugMenuManager& operator=(const DebugMenuManager&) = delete;

private:
    DebugMenuManager() = default;

    template <class Window>
    Window* build(const char* title, const char* const* items, std::size_t count);
    // Offers the touch to the innermost window of each chain, newest first.
    bool forward(DebugTouchHandler handler, const std::int32_t* xs, const std::int32_t* ys, std::int32_t count,
                 std::int32_t offsetX, std::int32_t offsetY) override;

    util::IntrusiveList<DebugWindowBase> windows_;
};

} // namespace mirel::app::debug
