/*
 * Turns the key codes, actions and modifier bits that GLFW reports into the engine's numbers
 * without a lookup table. This works because the two sets of numbers are equal, which the
 * compile-time checks prove name by name; a mismatch stops the build. At run time the functions
 * therefore only filter: keys outside the accepted ranges become kKeyUnknown, actions pass
 * unchanged and modifier bits beyond the four shared ones are dropped. They hold no state and can
 * be called in any order.
 */
#include "fw/platform/glfw/KeyTranslation.h"

#include <GLFW/glfw3.h>

#include "dravel/fw/input/Keys.h"

namespace dravel::fw::platform {

// The engine's codes follow the same layout as GLFW's (printable keys as
// ASCII, the others from 256), so a known key keeps its number; these checks
// keep the two tables from drifting apart.
static_assert(input::kKeySpace == GLFW_KEY_SPACE);
static_assert(input::kKeyApostrophe == GLFW_KEY_APOSTROPHE);
static_assert(input::kKeyComma == GLFW_KEY_COMMA);
static_assert(input::kKeyMinus == GLFW_KEY_MINUS);
static_assert(input::kKeyPeriod == GLFW_KEY_PERIOD);
static_assert(input::kKeySlash == GLFW_KEY_SLASH);
// Digits are their ASCII characters, so kKey0 is 48 and kKey9 is 57.
static_assert(input::kKey0 == GLFW_KEY_0);
static_assert(input::kKey1 == GLFW_KEY_1);
static_assert(input::kKey2 == GLFW_KEY_2);
static_assert(input::kKey3 == GLFW_KEY_3);
static_assert(input::kKey4 == GLFW_KEY_4);
static_assert(input::kKey5 == GLFW_KEY_5);
static_assert(input::kKey6 == GLFW_KEY_6);
static_assert(input::kKey7 == GLFW_KEY_7);
static_assert(input::kKey8 == GLFW_KEY_8);
static_assert(input::kKey9 == GLFW_KEY_9);
static_assert(input::kKeySemicolon == GLFW_KEY_SEMICOLON);
static_assert(input::kKeyEqual == GLFW_KEY_EQUAL);
// Letters use the ASCII capitals, 65 to 90, whatever the shift state; shift arrives separately as
// a modifier bit.
static_assert(input::kKeyA == GLFW_KEY_A);
static_assert(input::kKeyB == GLFW_KEY_B);
static_assert(input::kKeyC == GLFW_KEY_C);
static_assert(input::kKeyD == GLFW_KEY_D);
static_assert(input::kKeyE == GLFW_KEY_E);
static_assert(input::kKeyF == GLFW_KEY_F);
static_assert(input::kKeyG == GLFW_KEY_G);
static_assert(input::kKeyH == GLFW_KEY_H);
static_assert(input::kKeyI == GLFW_KEY_I);
static_assert(input::kKeyJ == GLFW_KEY_J);
static_assert(input::kKeyK == GLFW_KEY_K);
static_assert(input::kKeyL == GLFW_KEY_L);
static_assert(input::kKeyM == GLFW_KEY_M);
static_assert(input::kKeyN == GLFW_KEY_N);
static_assert(input::kKeyO == GLFW_KEY_O);
static_assert(input::kKeyP == GLFW_KEY_P);
static_assert(input::kKeyQ == GLFW_KEY_Q);
static_assert(input::kKeyR == GLFW_KEY_R);
static_assert(input::kKeyS == GLFW_KEY_S);
static_assert(input::kKeyT == GLFW_KEY_T);
static_assert(input::kKeyU == GLFW_KEY_U);
static_assert(input::kKeyV == GLFW_KEY_V);
static_assert(input::kKeyW == GLFW_KEY_W);
static_assert(input::kKeyX == GLFW_KEY_X);
static_assert(input::kKeyY == GLFW_KEY_Y);
static_assert(input::kKeyZ == GLFW_KEY_Z);
static_assert(input::kKeyLeftBracket == GLFW_KEY_LEFT_BRACKET);
static_assert(input::kKeyBackslash == GLFW_KEY_BACKSLASH);
static_assert(input::kKeyRightBracket == GLFW_KEY_RIGHT_BRACKET);
static_assert(input::kKeyGraveAccent == GLFW_KEY_GRAVE_ACCENT);
// The two world keys, 161 and 162, lie between the printable range, which ends at 96, and the one
// that starts at 256, so translateKey has to name them singly.
static_assert(input::kKeyWorld1 == GLFW_KEY_WORLD_1);
static_assert(input::kKeyWorld2 == GLFW_KEY_WORLD_2);
// Escape, 256, opens the second range that translateKey accepts; it runs on to GLFW_KEY_LAST.
static_assert(input::kKeyEscape == GLFW_KEY_ESCAPE);
static_assert(input::kKeyEnter == GLFW_KEY_ENTER);
static_assert(input::kKeyTab == GLFW_KEY_TAB);
static_assert(input::kKeyBackspace == GLFW_KEY_BACKSPACE);
static_assert(input::kKeyInsert == GLFW_KEY_INSERT);
static_assert(input::kKeyDelete == GLFW_KEY_DELETE);
static_assert(input::kKeyRight == GLFW_KEY_RIGHT);
static_assert(input::kKeyLeft == GLFW_KEY_LEFT);
static_assert(input::kKeyDown == GLFW_KEY_DOWN);
static_assert(input::kKeyUp == GLFW_KEY_UP);
static_assert(input::kKeyPageUp == GLFW_KEY_PAGE_UP);
static_assert(input::kKeyPageDown == GLFW_KEY_PAGE_DOWN);
static_assert(input::kKeyHome == GLFW_KEY_HOME);
static_assert(input::kKeyEnd == GLFW_KEY_END);
static_assert(input::kKeyCapsLock == GLFW_KEY_CAPS_LOCK);
static_assert(input::kKeyScrollLock == GLFW_KEY_SCROLL_LOCK);
static_assert(input::kKeyNumLock == GLFW_KEY_NUM_LOCK);
static_assert(input::kKeyPrintScreen == GLFW_KEY_PRINT_SCREEN);
static_assert(input::kKeyPause == GLFW_KEY_PAUSE);
static_assert(input::kKeyF1 == GLFW_KEY_F1);
static_assert(input::kKeyF2 == GLFW_KEY_F2);
static_assert(input::kKeyF3 == GLFW_KEY_F3);
static_assert(input::kKeyF4 == GLFW_KEY_F4);
static_assert(input::kKeyF5 == GLFW_KEY_F5);
static_assert(input::kKeyF6 == GLFW_KEY_F6);
static_assert(input::kKeyF7 == GLFW_KEY_F7);
static_assert(input::kKeyF8 == GLFW_KEY_F8);
static_assert(input::kKeyF9 == GLFW_KEY_F9);
static_assert(input::kKeyF10 == GLFW_KEY_F10);
static_assert(input::kKeyF11 == GLFW_KEY_F11);
static_assert(input::kKeyF12 == GLFW_KEY_F12);
static_assert(input::kKeyF13 == GLFW_KEY_F13);
static_assert(input::kKeyF14 == GLFW_KEY_F14);
static_assert(input::kKeyF15 == GLFW_KEY_F15);
static_assert(input::kKeyF16 == GLFW_KEY_F16);
static_assert(input::kKeyF17 == GLFW_KEY_F17);
static_assert(input::kKeyF18 == GLFW_KEY_F18);
static_assert(input::kKeyF19 == GLFW_KEY_F19);
static_assert(input::kKeyF20 == GLFW_KEY_F20);
static_assert(input::kKeyF21 == GLFW_KEY_F21);
static_assert(input::kKeyF22 == GLFW_KEY_F22);
static_assert(input::kKeyF23 == GLFW_KEY_F23);
static_assert(input::kKeyF24 == GLFW_KEY_F24);
static_assert(input::kKeyF25 == GLFW_KEY_F25);
// Keypad digits have codes of their own from 320, so keypad 1 (321) stays distinct from the 1 of
// the main row (49).
static_assert(input::kKeyKp0 == GLFW_KEY_KP_0);
static_assert(input::kKeyKp1 == GLFW_KEY_KP_1);
static_assert(input::kKeyKp2 == GLFW_KEY_KP_2);
static_assert(input::kKeyKp3 == GLFW_KEY_KP_3);
static_assert(input::kKeyKp4 == GLFW_KEY_KP_4);
static_assert(input::kKeyKp5 == GLFW_KEY_KP_5);
static_assert(input::kKeyKp6 == GLFW_KEY_KP_6);
static_assert(input::kKeyKp7 == GLFW_KEY_KP_7);
static_assert(input::kKeyKp8 == GLFW_KEY_KP_8);
static_assert(input::kKeyKp9 == GLFW_KEY_KP_9);
static_assert(input::kKeyKpDecimal == GLFW_KEY_KP_DECIMAL);
static_assert(input::kKeyKpDivide == GLFW_KEY_KP_DIVIDE);
static_assert(input::kKeyKpMultiply == GLFW_KEY_KP_MULTIPLY);
static_assert(input::kKeyKpSubtract == GLFW_KEY_KP_SUBTRACT);
static_assert(input::kKeyKpAdd == GLFW_KEY_KP_ADD);
static_assert(input::kKeyKpEnter == GLFW_KEY_KP_ENTER);
static_assert(input::kKeyKpEqual == GLFW_KEY_KP_EQUAL);
// Left and right modifier keys have separate codes, while the modifier bits checked below do not
// tell the sides apart.
static_assert(input::kKeyLeftShift == GLFW_KEY_LEFT_SHIFT);
static_assert(input::kKeyLeftControl == GLFW_KEY_LEFT_CONTROL);
static_assert(input::kKeyLeftAlt == GLFW_KEY_LEFT_ALT);
static_assert(input::kKeyLeftSuper == GLFW_KEY_LEFT_SUPER);
static_assert(input::kKeyRightShift == GLFW_KEY_RIGHT_SHIFT);
static_assert(input::kKeyRightControl == GLFW_KEY_RIGHT_CONTROL);
static_assert(input::kKeyRightAlt == GLFW_KEY_RIGHT_ALT);
static_assert(input::kKeyRightSuper == GLFW_KEY_RIGHT_SUPER);
// Menu, 348, is also GLFW_KEY_LAST, the upper end of translateKey's second range.
static_assert(input::kKeyMenu == GLFW_KEY_MENU);
// translateAction returns its argument as it is and depends on this check alone.
static_assert(input::kKeyPress == GLFW_PRESS && input::kKeyRelease == GLFW_RELEASE && input::kKeyRepeat == GLFW_REPEAT);
// translateModifiers masks GLFW's value with the engine's bits, which keeps the right modifiers
// only while each pair is equal.
static_assert(input::kModShift == GLFW_MOD_SHIFT && input::kModControl == GLFW_MOD_CONTROL &&
              input::kModAlt == GLFW_MOD_ALT && input::kModSuper == GLFW_MOD_SUPER);

int translateKey(int glfwKey)
{
    // GLFW_KEY_UNKNOWN is -1 and fails every test; 65 and 256 pass, while 100 falls between the
    // ranges and becomes kKeyUnknown. The upper end follows GLFW_KEY_LAST, so a GLFW header with
    // higher codes widens the range without failing a check above; a new key needs its engine code
    // and its check added together.
    const bool known = (glfwKey >= GLFW_KEY_SPACE && glfwKey <= GLFW_KEY_GRAVE_ACCENT) || glfwKey == GLFW_KEY_WORLD_1 ||
                       glfwKey == GLFW_KEY_WORLD_2 || (glfwKey >= GLFW_KEY_ESCAPE && glfwKey <= GLFW_KEY_LAST);
    return known ? glfwKey : input::kKeyUnknown;
}

int translateAction(int glfwAction)
{
    return glfwAction;
}

int translateModifiers(int glfwMods)
{
    // GLFW can also report Caps Lock (0x10) and Num Lock (0x20) when lock-key modifiers are
    // switched on. The mask removes them, so Control with Caps Lock on, 0x12, becomes 0x02 and
    // still equals kModControl.
    return glfwMods & (input::kModShift | input::kModControl | input::kModAlt | input::kModSuper);
}

} // namespace dravel::fw::platform
