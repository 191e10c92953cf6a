#pragma once
// A select's fitted title: the title window widens by the current
// language's line width over the Japanese one, and a title that still
// wraps to four lines or more loses its earliest forced breaks.
#include <cstdint>
#include <functional>
#include <string>

namespace mirel::app::krkrz {
class KAGTextConfig;
}

namespace mirel::app::menu {

// 400 × (the line width ratio of the current language's message block −
// that of the Japanese block), both of the renderer's screen shape; 0 in
// Japanese and in every language but English and Chinese.
float selectTitleExtraWidth(const krkrz::KAGTextConfig& config);
// The same over the text configuration the story read; 0 without one.
float selectTitleExtraWidth();

// `wrap` lays a title out for the window (line feeds added), `countLines`
// counts the lines of a wrapped text. While the wrap has 4 or more lines,
// the earliest "[r]" or "[lr]" of the title goes and it is wrapped again;
// with none left the last wrap stays. Leading line feeds are dropped.
std::string fitSelectTitle(std::string title, const std::function<std::string(const std::string&)>& wrap,
                           const std::function<std::uint32_t(const std::string&)>& countLines);

} // namespace mirel::app::menu
