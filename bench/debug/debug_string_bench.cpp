// A frame of debug text (4,000 glyph quads: 20 game labels of 48 characters
// and 25 engine lines of 60 characters, each with its shadow) queued through
// the debug strings, against writing the same 112-byte quads straight into a
// plain array: every development-build frame pays the difference, which
// should stay within 1.5 times.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "dravel/fw/debug/DebugFont.h"
#include "dravel/fw/debug/DebugQuadBuffer.h"
#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "game/app/debug/DebugString.h"

namespace {

constexpr int kLabels = 20;
constexpr int kLabelLength = 48;
constexpr int kLines = 25;
constexpr int kLineLength = 60;
// Two boxes and the text a label, a shadow and a glyph a line's character.
constexpr int kQuads = kLabels * (2 + kLabelLength) + kLines * 2 * kLineLength;
static_assert(kQuads == 4000);

const std::string& labelText()
{
    static const std::string text = std::string(kLabelLength / 2, 'A') + std::string(kLabelLength / 2, '7');
    return text;
}

const std::string& lineText()
{
    static const std::string text = std::string(kLineLength / 2, 'F') + std::string(kLineLength / 2, ':');
    return text;
}

void DebugStringQueueFrame(benchmark::State& state)
{
    dravel::fw::setDispDebugString(true);
    dravel::fw::debug::DebugString::setEnabled(true);
    for (auto _ : state) {
        // A frame's draw empties both queues; building the tables does so
        // without a GL context.
        mirel::app::debug::DebugString::buildFontTable();
        dravel::fw::debug::DebugString::buildFontTable();
        dravel::fw::debug::DebugString::resetLineCounter();
        for (int i = 0; i < kLabels; ++i) {
            mirel::app::debug::DebugString::drawLabel(20, static_cast<std::int16_t>(20 + 40 * i), labelText().c_str(),
                                                      0, 0, 0);
        }
        for (int i = 0; i < kLines; ++i) {
            dravel::fw::debug::DebugString::printLine(lineText().c_str());
        }
        benchmark::DoNotOptimize(mirel::app::debug::DebugString::quads());
        benchmark::DoNotOptimize(dravel::fw::debug::DebugString::quads());
    }
    state.counters["quads"] =
        static_cast<double>(mirel::app::debug::DebugString::quadCount() + dravel::fw::debug::DebugString::quadCount());
    dravel::fw::debug::DebugString::setEnabled(false);
    dravel::fw::setDispDebugString(false);
}
BENCHMARK(DebugStringQueueFrame);

void write(dravel::fw::debug::DebugQuad& quad, const dravel::fw::debug::DebugGlyphCorners& corners, int x, int y,
           int size, std::uint32_t colour)
{
    const float xs[] = {static_cast<float>(x), static_cast<float>(x), static_cast<float>(x + size),
                        static_cast<float>(x + size)};
    const float ys[] = {static_cast<float>(y), static_cast<float>(y + size), static_cast<float>(y),
                        static_cast<float>(y + size)};
    const int corner[] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        orlet::dw::OlDwVertex& v = quad.vertices[i];
        v.x = xs[i];
        v.y = ys[i];
        v.z = 0.0f;
        v.u = corners[static_cast<std::size_t>(corner[i])].u;
        v.v = corners[static_cast<std::size_t>(corner[i])].v;
        v.r = static_cast<std::uint8_t>(colour);
        v.g = static_cast<std::uint8_t>(colour >> 8);
        v.b = static_cast<std::uint8_t>(colour >> 16);
        v.a = static_cast<std::uint8_t>(colour >> 24);
        v.slot = 0.0f;
    }
}

void PlainQuadArrayFrame(benchmark::State& state)
{
    static std::array<dravel::fw::debug::DebugQuad, kQuads> quads;
    dravel::fw::debug::DebugFontTable table;
    dravel::fw::debug::buildDebugFontTable(table);
    const std::string& text = labelText();
    for (auto _ : state) {
        for (int i = 0; i < kQuads; ++i) {
            const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(i) % text.size()]);
            write(quads[static_cast<std::size_t>(i)], table[byte], 16 * (i % 64), 18 * (i / 64), 16, 0xffd0d0d0);
        }
        benchmark::DoNotOptimize(quads.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainQuadArrayFrame);

} // namespace
