#pragma once
// The flowchart's names taken apart: scene keys "%02dday_%droute_%02d", link
// names "DD_R_II-DD_R_II", branch nodes "brN" and the read-bit number of a
// scene. Every name comes from a layout or a save, so every reading is
// bounded: a number outside the chart places nothing.
#include <cstdint>
#include <string_view>

#include "orlet/OlQID.h"

namespace mirel::app::menu::flowkeys {

struct SceneNumbers {
    std::int32_t day = -1;
    std::int32_t route = -1;
    std::int32_t index = -1;

    bool anyNegative() const { return day < 0 || route < 0 || index < 0; }
    // Day 0-16, route 0-4 and index 0-42: a record of the chart.
    bool inChart() const;
};

// Leading blanks, a sign and the digits at `offset` (0 without digits, or
// past the end), held to the 32-bit range.
std::int32_t decimalPrefix(std::string_view text, std::size_t offset);

// Day, route and index read at offsets 0, 6 and 13; an empty key gives -1s.
SceneNumbers parseSceneKey(std::string_view key);
// The key "%02dday_%droute_%02d"; false and the empty key when a number is
// negative.
bool makeSceneKey(const SceneNumbers& scene, orlet::OlQID& key);

// One half of a link name: day, route and index at offsets 0, 3 and 5.
SceneNumbers parseLinkHalf(std::string_view half);
// The scene keys the part before the first '-' and the rest name; both stay
// empty for a name without '-'.
void splitLinkName(std::string_view name, orlet::OlQID& fromKey, orlet::OlQID& toKey);

// The number after "br" (-1 for a name that does not start with it).
std::int32_t branchNumber(std::string_view name);

// ((route << 5) | day) << 6 | index for numbers inside the chart; -1 for any
// other, so no scene's bit stands for another.
std::int32_t readBitOf(const SceneNumbers& scene);
// A scene button's number from its name: it must hold "day_" and "route_";
// the numbers are read like atoi at 0, 6 and 13. -1 unless 0 to 0x3FFF.
std::int32_t sceneNumberOfName(std::string_view name);

// A node kept thin under zoom: "br…", or exactly 15 of '0'-'9', '_', '-'.
bool isLineNodeName(std::string_view name);

// The menu's button that opened the chart, where the view's focus goes back
// when the chart closes: the component named "btn_flowchart".
inline bool isFlowchartButton(std::string_view componentName)
{
    return componentName == "btn_flowchart";
}

} // namespace mirel::app::menu::flowkeys
