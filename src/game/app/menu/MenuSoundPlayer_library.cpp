// The menu sound player's way to the media library: each sound is one of
// the library's sound objects, made while the sound manager exists.
#include <memory>
#include <string>
#include <utility>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/menu/MenuSoundPlayer.h"

namespace mirel::app::menu {
namespace {

// Each method forwards to the held sound object without a null check, so a wrapper must be built
// around a non-null pointer. MenuMediaLibrary::create(), which builds it, tests for that first.
class MenuMediaSound final : public MenuSoundPlayer::Library::Sound {
public:
    explicit MenuMediaSound(std::shared_ptr<tvn::sound::SoundObject> sound) : sound_(std::move(sound)) {}

    void play(const tvn::sound::SoundPlayInfo& info) override { sound_->play(info); }
    void stop(float fadeSeconds) override { sound_->stop(fadeSeconds); }
    void suspend() override { sound_->suspend(true); }
    void resume() override { sound_->resume(true); }
    bool isPlaying() const override { return sound_->isPlaying(); }
    bool isActive() const override { return sound_->isActive(); }
    float playingTime() const override { return sound_->getCurrentPlayingTime(); }
    float totalTime() const override { return sound_->getFcdTotalTime(); }

private:
    std::shared_ptr<tvn::sound::SoundObject> sound_;
};

// Keeps no state: the sound manager is looked up anew on each call, so the library itself can be
// built before the manager exists.
class MenuMediaLibrary final : public MenuSoundPlayer::Library {
public:
    std::shared_ptr<Sound> create(const std::string& name, tvn::sound::SoundCategory category) override
    {
        tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance();
        // Without a manager the result is null, just as when the manager returns no sound object.
        // Both cases end in the null return below, so a caller must be ready for a missing sound.
        std::shared_ptr<tvn::sound::SoundObject> sound = sounds != nullptr ? sounds->create({name}, category) : nullptr;
        if (sound == nullptr) {
            return nullptr;
        }
        return std::make_shared<MenuMediaSound>(std::move(sound));
    }
    void setCategoryVolume(tvn::sound::SoundCategory category, float volume) override
    {
        // A volume set while there is no manager is dropped, not kept for later; the caller has to
        // set it again once one exists.
        if (tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance()) {
            sounds->setCategoryVolume(category, volume);
        }
    }
};

} // namespace

std::unique_ptr<MenuSoundPlayer::Library> makeMediaSoundLibrary()
{
    return std::make_unique<MenuMediaLibrary>();
}

} // namespace mirel::app::menu
