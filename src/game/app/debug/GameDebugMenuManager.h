#pragma once
// The game's debug menu manager, made during the game main frame's start-up
// and deleted at its termination; the frames offer it touches first.
//
// Stand-in: the debug tools' menus plug in here. Until they exist no debug
// menu is open, so no touch is consumed.
#include <cstdint>

namespace mirel::app::debug {

class GameDebugMenuManager {
public:
    static GameDebugMenuManager* create();
    static GameDebugMenuManager* instance();
    static void destroy();

    // (x[], y[], count, content x offset, content y offset) → true when consumed.
    bool onTouchBegin(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t, std::int32_t)
    {
        return false;
    }
    bool onTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t, std::int32_t)
    {
        return false;
    }
    bool onTouchMove(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t, std::int32_t)
    {
        return false;
    }

    GameDebugMenuManager(const GameDebugMenuManager&) = delete;
    GameDebugMenuManager& operator=(const GameDebugMenuManager&) = delete;

private:
    GameDebugMenuManager() = default;
    ~GameDebugMenuManager() = default;
};

} // namespace mirel::app::debug
