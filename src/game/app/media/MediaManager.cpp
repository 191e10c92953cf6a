// The game media manager's life cycle, volumes, screen area and fade. The
// movies are MediaManager_movies.cpp, drawing MediaManager_draw.cpp.
#include "game/app/media/MediaManager.h"

#include <algorithm>
#include <utility>

#include "dravel/fw/media/SoundManager.h"
#include "game/app/loader/Loader.h"
#include "game/app/media/VolumeSettings.h"
#include "orlet/OlTexture.h"

namespace mirel::app::media {
namespace {

// Sound categories: 1 system sounds, 3 and 4 music, 6 effects (voices are
// the library's own category 5).
constexpr tvn::sound::SoundCategory kSystemCategory = 1;
constexpr tvn::sound::SoundCategory kMusicCategory = 3;
constexpr tvn::sound::SoundCategory kMenuMusicCategory = 4;
constexpr tvn::sound::SoundCategory kEffectCategory = 6;

} // namespace

// --- Life cycle -------------------------------------------------------------

MediaManager::MediaManager(std::shared_ptr<loader::Loader> loader) : loader_(std::move(loader))
{
    if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance(); sound && loader_) {
        sound->addResourceProvider(loader_);
    }
}

MediaManager::~MediaManager() = default;

void MediaManager::finalize()
{
    if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance(); sound && loader_) {
        sound->removeResourceProvider(loader_.get());
    }
    loader_.reset();
    onFadeEnd_ = nullptr;
    stillTexture_.release();
    movieTexture_.release();
}

// --- Volumes ----------------------------------------------------------------

void MediaManager::applyVolumes()
{
    tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance();
    if (sound == nullptr) {
        return;
    }
    const float master = std::clamp(volumes::get("mastervolume"), 0.0f, 1.0f);
    const float music = volumes::get("bgmvolume") * master;
    sound->setCategoryVolume(kMenuMusicCategory, music);
    sound->setCategoryVolume(tvn::sound::kVoiceCategory, volumes::get("voicevolume") * master);
    sound->setCategoryVolume(kEffectCategory, volumes::get("sevolume") * master);
    sound->setCategoryVolume(kSystemCategory, volumes::get("systemvolume") * master);
    sound->setCategoryVolume(kMusicCategory, music);
}

// --- Screen area and still picture ------------------------------------------

void MediaManager::setAreaSize(int width, int height)
{
    areaWidth_ = width;
    areaHeight_ = height;
}

void MediaManager::setStillPicture(orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture, const StillRect& rect)
{
    stillTexture_ = std::move(texture);
    stillRect_ = rect;
}

void MediaManager::setStillRect(const StillRect& rect)
{
    stillRect_ = rect;
}

// --- Fade -------------------------------------------------------------------

void MediaManager::startFade(float seconds, FadeEnd onFadeEnd)
{
    fadeStart_ = fadeClock_;
    fadeEnd_ = fadeClock_ + seconds;
    onFadeEnd_ = std::move(onFadeEnd);
    fading_ = true;
}

void MediaManager::updateFade(float dt)
{
    if (fading_) {
        const double span = fadeEnd_ - fadeStart_;
        // A fade of no length (or a negative one) ends at once rather than
        // dividing by zero.
        const double progress = span > 0.0 ? std::clamp((fadeClock_ - fadeStart_) / span, 0.0, 1.0) : 1.0;
        level_ = static_cast<float>(1.0 - progress);
        if (level_ <= 0.0f) {
            fading_ = false;
            // Taken out first: the callable may open, close or fade again.
            FadeEnd onFadeEnd = std::move(onFadeEnd_);
            onFadeEnd_ = nullptr;
            if (onFadeEnd) {
                onFadeEnd(level_);
            }
        }
    }
    fadeClock_ += dt;
}

void MediaManager::resetFade()
{
    fading_ = false;
    fadeStart_ = 0.0;
    fadeEnd_ = 0.0;
    level_ = 1.0f;
    onFadeEnd_ = nullptr;
}

} // namespace mirel::app::media
