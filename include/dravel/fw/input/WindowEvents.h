#pragma once
// Window input as the host translated it, queued in arrival order until the
// root frame drains it at the start of its next start-up step or update. The
// host pushes from its event poll; the frame's remote debug keys join the same
// queue. Main thread only.
#include <cstddef>
#include <deque>

namespace dravel::fw::input {

struct WindowEvent {
    enum class Kind {
        // a = x, b = y in window pixels, already scaled to the framebuffer.
        CursorPos,
        // a = button (0 left, 1 right, 2 middle), b = 1 pressed / 0 released.
        MouseButton,
        // delta = vertical wheel steps.
        Scroll,
        // a = KeyEventAction, b = Key, c = KeyModifier bits.
        Key,
        // a = code point.
        Character,
        // a = 1 entered / 0 left.
        CursorEnter,
        // a = 1 when the pointer lies over the window's client area.
        PointerInside,
        // A Key event from the remote debug tool (same fields as Key).
        RemoteKey,
    };
    Kind kind = Kind::Key;
    int a = 0;
    int b = 0;
    int c = 0;
    float delta = 0.0f;
};

class WindowEvents {
public:
    void push(const WindowEvent& event) { events_.push_back(event); }
    // Hands every queued event to `handle` in order, including those that
    // `handle` itself queues.
    template <class Handler>
    void drain(Handler&& handle)
    {
        while (!events_.empty()) {
            const WindowEvent event = events_.front();
            events_.pop_front();
            handle(event);
        }
    }
    std::size_t size() const { return events_.size(); }

private:
    std::deque<WindowEvent> events_;
};

} // namespace dravel::fw::input
