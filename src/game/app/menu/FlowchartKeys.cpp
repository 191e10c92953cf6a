/*
 * Converts between the flowchart's text names and scene numbers, and packs a scene into one
 * read-bit number. Readings go through decimalPrefix at fixed offsets, which reports no failure:
 * missing digits read as 0. The functions therefore test for an empty key, a marker text or the
 * chart's limits where a false 0 would name a real scene.
 */
#include "game/app/menu/FlowchartKeys.h"

#include <cstdio>
#include <limits>

#include "game/app/menu/FlowchartTables.h"

namespace mirel::app::menu::flowkeys {
namespace {

// In "03day_2route_11" the day starts at 0, the route at 6 and the index at 13. In the link half
// "03_2_11" they start at 0, 3 and 5, and two such halves with a dash make 15 characters.
constexpr std::size_t kKeyDay = 0;
constexpr std::size_t kKeyRoute = 6;
constexpr std::size_t kKeyIndex = 13;
constexpr std::size_t kHalfDay = 0;
constexpr std::size_t kHalfRoute = 3;
constexpr std::size_t kHalfIndex = 5;
constexpr std::size_t kLineNameLength = 15;

bool isLinkCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

bool SceneNumbers::inChart() const
{
    return day >= 0 && day < flowtables::FLOW_DAY_MAX && route >= 0 && route < flowtables::FLOW_ROUTE_MAX &&
           index >= 0 && index < flowtables::FLOW_INDEX_MAX;
}

// An offset past the end skips all the loops and gives 0.
std::int32_t decimalPrefix(std::string_view text, std::size_t offset)
{
    std::size_t at = offset;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Held at the 32-bit bounds so a long run of digits reads as the bound.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Clamping after each digit keeps the next multiplication by ten well inside 64 bits. The
        // limit is one above the largest positive value, so that its negation is exactly the
        // smallest 32-bit number.
        if (value > kLimit) {
            value = kLimit;
        }
    }
    if (negative) {
        return static_cast<std::int32_t>(-value);
    }
    return value >= kLimit ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(value);
}

SceneNumbers parseSceneKey(std::string_view key)
{
    // Without this test an empty key would read as 0, 0, 0, the scene "00day_0route_00".
    if (key.empty()) {
        return {};
    }
    return {decimalPrefix(key, kKeyDay), decimalPrefix(key, kKeyRoute), decimalPrefix(key, kKeyIndex)};
}

bool makeSceneKey(const SceneNumbers& scene, orlet::OlQID& key)
{
    if (scene.anyNegative()) {
        key = orlet::OlQID();
        return false;
    }
    // Three ten-digit numbers with the fixed text take 40 characters and the terminator, so the
    // buffer holds every non-negative input. Numbers outside the chart still make a key.
    char text[48];
    std::snprintf(text, sizeof text, "%02dday_%droute_%02d", static_cast<int>(scene.day), static_cast<int>(scene.route),
                  static_cast<int>(scene.index));
    key = orlet::OlQID(text);
    return true;
}

SceneNumbers parseLinkHalf(std::string_view half)
{
    return {decimalPrefix(half, kHalfDay), decimalPrefix(half, kHalfRoute), decimalPrefix(half, kHalfIndex)};
}

// "03_2_11-03_2_12" gives "03day_2route_11" and "03day_2route_12". Only the first dash splits the
// name.
void splitLinkName(std::string_view name, orlet::OlQID& fromKey, orlet::OlQID& toKey)
{
    fromKey = toKey = orlet::OlQID();
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) {
        return;
    }
    makeSceneKey(parseLinkHalf(name.substr(0, dash)), fromKey);
    makeSceneKey(parseLinkHalf(name.substr(dash + 1)), toKey);
}

std::int32_t branchNumber(std::string_view name)
{
    return name.substr(0, 2) == "br" ? decimalPrefix(name, 2) : -1;
}

std::int32_t readBitOf(const SceneNumbers& scene)
{
    if (!scene.inChart()) {
        return -1;
    }
    // The limits leave the day within 5 bits and the index within 6, so the fields cannot overlap.
    // Day 3, route 2, index 11 gives (64 | 3) << 6 | 11 = 4299.
    return ((scene.route << 5) | scene.day) << 6 | scene.index;
}

std::int32_t sceneNumberOfName(std::string_view name)
{
    // A name without these marks could otherwise read as zeros and claim the number of scene 0, 0,
    // 0.
    if (name.empty() || name.find("day_") == std::string_view::npos || name.find("route_") == std::string_view::npos) {
        return -1;
    }
    return readBitOf({decimalPrefix(name, kKeyDay), decimalPrefix(name, kKeyRoute), decimalPrefix(name, kKeyIndex)});
}

bool isLineNodeName(std::string_view name)
{
    if (name.substr(0, 2) == "br") {
        return true;
    }
    if (name.size() != kLineNameLength) {
        return false;
    }
    // A scene key such as "03day_2route_11" is also 15 characters long; its letters rule it out
    // here.
    for (const char c : name) {
        if (!isLinkCharacter(c)) {
            return false;
        }
    }
    return true;
}

} // namespace mirel::app::menu::flowkeys
