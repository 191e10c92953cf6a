#include "dravel/flcore/FLSoundChannel_impl.h"

#include <array>
#include <utility>

#include "dravel/flcore/fl_trace.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/media/SoundObject.h"

namespace dravel::fl::flash::media {
namespace {

constexpr std::array<const char*, 6> kCategoryNames = {"NA", "SE", "ENV", "MOVIE", "BGM", "VOICE"};

} // namespace

FLSoundHolder::FLSoundHolder(std::string path, std::int32_t category, std::shared_ptr<tvn::sound::SoundObject> sound)
    : path_(std::move(path)), category_(category), sound_(std::move(sound))
{
}

FLSoundHolder::~FLSoundHolder() = default;

std::string FLSoundHolder::categoryName(std::int32_t category)
{
    if (category >= 0 && static_cast<std::size_t>(category) < kCategoryNames.size()) {
        return kCategoryNames[static_cast<std::size_t>(category)];
    }
    return "category(" + std::to_string(category) + ")";
}

bool FLSoundHolder::isPlaying() const
{
    return sound_ && sound_->isActive();
}

bool FLSoundHolder::stopSound(float fade)
{
    if (!isPlaying()) return false;
    if (fw::util::DravelConfig::getAppBool("sound_play_log", true)) {
        traceLine("Stop sound [", categoryName(category_), "] path=\"", path_, "\"");
    }
    stopObject(fade);
    return true;
}

void FLSoundHolder::stopObject(float fade)
{
    sound_->stop(fade);
}

} // namespace dravel::fl::flash::media
