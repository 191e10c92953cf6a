#pragma once
// The `Kag` module's text window as the text layer sees it: the text
// configuration, the window picture and its image layer, showing the window
// and the read mark of the current line. The module keeps the window
// (Kag_textWindow.cpp, KagPlay.cpp, Kag_position.cpp); this header is the
// part of its face that the text room needs.
#include <cstdint>
#include <memory>

namespace mirel::app::krkrz {

class KAGLayer;
class KAGTextConfig;

namespace Kag {

// The text configuration that `initialize` read; null before and after
// `terminate`.
std::shared_ptr<const KAGTextConfig> textConfig();

// The window picture of entry `index` of the KAGConfig list of the language
// ("textBg_us", "textBg_ck", else "textBg"; empty when missing).
void setTextWindowBackground(std::int32_t index);
std::int32_t textWindowBackground();

// The text window's image layer; null while there is none.
std::shared_ptr<KAGLayer> windowImageLayer();

// 1 once the window is fully shown (at once when `immediate`), 0 while it
// fades in.
std::int32_t showTextWindow(bool immediate);

// Whether the read map holds the current file, page and line.
bool isCurrentLineRead();

} // namespace Kag
} // namespace mirel::app::krkrz
