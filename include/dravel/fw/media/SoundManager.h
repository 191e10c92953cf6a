#pragma once
// The media library's sound manager as the root frame drives it: start-up
// with a sample rate, a per-frame step, suspend and resume, the movie and
// channel volumes, the file callbacks, the debug-log switch and shutdown.
//
// Stand-in: the media library (output device, sound data, channels) plugs in
// here. Until it exists the manager is a null device: it starts and stops at
// once and plays nothing; it keeps what it is given (its clock, the suspend
// state, the volumes, the file callbacks). Tests may script the start-up and
// shutdown answers (0 still working, positive done, negative failed) to
// drive the root frame's waits.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

namespace tvn::sound {

// Every file the library reads or writes goes through these callbacks, so
// the host decides where files come from (its packs included). Open flags
// are the host's runtime flags (read always; write, create, ... by bit).
struct FileCallbacks {
    std::int64_t (*lseek64)(std::int32_t descriptor, std::int64_t offset, int origin) = nullptr;
    std::int32_t (*open)(const char* path, int flags, std::uint32_t mode) = nullptr;
    std::int32_t (*read)(std::int32_t descriptor, void* buffer, std::size_t count) = nullptr;
    std::int32_t (*write)(std::int32_t descriptor, const void* data, std::size_t count) = nullptr;
    std::int32_t (*close)(std::int32_t descriptor) = nullptr;
    std::int32_t (*chmod)(const char* path, std::uint32_t mode) = nullptr;
    std::int32_t (*rename)(const char* oldPath, const char* newPath) = nullptr;
    std::int32_t (*unlink)(const char* path) = nullptr;
};

class SoundManager {
public:
    using StepScript = std::function<int()>;

    static SoundManager& getInstance();

    // Resumable: 0 while starting, positive when started, negative when the
    // device cannot start.
    int doInitialize(int sampleRate);
    // Resumable: 0 while stopping, positive when stopped.
    int doTerminate();
    void onUpdate(float step) { clock_ += step; }
    void enableDebugLog(bool on) { debugLog_ = on; }

    // Output stops while the application is minimised.
    void suspend() { suspended_ = true; }
    void resume() { suspended_ = false; }
    bool isSuspended() const { return suspended_; }

    // The volume of the sound of the engine's own movie.
    void setInternalMovieVolume(float volume) { internalMovieVolume_ = volume; }
    float internalMovieVolume() const { return internalMovieVolume_; }
    void setChannelVolume(int channel, float volume) { channelVolumes_[channel] = volume; }
    // 1 for a channel never set.
    float channelVolume(int channel) const;

    // Half-channel mode leaves part of the output to a browser page's sound.
    void setHalfChannelMode(bool on) { halfChannelMode_ = on; }
    bool isHalfChannelMode() const { return halfChannelMode_; }
    // Stops every channel so that the output starts over in the current
    // mode; the null device only counts the calls.
    void reset() { ++resetCount_; }
    int resetCount() const { return resetCount_; }

    // Installed once by the host before any sound is loaded.
    void setFileCallbacks(const FileCallbacks& callbacks) { fileCallbacks_ = callbacks; }
    const FileCallbacks& fileCallbacks() const { return fileCallbacks_; }

    bool isStarted() const { return started_; }
    int sampleRate() const { return sampleRate_; }
    bool debugLog() const { return debugLog_; }
    // Seconds stepped by onUpdate.
    double clock() const { return clock_; }

    // Replaces the null device's answers; an empty script restores them.
    void scriptInitialize(StepScript script) { initializeScript_ = std::move(script); }
    void scriptTerminate(StepScript script) { terminateScript_ = std::move(script); }

private:
    SoundManager() = default;

    StepScript initializeScript_;
    StepScript terminateScript_;
    FileCallbacks fileCallbacks_;
    std::map<int, float> channelVolumes_;
    double clock_ = 0.0;
    float internalMovieVolume_ = 1.0f;
    int sampleRate_ = 0;
    int resetCount_ = 0;
    bool halfChannelMode_ = false;
    bool started_ = false;
    bool suspended_ = false;
    bool debugLog_ = false;
};

} // namespace tvn::sound
