#pragma once
// A sound channel of the runtime: an event dispatcher that plays one sound of
// the media library through its sound holder and hears "soundComplete" when
// the sound has ended (the sound manager tells it).
#include <cstdint>
#include <memory>
#include <string>

#include "dravel/flcore/FLEventDispatcher_impl.h"

namespace tvn::sound {
class SoundObject;
} // namespace tvn::sound

namespace dravel::fl::flash::media {

class FLSoundHolder {
public:
    FLSoundHolder(std::string path, std::int32_t category, std::shared_ptr<tvn::sound::SoundObject> sound);
    virtual ~FLSoundHolder();
    FLSoundHolder(const FLSoundHolder&) = delete;
    FLSoundHolder& operator=(const FLSoundHolder&) = delete;

    // "NA", "SE", "ENV", "MOVIE", "BGM", "VOICE" for 0-5, else "category(n)".
    static std::string categoryName(std::int32_t category);

    // The holder has a sound object and it reports itself active.
    virtual bool isPlaying() const;
    // Fades a playing sound out over `fade` seconds, tracing the stop while
    // the application setting "sound_play_log" is on (the default); false
    // when nothing was playing.
    bool stopSound(float fade);

    const std::string& path() const { return path_; }
    std::int32_t category() const { return category_; }

protected:
    // The media library's stop; only called while playing.
    virtual void stopObject(float fade);

private:
    std::string path_;
    std::int32_t category_;
    std::shared_ptr<tvn::sound::SoundObject> sound_;
};

class FLSoundChannel_impl : public events::FLEventDispatcher_impl {
public:
    explicit FLSoundChannel_impl(std::shared_ptr<FLSoundHolder> holder) : holder_(std::move(holder)) {}

    const std::type_info& getTypeInfo() const override { return typeid(FLSoundChannel_impl); }

    // Playing while its holder exists and plays.
    bool isPlaying() const { return holder_ && holder_->isPlaying(); }
    FLSoundHolder* holder() const { return holder_.get(); }

private:
    std::shared_ptr<FLSoundHolder> holder_;
};

} // namespace dravel::fl::flash::media
