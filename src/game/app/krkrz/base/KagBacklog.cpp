#include "game/app/krkrz/base/KagBacklog.h"

#include <array>
#include <cstddef>

namespace mirel::app::krkrz {
namespace {

// The story's speakers in the order of the game's 27 voice settings; the
// last two fragments are two names of one speaker, so both give 26.
constexpr std::array<std::string_view, 27> kSpeakerFragments = {
    "kestle", "yunn",   "pelora", "tovra", "hestra", "daltu",  "pembry", "sorvik", "arvid",
    "brenna", "cael",   "dorin",  "elska", "fenna",  "garrik", "hollis", "isolde", "jarek",
    "kerran", "liesel", "morrow", "nessa", "orrin",  "pask",   "quill",  "rhosyn", "rhos",
};

} // namespace

std::int32_t KagBacklog::speakerIndex(std::string_view name)
{
    for (std::size_t index = 0; index < kSpeakerFragments.size(); ++index) {
        if (name.find(kSpeakerFragments[index]) != std::string_view::npos) {
            return index + 1 == kSpeakerFragments.size() ? 26 : static_cast<std::int32_t>(index + 1);
        }
    }
    return kOtherSpeaker;
}

} // namespace mirel::app::krkrz
