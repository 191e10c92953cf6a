// Window keys to the engine keyboard codes 1-95 of the input object's key
// actions. 99 window keys have a code; all others have none.
#include <GLFW/glfw3.h>

#include <array>
#include <cstdint>

#include "dravel/fw/frame/MainFrame.h"

namespace dravel::fw::frame {
namespace {

// Window keys at or above this have no code.
constexpr int kKeyLimit = 350;

constexpr std::array<uint8_t, kKeyLimit> makeKeyTable()
{
    std::array<uint8_t, kKeyLimit> table{};
    const auto set = [&table](int key, int code) { table[static_cast<std::size_t>(key)] = static_cast<uint8_t>(code); };
    const auto range = [&set](int firstKey, int lastKey, int firstCode) {
        for (int key = firstKey; key <= lastKey; ++key) {
            set(key, firstCode + (key - firstKey));
        }
    };
    set(GLFW_KEY_BACKSPACE, 1);
    set(GLFW_KEY_TAB, 2);
    set(GLFW_KEY_ENTER, 3);
    set(GLFW_KEY_KP_ENTER, 3);
    set(GLFW_KEY_LEFT_SHIFT, 4);
    set(GLFW_KEY_RIGHT_SHIFT, 4);
    set(GLFW_KEY_LEFT_CONTROL, 5);
    set(GLFW_KEY_RIGHT_CONTROL, 5);
    set(GLFW_KEY_LEFT_ALT, 6);
    set(GLFW_KEY_RIGHT_ALT, 6);
    set(GLFW_KEY_PAUSE, 7);
    set(GLFW_KEY_CAPS_LOCK, 8);
    set(GLFW_KEY_ESCAPE, 9);
    set(GLFW_KEY_SPACE, 10);
    set(GLFW_KEY_PAGE_UP, 11);
    set(GLFW_KEY_PAGE_DOWN, 12);
    set(GLFW_KEY_END, 13);
    set(GLFW_KEY_HOME, 14);
    set(GLFW_KEY_LEFT, 15);
    set(GLFW_KEY_UP, 16);
    set(GLFW_KEY_RIGHT, 17);
    set(GLFW_KEY_DOWN, 18);
    set(GLFW_KEY_INSERT, 20);
    set(GLFW_KEY_DELETE, 21);
    range(GLFW_KEY_0, GLFW_KEY_9, 22);
    range(GLFW_KEY_A, GLFW_KEY_Z, 32);
    range(GLFW_KEY_KP_0, GLFW_KEY_KP_9, 58);
    set(GLFW_KEY_KP_MULTIPLY, 68);
    set(GLFW_KEY_KP_ADD, 69);
    set(GLFW_KEY_KP_SUBTRACT, 70);
    set(GLFW_KEY_KP_DECIMAL, 71);
    set(GLFW_KEY_PERIOD, 71);
    set(GLFW_KEY_KP_DIVIDE, 72);
    set(GLFW_KEY_SLASH, 72);
    range(GLFW_KEY_F1, GLFW_KEY_F12, 73);
    set(GLFW_KEY_SCROLL_LOCK, 86);
    set(GLFW_KEY_SEMICOLON, 87);
    set(GLFW_KEY_EQUAL, 88);
    set(GLFW_KEY_COMMA, 89);
    set(GLFW_KEY_MINUS, 90);
    set(GLFW_KEY_LEFT_BRACKET, 91);
    set(GLFW_KEY_BACKSLASH, 92);
    set(GLFW_KEY_RIGHT_BRACKET, 93);
    set(GLFW_KEY_GRAVE_ACCENT, 94);
    set(GLFW_KEY_APOSTROPHE, 95);
    return table;
}

constexpr std::array<uint8_t, kKeyLimit> kKeyTable = makeKeyTable();

} // namespace

uint8_t MainFrame::keyboardCode(int key)
{
    return key >= 0 && key < kKeyLimit ? kKeyTable[static_cast<std::size_t>(key)] : 0;
}

} // namespace dravel::fw::frame
