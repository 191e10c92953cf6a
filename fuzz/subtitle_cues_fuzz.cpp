// Movie cue files through the cue loader in every language, then the cue
// step over a sweep of movie times forward, back and past the ends. Whatever
// the bytes, nothing crashes, a loaded list stays within its limit, and the
// step keeps its cue inside the list and answers one of its labels.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dravel/fw/menu/SubtitleCues.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

bool isLabel(const std::string& label)
{
    return label == "off" || label == "on" || label.rfind("com_in_", 0) == 0 || label.rfind("com_out_", 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::int32_t language = 0; language < 12; ++language) {
        const auto cues = dravel::fw::menu::parseSubtitleCues(bytes, language);
        if (!cues) {
            continue;
        }
        require(cues->size() <= dravel::fw::menu::kMaxSubtitleCues);
        dravel::fw::menu::SubtitleCueStep step;
        const float times[] = {-1.0f, 0.0f, 0.5f, 1.0f, 2.5f, 10.0f, 1e6f, 3.0f, 0.1f, -5.0f, 100.0f};
        for (const float time : times) {
            const dravel::fw::menu::SubtitleFrame frame = step.step(*cues, time);
            require(isLabel(frame.label));
            require(cues->empty() ||
                    (step.currentCue() >= 0 && static_cast<std::size_t>(step.currentCue()) < cues->size()));
        }
    }
    return 0;
}
