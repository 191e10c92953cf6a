#include "GuiFlipbook.h"

#include <utility>

namespace tvn::gui {

GuiFlipbook::GuiFlipbook(std::string name, GuiServices* owner, std::vector<GuiFlipbookFrame> frames,
                         GuiFlipbookLoop loop)
    : name_(std::move(name)), owner_(owner), frames_(std::move(frames)), loop_(loop)
{
}

std::int64_t GuiFlipbook::loopedTime(std::int64_t t) const
{
    // 64 bits: begin and end come from a loop file and may be far apart.
    const std::int64_t begin = loop_.loopBeginTime;
    const std::int64_t end = loop_.loopEndTime;
    const std::int64_t count = loop_.loopCount;
    if (count == 0 && begin == 0) {
        // Endless from the start. An end of 0 or below has nothing to repeat.
        if (t > 0 && end > 0) {
            t %= end;
        }
    } else if (count >= 0 && t > end && end > begin) {
        // The range repeats until `count` passes of it have played (endless
        // for 0); the last pass then holds its end.
        const std::int64_t span = end - begin;
        const std::int64_t passes = (t - begin) / span;
        if (count == 0 || passes < count) {
            t = begin + (t - begin) % span;
        }
    }
    return t > end ? end : t;
}

std::int32_t GuiFlipbook::frameIndexAt(std::int64_t milliseconds) const
{
    if (frames_.empty()) {
        return -1;
    }
    const std::int64_t t = loopedTime(milliseconds);
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        if (frames_[i].endTime >= t) {
            return static_cast<std::int32_t>(i);
        }
    }
    return static_cast<std::int32_t>(frames_.size() - 1);
}

} // namespace tvn::gui
