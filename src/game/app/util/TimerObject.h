#pragma once
// A one-shot game timer: a duration, a finish callback and a per-step
// progress callback; beside it the eased 0..1 curve that the story frame's
// slides read from a timer's elapsed time.
//
// Stand-in: the game's timers plug in here; what is built is what the game
// frames use (start, step, finish, eased progress).
#include <functional>

namespace mirel::app::util {

class TimerObject {
public:
    using FinishCallback = std::function<void()>;
    using ProgressCallback = std::function<void(float elapsed)>;

    // Curves of getEasedProgress; any other direction is linear.
    static constexpr int kEaseSine = 0;   // sin(a)
    static constexpr int kEaseCosine = 1; // 1 - sin(pi/2 - a)
    static constexpr float kHalfPi = 1.5707964f;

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

    // The curve and the rate (radians per second for the sine curves) of
    // getEasedProgress.
    void setEasing(int direction, float rate);
    // -1 when not running; 1 when elapsed lies outside [0, duration];
    // otherwise with a = clamp(elapsed × rate, 0, pi/2): sin(a) for
    // kEaseSine, 1 - sin(pi/2 - a) for kEaseCosine, min(elapsed × rate, 1)
    // for any other direction.
    double getEasedProgress() const;

private:
    FinishCallback onFinish_;
    ProgressCallback onProgress_;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    bool running_ = false;
    int direction_ = kEaseSine;
    float rate_ = 1.0f;
};

} // namespace mirel::app::util
