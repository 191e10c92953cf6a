#pragma once
// A keyboard event, filled from the window library's key numbers and
// modifier bits, taken as plain numbers. Its text form is the
// base's under the name "KeyboardEvent".
#include <cstdint>

#include "dravel/flcore/FLEvent_impl.h"

namespace dravel::fl::flash::events {

class FLKeyboardEvent_impl : public FLEvent_impl {
public:
    // A window key the runtime has no code for.
    static constexpr std::uint32_t kNoKeyCode = 0xFFFFFFFFu;
    static constexpr std::uint32_t kStandardLocation = 0;
    static constexpr std::uint32_t kLeftLocation = 1;
    static constexpr std::uint32_t kRightLocation = 2;
    static constexpr std::uint32_t kNumericKeypadLocation = 3;

    // Every key field false or 0.
    FLKeyboardEvent_impl(FLString type, bool bubbles, bool cancelable);
    FLKeyboardEvent_impl(const FLKeyboardEvent_impl& other) = default;

    const std::type_info& getTypeInfo() const override { return typeid(FLKeyboardEvent_impl); }
    FLString getClassName() const override;
    flcore::fl_shared_ptr<FLEvent_impl> clone() const override;

    // Every field from the window key and its modifier bits (shift 0x1,
    // control 0x2, alt 0x4, system key 0x8).
    void setKey(std::int32_t windowKey, std::int32_t modifiers);

    // The runtime's key code of a window key; kNoKeyCode when it has none.
    static std::uint32_t keyCodeOf(std::int32_t windowKey);
    // The character code; only the shift bit counts (caps lock does not
    // enter), 0 for a key without a character.
    static std::uint32_t charCodeOf(std::int32_t windowKey, std::int32_t modifiers);
    static std::uint32_t keyLocationOf(std::int32_t windowKey);

    bool altKey = false;
    std::uint32_t charCode = 0;
    bool ctrlKey = false;
    std::uint32_t keyCode = 0;
    std::uint32_t keyLocation = 0;
    bool shiftKey = false;
    bool commandKey = false;

    static const FLString kKeyDown;
    static const FLString kKeyUp;
};

} // namespace dravel::fl::flash::events
