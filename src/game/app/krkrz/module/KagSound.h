#pragma once
// The story's sound bookkeeping: which music, voices and sound effects the
// scenario has started, their fades and the per-frame sweep, and the stop
// functions that skipping, jumps, loads, menus and the play controller call.
// One instance for the process, touched only on the main thread.
//
// Sounds are reached through `StorySound`, so that tools and tests can put
// a recording library (every sound has its data at once) in place of the
// media library's.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mirel::app::krkrz {
class KagScenario;
}
namespace tvn::sound {
class SoundObject;
}

namespace mirel::app::krkrz::KagSound {

// Categories handed to the library.
constexpr int kBgmCategory = 4;
constexpr int kVoiceCategory = 5;
constexpr int kSeCategory = 6;
// Play flags.
constexpr std::uint32_t kPlayFlags = 0x2;
constexpr std::uint32_t kLoopPlayFlags = 0x3;
constexpr std::uint32_t kVoicePlayFlags = 0x42;
// Full scale of a story sound: volume = percent / 100 x 0.5.
constexpr float kFullVolume = 0.5f;
// A sound whose data has not arrived after this long is given up on.
constexpr std::int32_t kLoadTimeoutMs = 10000;

// What the tags ask of one sound.
class StorySound {
public:
    virtual ~StorySound() = default;
    virtual bool hasResource() const = 0;
    virtual bool isActive() const = 0;
    virtual bool isReady() const = 0;
    virtual bool isPlaying() const = 0;
    virtual void play(std::uint32_t flags) = 0;
    // Reaches `volume` over `seconds`.
    virtual void setVolume(float volume, float seconds) = 0;
    virtual void stop(float seconds) = 0;
    virtual void stopImmediately() = 0;
    virtual void suspend(bool fade) = 0;
    virtual void resume(bool fade) = 0;
    // The media library's object behind the sound, which a scene hands on
    // to the next (the ending takes over the story's last song); null for a
    // sound of another library.
    virtual std::shared_ptr<tvn::sound::SoundObject> soundObject() const { return nullptr; }
};

// Where story sounds come from.
class StorySoundLibrary {
public:
    virtual ~StorySoundLibrary() = default;
    // Null when the library makes no object (no device, no such category).
    virtual std::shared_ptr<StorySound> create(const std::string& fileName, int category) = 0;
    // Writes the library's state to its log, for diagnosis.
    virtual void dump() = 0;
};

// The media library's sounds unless another library was installed.
StorySoundLibrary& library();
// Installs `replacement`; null restores the media library.
void setLibrary(std::unique_ptr<StorySoundLibrary> replacement);
// A media library of its own, for a library that hands its calls on.
std::unique_ptr<StorySoundLibrary> makeMediaLibrary();
// A library whose sounds have their data at once and play at once; each
// call is written to `log` as a line ("create NAME CATEGORY",
// "volume NAME V SECONDS", "play NAME 0xFLAGS", "stop NAME SECONDS", ...).
std::unique_ptr<StorySoundLibrary> makeRecordingLibrary(std::function<void(const std::string&)> log);

struct SoundEntry {
    std::shared_ptr<StorySound> sound;
    bool fading = false;
    // Scenario clock, milliseconds.
    std::int32_t fadeStart = 0;
    std::int32_t fadeDuration = 0;
};

struct NamedSoundEntry : SoundEntry {
    std::string name;
};

// Keyed and named by file name.
std::map<std::string, SoundEntry>& bgmMap();
std::map<std::string, SoundEntry>& voiceMap();
std::vector<NamedSoundEntry>& seList();
std::vector<NamedSoundEntry>& loopSeList();

// Once a frame, at scenario clock `now`: finished and faded-out sounds leave
// their lists.
void sweep(std::int32_t now);

void stopAllBgm();
void stopAllVoices();
// Also stops `scenario`'s effect still being prepared (it is not released).
void stopAllSe(KagScenario* scenario);
// As above for the running scenario, if any.
void stopAllSe();
void stopAllLoopSe();
bool isVoicePlaying();
// Entries playing exactly `fileName`: looping effects first, then effects.
std::vector<NamedSoundEntry*> findSeEntries(const std::string& fileName);

// Whether reading `sound`'s data has ended without the data (a damaged
// file, a device that fails): the sound will never have its resource. A new
// object is not active before it plays, so activity says nothing here.
bool loadFailed(const StorySound& sound);

// For a tag waiting for a sound's data since `elapsed` ms: true (after
// logging "sound wait timeout NAME" at warn) once the wait is too long, and
// the tag then finishes as without sound.
bool loadWaitTimedOut(const std::string& fileName, std::int32_t elapsed);

// With a scenario current, the sound of the first music entry whose file
// name is `name`; empty otherwise.
std::shared_ptr<StorySound> findBgmByResourceName(const std::string& name);

// Set by "setbgmnonstopmode", cleared by "download"; the stage resets read it.
bool bgmNonStopMode();
void setBgmNonStopMode(bool on);

// Drops every entry without stopping it (the module's end).
void clearAll();

} // namespace mirel::app::krkrz::KagSound
