#pragma once
// The game's debug menu manager, made during the game main frame's start-up
// and deleted at its termination; the frames offer it touches first.
//
// Stand-in: the debug tools' menus plug in here. Until they exist no debug
// menu is open, so no touch is consumed unless a test opens one.
#include <cstdint>

namespace mirel::app::debug {

class GameDebugMenuManager {
public:
    static GameDebugMenuManager* create();
    static GameDebugMenuManager* instance();
    static void destroy();

    // (x[], y[], count, content x offset, content y offset) → true when consumed.
    bool onTouchBegin(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t x, std::int32_t y)
    {
        return offer(x, y);
    }
    bool onTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t x, std::int32_t y)
    {
        return offer(x, y);
    }
    bool onTouchCancel(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t x, std::int32_t y)
    {
        return offer(x, y);
    }
    bool onTouchMove(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t x, std::int32_t y)
    {
        return offer(x, y);
    }

    // Test seam: an open menu that takes every touch; the content offset the
    // last touch came with.
    void setConsumesTouches(bool on) { consumes_ = on; }
    std::int32_t lastOffsetX() const { return lastOffsetX_; }
    std::int32_t lastOffsetY() const { return lastOffsetY_; }

    GameDebugMenuManager(const GameDebugMenuManager&) = delete;
    GameDebugMenuManager& operator=(const GameDebugMenuManager&) = delete;

private:
    GameDebugMenuManager() = default;
    ~GameDebugMenuManager() = default;

    bool offer(std::int32_t x, std::int32_t y)
    {
        lastOffsetX_ = x;
        lastOffsetY_ = y;
        return consumes_;
    }

    bool consumes_ = false;
    std::int32_t lastOffsetX_ = 0;
    std::int32_t lastOffsetY_ = 0;
};

} // namespace mirel::app::debug
