#pragma once
// A one-shot game timer: a duration, a finish callback and a per-step
// progress callback. The game keeps its live timers in the TimerList.
#include <functional>

namespace mirel::app::util {

class TimerObject {
public:
    using FinishCallback = std::function<void()>;
    using ProgressCallback = std::function<void(float elapsed)>;

    explicit TimerObject(float duration = 0.0f, FinishCallback onFinish = {}, ProgressCallback onProgress = {});

    // Idle: elapsed 0 and running. Running: logs "timer allready started" at
    // error level and keeps its time.
    void start();
    void stop() { running_ = false; }
    // One step of a running timer: elapsed += dt; at the duration it stops
    // and the finish callback runs, else the progress callback gets the new
    // elapsed time. An idle timer is left as it is.
    void advance(float dt);

    bool isRunning() const { return running_; }
    float elapsed() const { return elapsed_; }
    float duration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    // The slides move the time themselves (within 0..duration).
    void setElapsed(float seconds) { elapsed_ = seconds; }

private:
    FinishCallback onFinish_;
    ProgressCallback onProgress_;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    bool running_ = false;
};

} // namespace mirel::app::util
