#pragma once
// The media library's sound manager: one per process, made with the host's
// resource provider. It opens the output device (OpenAL Soft), runs one mixer
// thread that decodes the playing sounds (.fcd: Ogg Vorbis in a small header)
// buffer by buffer and mixes them with their category and sound volumes,
// fades, speeds and voice ducking into one streaming source. Sound data is
// read only through resource providers, on the mixer thread or on the
// preloader's thread that reads named sounds into memory.
//
// Once doInitialize succeeded the OpenAL context stays current for the whole
// process, so the movie player can add its own source to it.
//
// Tests may run the manager on a loopback device and render its output from
// the test thread, and may script the start-up and shutdown answers the root
// frame waits for.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dravel/fw/media/SoundObject.h"
#include "dravel/fw/media/SoundResource.h"

namespace tvn::sound {

class AlOutput;
class Mixer;
class SoundLog;
class SoundPreloader;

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

// Where the listener stands; kept for positioned sounds.
struct SoundEar {
    std::array<float, 3> position{0.0f, 0.0f, 0.0f};
    std::array<float, 3> direction{0.0f, 0.0f, -1.0f};
    std::array<float, 3> up{0.0f, 1.0f, 0.0f};
    float farRange = 0.0f;
    float nearRange = 0.0f;
};

class SoundManager {
public:
    using StepScript = std::function<int()>;
    // Called from the mixer thread when a playback starts: the sound's
    // serial number, id and category, whether it loops, its volume (sound
    // times category volume), then its fade-in, fade-out and start time.
    using PlayCallback = void (*)(int serial, const SoundResourceId& id, SoundCategory category, bool loops,
                                  float volume, float fadeIn, float fadeOut, float startTime);
    using LogCallback = void (*)(const char* line);

    // Makes the instance when there is none (and returns the existing one
    // otherwise). `option` > 0 is the number of sounds that may play at once;
    // -1 (or any other value) keeps the default of 32.
    static SoundManager* createInstance(std::shared_ptr<ISoundResourceProvider> provider, int option);
    // Null before createInstance and after releaseInstance.
    static SoundManager* getInstance();
    // Stops every sound, closes the device and frees the instance.
    static void releaseInstance();

    // Resumable, polled until it answers: positive once the output device is
    // open (OpenAL Soft's null device counts), negative when none can be
    // opened. The device opens within one call, so only a script answers 0.
    int doInitialize(int sampleRate);
    // As doInitialize on a loopback device: nothing is played until
    // renderLoopback asks for it.
    int doInitializeLoopback(int sampleRate);
    // Renders `frames` stereo frames (interleaved floats) of the loopback
    // device's output into `out`, waiting for the mixer as a sound card
    // would; false (and silence) when there is no loopback device or the
    // mixer gave nothing within its time-out.
    bool renderLoopback(float* out, int frames);
    // Resumable: 0 while the mixer thread stops, positive once stopped and
    // the device is closed.
    int doTerminate();
    void onUpdate(float dt);

    // Output stops while the application is minimised.
    void suspend();
    void resume();
    bool isSuspended() const { return suspended_; }

    // The volume of the engine's own movie sound; the movie player reads it.
    void setInternalMovieVolume(float volume) { internalMovieVolume_ = volume; }
    float internalMovieVolume() const { return internalMovieVolume_; }
    // Volume 0..1 of every sound of `category` (0..7); others are ignored.
    void setCategoryVolume(SoundCategory category, float volume);
    // A gain over every category, held within 0..2 (2 at the start). A
    // sound is heard at master x category x its own volume, at most 1.
    void setMasterVolume(float volume);
    // Playback rate of every sound of `category`, times the sound's own;
    // the product stays within 0.25..4.
    void setCategorySpeed(SoundCategory category, float speed);

    // Reads the sound's data into memory ahead of its use (in the
    // background) and keeps it until unloadRequest; sounds made for the id
    // meanwhile share it.
    void loadRequest(const SoundResourceId& id);
    void unloadRequest(const SoundResourceId& id);
    // Writes the manager's state to the library's log: master and category
    // volumes, the preloaded sounds and every playback.
    void dump();
    // Tried before the provider the manager was made with, in the order added.
    void addResourceProvider(std::shared_ptr<ISoundResourceProvider> provider);
    // Sounds made afterwards no longer ask it; sounds already made keep it.
    void removeResourceProvider(const ISoundResourceProvider* provider);
    // Halves the number of sounds that may play at once (low-memory mode).
    void setHalfChannelMode(bool on);
    bool isHalfChannelMode() const;
    // Ends every sound at once.
    void reset();
    // While a voice (category 5) plays, the other sounds fall to `rate` (0..1).
    void setVoiceAutoDuckingMode(bool on, float rate);

    void setEarPosition(float x, float y, float z);
    void setEarRange(float farRange, float nearRange);
    void setFaceDirection(float dirX, float dirY, float dirZ, float upX, float upY, float upZ);
    const SoundEar& ear() const { return ear_; }

    // The library's log lines go to the callback (null removes it) while the
    // debug log is on.
    void enableDebugLog(bool on);
    bool debugLog() const;
    void setDebugLogCallback(LogCallback callback);
    // Null removes the callback.
    void setPlayCallback(PlayCallback callback);

    // A sound read through the manager's providers (its data is read into
    // memory in the background: SoundObject::hasResource), or one read
    // through `provider`; empty (nothing plays) before the device is open,
    // without a provider, or for a category outside 0..7.
    std::shared_ptr<SoundObject> create(const SoundResourceId& id, SoundCategory category);
    std::shared_ptr<SoundObject> create(std::shared_ptr<ISoundResourceProvider> provider, SoundCategory category);

    // Installed once by the host before any sound is loaded.
    void setFileCallbacks(const FileCallbacks& callbacks) { fileCallbacks_ = callbacks; }
    const FileCallbacks& fileCallbacks() const { return fileCallbacks_; }

    // Started by doInitialize (or its script) and not terminated since.
    bool isStarted() const { return started_; }
    int sampleRate() const { return sampleRate_; }
    // Seconds stepped by onUpdate.
    double clock() const { return clock_; }

    // Replace the device's start-up and shutdown answers (no device is then
    // opened or closed); an empty script restores them.
    void scriptInitialize(StepScript script) { initializeScript_ = std::move(script); }
    void scriptTerminate(StepScript script) { terminateScript_ = std::move(script); }

private:
    SoundManager(std::shared_ptr<ISoundResourceProvider> provider, int option);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    int open(int sampleRate, bool loopback);
    std::shared_ptr<SoundObject> make(SoundResourceId id,
                                      std::vector<std::shared_ptr<ISoundResourceProvider>> providers,
                                      SoundCategory category, bool preload);
    // The added providers, then the one the manager was made with.
    std::vector<std::shared_ptr<ISoundResourceProvider>> providers() const;

    std::unique_ptr<SoundLog> log_;
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<AlOutput> output_;
    // Declared after the log it writes to, so it stops first.
    std::unique_ptr<SoundPreloader> preloader_;
    std::shared_ptr<ISoundResourceProvider> provider_;
    std::vector<std::shared_ptr<ISoundResourceProvider>> addedProviders_;
    StepScript initializeScript_;
    StepScript terminateScript_;
    FileCallbacks fileCallbacks_;
    SoundEar ear_;
    double clock_ = 0.0;
    std::atomic<float> internalMovieVolume_{1.0f};
    int sampleRate_ = 0;
    int nextSerial_ = 1;
    bool started_ = false;
    bool stopping_ = false;
    bool suspended_ = false;
};

} // namespace tvn::sound
