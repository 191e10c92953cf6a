#pragma once
// The OpenAL Soft side of the sound library: opens the default device (or a
// loopback device for tests), makes its context current for the whole
// process (the movie player adds its own source to it) and runs the mixer
// thread, which streams the mix into one source through a ring of buffers.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace tvn::sound {

class Mixer;
class SoundLog;

class AlOutput {
public:
    AlOutput(Mixer& mixer, const SoundLog& log);
    // Stops the mixer thread and closes the device.
    ~AlOutput();
    AlOutput(const AlOutput&) = delete;
    AlOutput& operator=(const AlOutput&) = delete;

    // False (logged) when no device can be opened.
    bool open(int sampleRate, bool loopback);
    // Asks the mixer thread to end; stopped() tells when it has.
    void requestStop();
    bool stopped() const;
    // Pauses the source and the mixing (the window was minimised).
    void setSuspended(bool suspended);
    // Loopback only: renders `frames` stereo frames into `out`, at most as
    // many as the mixer has queued, waiting for it as a sound card would.
    bool render(float* out, int frames);

private:
    void run();
    void refill();
    void close();

    Mixer& mixer_;
    const SoundLog& log_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint source_ = 0;
    std::vector<ALuint> buffers_;
    std::vector<ALuint> free_;
    std::vector<float> mix_;
    std::vector<std::int16_t> pcm_;
    LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
    int rate_ = 0;
    bool loopback_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the mixer thread: stop, or a render wants more
    std::condition_variable rendered_; // render: the mixer made a refill pass
    bool stopRequested_ = false;
    bool woken_ = false;
    bool finished_ = false;
    bool suspended_ = false;
    int queuedFrames_ = 0; // loopback: frames queued and not rendered yet
    unsigned refills_ = 0; // refill passes done
    std::thread thread_;
};

} // namespace tvn::sound
