#pragma once
// One graph of the debug display's frame timing: samples are collected for
// one second at a time, and the average, minimum and maximum of the last
// complete second are what the debug lines show.
namespace dravel::fw::debug {

class FrameTimeGraph {
public:
    struct Summary {
        double average = 0.0;
        double minimum = 0.0;
        double maximum = 0.0;
    };

    // Adds `value`, measured over `duration` seconds of the current second.
    // Once a full second has been collected it becomes the last complete one
    // and a new second begins (its extra time carried over).
    void add(double duration, double value);
    // Zero until the first second is complete.
    const Summary& lastSecond() const { return last_; }

private:
    double elapsed_ = 0.0;
    double sum_ = 0.0;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    int count_ = 0;
    Summary last_;
};

} // namespace dravel::fw::debug
