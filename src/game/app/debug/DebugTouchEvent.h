#pragma once
// The touch face of the game's debug windows and their manager, following
// the game frame's four touch callbacks. Each takes the touches' x and y
// arrays (window pixels), their count and the drawing area's offsets in the
// window, which come off before any hit test; only the first touch is
// looked at. True when the touch was taken; none is by default.
#include <cstdint>

namespace mirel::app::debug {

class DebugTouchEvent {
public:
    virtual bool onTouchBegin(const std::int32_t* /*xs*/, const std::int32_t* /*ys*/, std::int32_t /*count*/,
                              std::int32_t /*offsetX*/, std::int32_t /*offsetY*/)
    {
        return false;
    }
    virtual bool onTouchEnd(const std::int32_t* /*xs*/, const std::int32_t* /*ys*/, std::int32_t /*count*/,
                            std::int32_t /*offsetX*/, std::int32_t /*offsetY*/)
    {
        return false;
    }
    virtual bool onTouchCancel(const std::int32_t* /*xs*/, const std::int32_t* /*ys*/, std::int32_t /*count*/,
                               std::int32_t /*offsetX*/, std::int32_t /*offsetY*/)
    {
        return false;
    }
    virtual bool onTouchMove(const std::int32_t* /*xs*/, const std::int32_t* /*ys*/, std::int32_t /*count*/,
                             std::int32_t /*offsetX*/, std::int32_t /*offsetY*/)
    {
        return false;
    }
    virtual ~DebugTouchEvent() = default;
};

using DebugTouchHandler = bool (DebugTouchEvent::*)(const std::int32_t*, const std::int32_t*, std::int32_t,
                                                    std::int32_t, std::int32_t);

// A `Base` whose four touch handlers all go through one `forward`, told
// which of them was called.
template <class Base>
class DebugTouchForwarder : public Base {
public:
    bool onTouchBegin(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count, std::int32_t offsetX,
                      std::int32_t offsetY) override
    {
        return forward(&DebugTouchEvent::onTouchBegin, xs, ys, count, offsetX, offsetY);
    }
    bool onTouchEnd(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count, std::int32_t offsetX,
                    std::int32_t offsetY) override
    {
        return forward(&DebugTouchEvent::onTouchEnd, xs, ys, count, offsetX, offsetY);
    }
    bool onTouchCancel(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count, std::int32_t offsetX,
                       std::int32_t offsetY) override
    {
        return forward(&DebugTouchEvent::onTouchCancel, xs, ys, count, offsetX, offsetY);
    }
    bool onTouchMove(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count, std::int32_t offsetX,
                     std::int32_t offsetY) override
    {
        return forward(&DebugTouchEvent::onTouchMove, xs, ys, count, offsetX, offsetY);
    }

protected:
    virtual bool forward(DebugTouchHandler handler, const std::int32_t* xs, const std::int32_t* ys, std::int32_t count,
                         std::int32_t offsetX, std::int32_t offsetY) = 0;
};

} // namespace mirel::app::debug
