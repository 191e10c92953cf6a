#pragma once
// The sound library's log: lines go to the host's callback while the debug
// log is on. Any thread may log; the switch and the callback are atomic so
// the mixer thread never takes a lock for them.
#include <atomic>

namespace tvn::sound {

class SoundLog {
public:
    using Callback = void (*)(const char* line);

    void enable(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void setCallback(Callback callback) { callback_ = callback; }

    // printf-style; a line longer than 511 bytes is cut.
    void line(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    std::atomic<bool> enabled_{false};
    std::atomic<Callback> callback_{nullptr};
};

} // namespace tvn::sound
