/*
 * Turns pad input into slider edits. onInput decides from the pad setting and its own state
 * whether an input is taken, which request goes out and which way the value moves;
 * steppedSliderValue computes the new value. The voice line functions read a row number from a
 * name and test it against a bit mask.
 */
#include "game/app/view/SliderEditing.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "game/app/view/ViewBase.h"

namespace mirel::app::view {
namespace {

constexpr float kLetterSpeedTop = 2.5f;
constexpr int kLastVoiceLine = 27;

} // namespace

float steppedSliderValue(SliderKind kind, float value, int direction, std::uint8_t padSetting)
{
    // Zero counts as a step up, so call this only for a real move.
    const float sign = direction < 0 ? -1.0f : 1.0f;
    switch (kind) {
    case SliderKind::seek:
        return std::max(0.0f, value + sign);
    case SliderKind::volume:
        return std::clamp(value + sign * 0.01f, 0.0f, 1.0f);
    case SliderKind::letterSpeed:
        return std::clamp(value + sign * 0.1f, 0.0f, kLetterSpeedTop);
    case SliderKind::setting:
        break;
    }
    return std::clamp(value + sign * (padSetting == 1 ? 0.01f : 0.1f), 0.0f, 1.0f);
}

int SliderEditing::moveOf(const dravel::fw::view::FvInputValue& value)
{
    // Left wins when both bits are set.
    if ((value.mask4 & kInputLLeft) != 0) {
        return -1;
    }
    return (value.mask4 & kInputLRight) != 0 ? 1 : 0;
}

SliderEditing::Outcome SliderEditing::onInput(const dravel::fw::view::FvInputValue& value, std::uint8_t padSetting,
                                              std::uint32_t decideBit, std::uint32_t cancelBit,
                                              const SliderRequests& requests)
{
    Outcome outcome;
    if (padSetting == 1) {
        if (!editing_) {
            if ((value.mask2 & decideBit) != 0) {
                editing_ = true;
                outcome = {true, requests.start, 0};
            }
            return outcome;
        }
        // Cancel is tested before the move, so an input carrying both ends the editing and leaves
        // the value alone.
        if ((value.mask2 & cancelBit) != 0) {
            editing_ = false;
            return {true, requests.end, 0};
        }
        // While editing the pad moves the value, not the focus.
        return {true, 0, moveOf(value)};
    }
    // Taken for as long as decide is held, so the very input that starts the editing may already
    // move the value.
    if ((value.mask1 & decideBit) != 0) {
        editing_ = true;
        return {true, 0, moveOf(value)};
    }
    if ((value.mask3 & decideBit) != 0) {
        editing_ = false;
        return {true, requests.endOnRelease ? requests.end : std::uint8_t{0}, 0};
    }
    return outcome;
}

int voiceLineNumber(const char* name)
{
    static constexpr char kPrefix[] = "cv_line_";
    const char* found = name != nullptr ? std::strstr(name, kPrefix) : nullptr;
    if (found == nullptr) {
        return -1;
    }
    const char* digits = found + sizeof(kPrefix) - 1;
    if (std::isdigit(static_cast<unsigned char>(*digits)) == 0) {
        return -1;
    }
    // Capped: every number past the cap is out of range alike.
    constexpr int kCap = 1000;
    int number = 0;
    for (; std::isdigit(static_cast<unsigned char>(*digits)) != 0; ++digits) {
        // The cap also keeps the sum within int: at most 1000 * 10 + 9 = 10009 before min cuts it.
        number = std::min(kCap, number * 10 + (*digits - '0'));
    }
    return number;
}

bool voiceLineEditable(int line, std::uint64_t heardVoices)
{
    // The range is tested before the shift, because shifting a 64-bit value by a negative count or
    // by 64 and more is undefined.
    return line >= 1 && line <= kLastVoiceLine && ((heardVoices >> line) & 1u) != 0;
}

} // namespace mirel::app::view
