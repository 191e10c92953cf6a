#include "game/app/krkrz/KagSound.h"

#include <algorithm>

namespace mirel::app::krkrz::KagSound {
namespace {

struct Lists {
    std::map<std::string, Entry> bgm;
    std::vector<Entry> looping;
    std::vector<Entry> effects;
    std::int32_t voiceStops = 0;
};

Lists& lists()
{
    static Lists sounds;
    return sounds;
}

bool stopPassed(const Entry& entry, std::int32_t now)
{
    return entry.timedStop && entry.start + entry.duration < now;
}

} // namespace

std::map<std::string, Entry>& bgm()
{
    return lists().bgm;
}

std::vector<Entry>& loopingEffects()
{
    return lists().looping;
}

std::vector<Entry>& effects()
{
    return lists().effects;
}

void purgeStoppedSounds(std::int32_t now)
{
    std::erase_if(lists().bgm, [now](const auto& item) { return stopPassed(item.second, now); });
    std::erase_if(lists().looping, [now](const Entry& entry) { return stopPassed(entry, now); });
    std::erase_if(lists().effects, [now](const Entry& entry) {
        return !entry.active || (entry.ready && !entry.playing) || stopPassed(entry, now);
    });
}

void stopAllVoices()
{
    ++lists().voiceStops;
}

void stopLoopingEffects()
{
    lists().looping.clear();
}

std::int32_t voiceStops()
{
    return lists().voiceStops;
}

void clearAll()
{
    lists() = Lists();
}

} // namespace mirel::app::krkrz::KagSound
