#pragma once
// A resumable step's wait for a component on another thread or device: the
// step asks once per call whether the wait has run out, and gives up on the
// component (logged) once it has. Main thread only.
#include <chrono>

namespace dravel::fw::frame {

class ComponentWait {
public:
    // The first call starts the wait. True, after logging "<label> gave no
    // answer within N ms; going on without it", once `timeout` has passed;
    // the next call then starts a new wait.
    bool expired(std::chrono::milliseconds timeout, const char* label);
    // The component answered: the next call starts a new wait.
    void finish() { waiting_ = false; }

private:
    bool waiting_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace dravel::fw::frame
