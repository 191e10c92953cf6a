/*
 * Reads path texts into points and matching colour words. parseMovePath drives the work:
 * forEachPathGroup cuts out each group, parseMovePoint splits it and reads its numbers, and
 * pathColour packs the opacity. The functions share no state; results go into the caller's
 * variables and vectors.
 */
#include "game/app/krkrz/motion/MovePath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace mirel::app::krkrz {

std::vector<std::string> splitByComma(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Stops once start reaches the end, so empty text gives no parts and "1,,2," gives "1", "" and
    // "2".
    while (start < text.size()) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            break;
        }
        parts.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

void forEachPathGroup(std::string_view path, const std::function<void(std::string_view)>& visit)
{
    std::size_t position = 0;
    while (true) {
        const std::size_t open = path.find('(', position);
        if (open == std::string_view::npos) {
            return;
        }
        const std::size_t close = path.find(')', open + 1);
        if (close == std::string_view::npos) {
            return;
        }
        visit(path.substr(open + 1, close - open - 1));
        position = close + 1;
    }
}

float readPathFloat(const std::string& text)
{
    const float value = std::strtof(text.c_str(), nullptr);
    // strtof returns infinity for a number too large for a float, and it accepts words such as
    // "nan"; neither may reach a coordinate.
    return std::isfinite(value) ? value : 0.0f;
}

std::int32_t readPathInt(const std::string& text)
{
    // strtoll stops at its own limits on overflow, so the clamp holds for any run of digits:
    // "3000000000" gives 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

void parseMovePoint(std::string_view group, float& x, float& y, std::int32_t& opacity, float& fourth)
{
    const std::vector<std::string> values = splitByComma(group);
    // Only the number of parts is tested, so an empty part in the middle is read as 0: "5,,128"
    // sets y to 0 instead of keeping it.
    if (values.size() > 0) {
        x = readPathFloat(values[0]);
    }
    if (values.size() > 1) {
        y = readPathFloat(values[1]);
    }
    if (values.size() > 2) {
        opacity = readPathInt(values[2]);
    }
    if (values.size() > 3) {
        fourth = readPathFloat(values[3]);
    }
}

std::uint32_t pathColour(std::int32_t opacity, std::uint32_t color)
{
    // Clamped before the shift, so an opacity of 300 or -1 cannot wrap to another value. 128 over
    // white gives 0x80FFFFFF.
    return (static_cast<std::uint32_t>(std::clamp(opacity, 0, 255)) << 24) | (color & 0x00FFFFFFu);
}

void parseMovePath(std::vector<MovePoint>& points, std::vector<std::uint32_t>& colours, std::string_view path)
{
    forEachPathGroup(path, [&](std::string_view group) {
        // Made anew for each group, so missing values fall back to the defaults and not to the
        // group before.
        MovePoint point;
        std::int32_t opacity = 255;
        parseMovePoint(group, point.x, point.y, opacity, point.third);
        points.push_back(point);
        colours.push_back(pathColour(opacity, 0x00FFFFFFu));
    });
}

} // namespace mirel::app::krkrz
