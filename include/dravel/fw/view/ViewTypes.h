#pragma once
// The vocabulary shared by the view objects: command types, view events and
// the input value a view hands to its objects.
#include <cstdint>

namespace dravel::fw::view {

enum class CommandType : std::uint8_t {
    None = 0,
    ChangeView = 1,
    ChangeFocus = 2,
    Input = 3,
    PushView = 4,
    PopView = 5,
    ChangeSelectedIndex = 6,
    Click = 7,
    MoveLeft = 8,
    MoveRight = 9,
    MoveUp = 10,
    MoveDown = 11,
    UserImplemented = 12,
    GetFocus = 13,
};

// What a command parameter names.
enum class ParameterKind : std::uint8_t {
    Unknown = 0,
    view = 1,
    component = 2,
    inputType = 3,
    offset = 4,
    button = 5,
    loop = 6,
};

// The property names under which a definition stores command texts; 10 to 29
// are the pad events.
enum class ViewEvent : std::uint8_t {
    None = 0,
    onButtonClicked = 1,
    onCollisionClicked = 2,
    onListItemClicked = 3,
    onWidgetOpen = 4,
    onWidgetOpened = 5,
    onWidgetClosed = 6,
    onViewEntered = 7,
    onButtonSetChanged = 8,
    onButtonLongPressed = 9,
    onLeft = 10,
    onRight = 11,
    onUp = 12,
    onDown = 13,
    onDecide = 14,
    onCancel = 15,
    onL1 = 16,
    onR1 = 17,
    onX = 18,
    onY = 19,
    onL2 = 20,
    onR2 = 21,
    onL3 = 22,
    onR3 = 23,
    onSelect = 24,
    onStart = 25,
    onRightUp = 26,
    onRightLeft = 27,
    onRightDown = 28,
    onRightRight = 29,
};

// The GUI's input-action bits used by the masks below.
inline constexpr std::uint32_t kInputUp = 0x1;
inline constexpr std::uint32_t kInputRight = 0x2;
inline constexpr std::uint32_t kInputDown = 0x4;
inline constexpr std::uint32_t kInputLeft = 0x8;

// One frame's input as a view sees it.
struct FvInputValue {
    std::uint32_t mask1 = 0; // held
    std::uint32_t mask2 = 0; // newly pressed this frame
    std::uint32_t mask3 = 0; // released this frame
    std::uint32_t mask4 = 0; // pressed or repeating this frame
    std::uint32_t mask5 = 0; // passed through
    float value1 = 0.0f;
    float value2 = 0.0f;
    float value3 = 0.0f;
    float value4 = 0.0f;
};

} // namespace dravel::fw::view
