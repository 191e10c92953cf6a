#pragma once
// The sixteen UI sound effects by index: the menus, the story and the extra
// screens play them, and the game frame loads them at start-up.
#include <array>
#include <cstdint>

namespace mirel::app::menu {

inline constexpr std::array<const char*, 16> kUiSounds = {
    "se01_decide.fcd",         "se02_cancel.fcd",       "se03_switch_on.fcd", "se04_switch_off.fcd",
    "se05_window_open.fcd",    "se06_brummel.fcd",      "se07_tab.fcd",       "se08_reset.fcd",
    "se09_error.fcd",          "se10_purchase.fcd",     "se11_scroll.fcd",    "se12_slider.fcd",
    "se13_slider_release.fcd", "se14_decide_title.fcd", "se15_btnon.fcd",     "se16_btnon_title.fcd",
};

// The indices the gallery and memory menus play, by their use.
namespace uisound {
inline constexpr std::int32_t kDecide = 0;
inline constexpr std::int32_t kCancel = 1;
inline constexpr std::int32_t kBrummel = 5;
inline constexpr std::int32_t kError = 8;
inline constexpr std::int32_t kScroll = 10;
inline constexpr std::int32_t kTitleDecide = 13;
inline constexpr std::int32_t kFocus = 14;
} // namespace uisound

} // namespace mirel::app::menu
