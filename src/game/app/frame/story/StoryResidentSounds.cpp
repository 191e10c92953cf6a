/*
 * Expands a table of number ranges into effect file names and passes them one by one to the sound
 * manager, to load or to unload. The names are built once, on first use, and both requests walk
 * that same list, so an unload names exactly what a load named. The table's size is checked at
 * compile time against the count in the header.
 */
#include "game/app/frame/story/StoryResidentSounds.h"

#include <cstdio>
#include <utility>

#include "dravel/fw/media/SoundManager.h"

namespace mirel::app::frame::story {
namespace {

// Inclusive number ranges of "se%03d.fcd"; their lengths add up to
// kResidentSoundCount (checked when the names are built).
constexpr std::pair<int, int> kResidentRanges[] = {
    {83, 127},  {131, 134}, {136, 155}, {159, 161}, {163, 164}, {167, 167}, {169, 169}, {173, 173},
    {223, 232}, {263, 265}, {273, 277}, {284, 284}, {290, 291}, {295, 297}, {302, 302}, {306, 306},
    {314, 315}, {324, 324}, {329, 331}, {333, 335}, {342, 343}, {352, 357}, {362, 362}, {368, 369},
    {371, 371}, {382, 382}, {384, 385}, {417, 417}, {426, 427}, {430, 431},
};

// Both ends of a range count, hence the + 1: {83, 127} gives 45 names and {167, 167} gives one.
constexpr std::size_t rangeTotal()
{
    std::size_t total = 0;
    for (const auto& [first, last] : kResidentRanges) {
        total += static_cast<std::size_t>(last - first + 1);
    }
    return total;
}
// Guards the fixed-size array filled below: a longer table would write past its end, a shorter one
// would leave empty names. Change the count together with the ranges.
static_assert(rangeTotal() == kResidentSoundCount, "the resident ranges name 132 effects");

} // namespace

const std::array<std::string, kResidentSoundCount>& residentSoundNames()
{
    static const std::array<std::string, kResidentSoundCount> names = [] {
        std::array<std::string, kResidentSoundCount> built;
        std::size_t next = 0;
        for (const auto& [first, last] : kResidentRanges) {
            for (int number = first; number <= last; ++number) {
                // The longest name, such as "se431.fcd", needs 10 bytes with its terminator.
                char name[16];
                std::snprintf(name, sizeof name, "se%03d.fcd", number);
                built[next++] = name;
            }
        }
        return built;
    }();
    return names;
}

void requestResidentSounds()
{
    if (tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance()) {
        for (const std::string& name : residentSoundNames()) {
            sounds->loadRequest({name});
        }
    }
}

void unloadResidentSounds()
{
    if (tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance()) {
        for (const std::string& name : residentSoundNames()) {
            sounds->unloadRequest({name});
        }
    }
}

} // namespace mirel::app::frame::story
