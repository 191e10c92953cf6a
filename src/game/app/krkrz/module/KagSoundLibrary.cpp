// The libraries story sounds come from: the media library's, and the
// recording one of the tools and tests.
#include <cstdio>
#include <utility>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/krkrz/module/KagSound.h"

namespace mirel::app::krkrz::KagSound {
namespace {

// Forwards each call to the media object without a null check, so it must be built around a real
// object; MediaLibrary::create returns null before it would wrap an empty one.
class MediaSound final : public StorySound {
public:
    explicit MediaSound(std::shared_ptr<tvn::sound::SoundObject> sound) : sound_(std::move(sound)) {}

    bool hasResource() const override { return sound_->hasResource(); }
    bool isActive() const override { return sound_->isActive(); }
    bool isReady() const override { return sound_->isReady(); }
    bool isPlaying() const override { return sound_->isPlaying(); }
    void play(std::uint32_t flags) override
    {
        // Only the flags are set; the other play settings keep the defaults of SoundPlayInfo.
        tvn::sound::SoundPlayInfo info;
        info.flags = flags;
        sound_->play(info);
    }
    void setVolume(float volume, float seconds) override { sound_->setVolume(volume, seconds); }
    void stop(float seconds) override { sound_->stop(seconds); }
    void stopImmediately() override { sound_->stopImmediately(); }
    void suspend(bool fade) override { sound_->suspend(fade); }
    void resume(bool fade) override { sound_->resume(fade); }
    // Hands out shared ownership, so the media object can go on after this wrapper is destroyed.
    std::shared_ptr<tvn::sound::SoundObject> soundObject() const override { return sound_; }

private:
    std::shared_ptr<tvn::sound::SoundObject> sound_;
};

class MediaLibrary final : public StorySoundLibrary {
public:
    std::shared_ptr<StorySound> create(const std::string& fileName, int category) override
    {
        // The manager is looked up at each call instead of being stored, so this library can be
        // made before the manager exists.
        tvn::sound::SoundManager* manager = tvn::sound::SoundManager::getInstance();
        if (manager == nullptr) {
            return nullptr;
        }
        // The category is cast without a check, so kBgmCategory, kVoiceCategory and kSeCategory
        // must keep matching the values of SoundCategory.
        std::shared_ptr<tvn::sound::SoundObject> sound =
            manager->create(tvn::sound::SoundResourceId{fileName}, static_cast<tvn::sound::SoundCategory>(category));
        if (sound == nullptr) {
            return nullptr;
        }
        return std::make_shared<MediaSound>(std::move(sound));
    }

    void dump() override
    {
        if (tvn::sound::SoundManager* manager = tvn::sound::SoundManager::getInstance()) {
            manager->dump();
        }
    }
};

using Log = std::function<void(const std::string&)>;

std::string formatLine(const char* format, const std::string& name, double first, double second = 0.0)
{
    char line[256];
    std::snprintf(line, sizeof line, format, name.c_str(), first, second);
    return line;
}

// Has its data at once; plays until stopped.
class RecordedSound final : public StorySound {
public:
    RecordedSound(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}

    bool hasResource() const override { return true; }
    // Activity and playing share one flag. The sweep therefore drops a recorded effect that is
    // listed before its play call, and keeps a played one until it is stopped or its fade expires.
    bool isActive() const override { return playing_; }
    bool isReady() const override { return true; }
    bool isPlaying() const override { return playing_; }
    void play(std::uint32_t flags) override
    {
        playing_ = true;
        char line[256];
        std::snprintf(line, sizeof line, "play %s 0x%x", name_.c_str(), flags);
        (*log_)(line);
    }
    void setVolume(float volume, float seconds) override
    {
        (*log_)(formatLine("volume %s %g %g", name_, volume, seconds));
    }
    void stop(float seconds) override
    {
        // The fade time is only logged: even a stop over 2 seconds makes the sound inactive at
        // once.
        playing_ = false;
        (*log_)(formatLine("stop %s %g", name_, seconds));
    }
    void stopImmediately() override
    {
        playing_ = false;
        (*log_)("stopImmediately " + name_);
    }
    // Suspending leaves the playing flag alone, so a suspended sound still reports itself as
    // playing. The fade argument is not written to the log.
    void suspend(bool) override { (*log_)("suspend " + name_); }
    void resume(bool) override { (*log_)("resume " + name_); }

private:
    std::string name_;
    std::shared_ptr<Log> log_;
    bool playing_ = false;
};

class RecordingLibrary final : public StorySoundLibrary {
public:
    // The log is shared with every sound created here, so those sounds can still write after
    // setLibrary has destroyed this library. It must hold a callable, since calling an empty
    // std::function throws.
    explicit RecordingLibrary(Log log) : log_(std::make_shared<Log>(std::move(log))) {}

    std::shared_ptr<StorySound> create(const std::string& fileName, int category) override
    {
        (*log_)("create " + fileName + " " + std::to_string(category));
        return std::make_shared<RecordedSound>(fileName, log_);
    }

    void dump() override { (*log_)("dump"); }

private:
    std::shared_ptr<Log> log_;
};

// Null means that no library has been chosen, which library() resolves on its next call.
std::unique_ptr<StorySoundLibrary>& installed()
{
    static std::unique_ptr<StorySoundLibrary> current;
    return current;
}

} // namespace

// The media library is made on first use, so a tool that installs its own beforehand never creates
// one here. The reference is valid only until the next setLibrary call.
StorySoundLibrary& library()
{
    if (installed() == nullptr) {
        installed() = makeMediaLibrary();
    }
    return *installed();
}

void setLibrary(std::unique_ptr<StorySoundLibrary> replacement)
{
    // The previous library is destroyed here. With null nothing is built yet; the next library()
    // call makes the media library.
    installed() = std::move(replacement);
}

std::unique_ptr<StorySoundLibrary> makeMediaLibrary()
{
    return std::make_unique<MediaLibrary>();
}

std::unique_ptr<StorySoundLibrary> makeRecordingLibrary(std::function<void(const std::string&)> log)
{
    return std::make_unique<RecordingLibrary>(std::move(log));
}

} // namespace mirel::app::krkrz::KagSound
