/*
 * Rounds sizes up to powers of two, splits text at separators and tests whether a layer stands at
 * a named position, converting between an 800-wide virtual screen and the real content width.
 */
#include "game/app/krkrz/stage/KAGLayerHelpers.h"

#include <cmath>

#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/stage/KAGLayer.h"

namespace mirel::app::krkrz {
namespace {

constexpr float kPosCodeVirtualWidth = 800.0f;

float posCodeVirtualX(std::string_view word)
{
    if (word == "l") return 200.0f;
    if (word == "lc") return 300.0f;
    if (word == "c") return 400.0f;
    if (word == "rc") return 500.0f;
    if (word == "r") return 600.0f;
    // Negative marks an unknown word; isLayerAtPosCode tests for it before any arithmetic.
    return -1.0f;
}

} // namespace

std::int32_t nextPowerOfTwo(std::int32_t n)
{
    std::int32_t size = 2;
    // Stops at the largest int32 power of two rather than overflowing.
    while (size < n && size < (1 << 30)) {
        size *= 2;
    }
    return size;
}

void splitByAnyOf(std::string_view text, std::string_view separators, std::vector<std::string>& out)
{
    // Appends without clearing `out`: "a,,b" split at "," adds "a" and "b", and text made only of
    // separators adds nothing.
    std::size_t start = text.find_first_not_of(separators);
    while (start != std::string_view::npos) {
        const std::size_t end = text.find_first_of(separators, start);
        out.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = text.find_first_not_of(separators, end);
    }
}

bool isLayerAtPosCode(std::string_view word, const KAGLayer& layer)
{
    const float x = posCodeVirtualX(word);
    if (x < 0.0f) {
        return false;
    }
    const RendererScreen& screen = Renderer::screen();
    const auto content = static_cast<float>(screen.contentWidth);
    // `s` turns screen pixels into virtual units and `t` turns them back. With content 1600 wide,
    // a 400-pixel picture is 200 virtual units, so "c" gives (400 - 100) * 2 = 600 before the
    // offset.
    const float s = kPosCodeVirtualWidth / content;
    const float t = content / kPosCodeVirtualWidth;
    const auto w = static_cast<float>(layer.getImageWidth());
    // The screen x of a layer includes the content area's left offset.
    const float expected = std::trunc((x - w * s * 0.5f) * t) + static_cast<float>(screen.contentOffsetX);
    return std::fabs(expected - layer.screenX()) < 2.0f;
}

} // namespace mirel::app::krkrz
