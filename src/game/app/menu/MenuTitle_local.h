#pragma once
// What the title menu's two units share: its node names, the number of
// patterns and the UI sounds it plays.
#include <array>
#include <cstdint>
#include <string>

namespace mirel::app::menu::titlemenu {

inline constexpr std::int32_t kPatternCount = 7;
inline constexpr const char* kLogoNormal = "title_normal";
inline constexpr const char* kLogoClear = "title_clear";
inline constexpr const char* kLogoComplete = "title_complete";
inline constexpr std::array<const char*, 3> kLogoNames = {kLogoNormal, kLogoClear, kLogoComplete};

// UI sounds: "se01_decide", "se02_cancel", "se14_decide_title",
// "se16_btnon_title".
inline constexpr std::int32_t kUiSoundDecide = 0;
inline constexpr std::int32_t kUiSoundCancel = 1;
inline constexpr std::int32_t kUiSoundTitleDecide = 13;
inline constexpr std::int32_t kUiSoundTitleFocus = 15;

// "menu_%d".
std::string patternNodeName(std::int32_t n);

} // namespace mirel::app::menu::titlemenu
