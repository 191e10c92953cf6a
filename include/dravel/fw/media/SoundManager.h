#pragma once
// The media library's sound manager as the root frame drives it: start-up
// with a sample rate, a per-frame step, the debug-log switch and shutdown.
//
// Stand-in: the media library (output device, sound data, channels) plugs in
// here. Until it exists the manager is a null device: it starts and stops at
// once and plays nothing. Tests may script the start-up and shutdown answers
// (0 still working, positive done, negative failed) to drive the root frame's
// waits.
#include <functional>

namespace tvn::sound {

class SoundManager {
public:
    using StepScript = std::function<int()>;

    static SoundManager& getInstance();

    // Resumable: 0 while starting, positive when started, negative when the
    // device cannot start.
    int doInitialize(int sampleRate);
    // Resumable: 0 while stopping, positive when stopped.
    int doTerminate();
    void onUpdate(float step);
    void enableDebugLog(bool on) { debugLog_ = on; }

    bool isStarted() const { return started_; }
    int sampleRate() const { return sampleRate_; }
    bool debugLog() const { return debugLog_; }

    // Replaces the null device's answers; an empty script restores them.
    void scriptInitialize(StepScript script) { initializeScript_ = std::move(script); }
    void scriptTerminate(StepScript script) { terminateScript_ = std::move(script); }

private:
    SoundManager() = default;

    StepScript initializeScript_;
    StepScript terminateScript_;
    int sampleRate_ = 0;
    bool started_ = false;
    bool debugLog_ = false;
};

} // namespace tvn::sound
