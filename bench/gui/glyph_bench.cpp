// Glyph rendering through the font creator's path against bare FreeType over
// the same face, size, load flags and characters. The creator's path borrows
// its faces through a FontContext every 32 glyphs (as a text request does),
// loads each glyph as a FontGlyph and renders it with normalisation into an
// empty callback; the bare path is FT_Load_Char + FT_Render_Glyph. The
// creator's path should keep at least 0.8 of the bare rate: "ratio" below.
//
// Both are timed in turn inside each iteration, so they share the machine's
// state; the counters report glyphs per second of each and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "FontBenchSupport.h"
#include "orlet/OlQID.h"
#include "tvn/gui/FontContext.h"
#include "tvn/gui/FontGlyph.h"
#include "tvn/gui/FontStyle.h"
#include "tvn/gui/GuiFontBitmap.h"
#include "tvn/gui/GuiFontCreator.h"

namespace glyph_bench {

using font_bench::fonts;
using font_bench::Fonts;
using font_bench::japaneseLine;
constexpr int kGlyphsPerContext = 32;

// The 95 printable ASCII characters.
std::vector<std::uint32_t> latinCharacters()
{
    std::vector<std::uint32_t> characters;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        characters.push_back(c);
    }
    return characters;
}

std::int64_t creatorPass(tvn::gui::GuiFontCreator& creator, const tvn::gui::FontStyle& style,
                         const std::vector<std::uint32_t>& characters)
{
    const tvn::gui::FontGlyph::Callback ignore = [](tvn::gui::GuiFontBitmap*) { return true; };
    std::int64_t rendered = 0;
    for (std::size_t start = 0; start < characters.size(); start += kGlyphsPerContext) {
        tvn::gui::FontContext context(creator, style);
        const std::size_t end = std::min(characters.size(), start + kGlyphsPerContext);
        for (std::size_t i = start; i < end; ++i) {
            tvn::gui::FontGlyph glyph(context, characters[i], false);
            rendered += glyph.render(ignore) ? 1 : 0;
        }
    }
    return rendered;
}

std::int64_t barePass(FT_Face face, std::int32_t loadFlags, const std::vector<std::uint32_t>& characters)
{
    std::int64_t rendered = 0;
    for (const std::uint32_t character : characters) {
        if (FT_Load_Char(face, character, loadFlags) == 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
            ++rendered;
        }
    }
    return rendered;
}

void GlyphRender(benchmark::State& state)
{
    const bool cjk = state.range(0) != 0;
    const auto size = static_cast<std::int32_t>(state.range(1));
    Fonts& shared = fonts();
    if (!shared.ready()) {
        state.SkipWithError("the Debian fonts are missing");
        return;
    }
    const std::vector<std::uint32_t> characters = cjk ? japaneseLine() : latinCharacters();
    tvn::gui::FontStyle style;
    style.assign(cjk ? Fonts::cjkLabel() : Fonts::latinLabel(), orlet::OlQID(), size, false, 0, 0, 0, 0, 0, 0);
    FT_Face bare = shared.bareFace(cjk);
    FT_Set_Pixel_Sizes(bare, 0, static_cast<FT_UInt>(size));
    const std::int32_t loadFlags = FT_LOAD_FORCE_AUTOHINT; // what a context without native hinting uses

    using Clock = std::chrono::steady_clock;
    Clock::duration creatorTime{};
    Clock::duration bareTime{};
    std::int64_t creatorGlyphs = 0;
    std::int64_t bareGlyphs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        creatorGlyphs += creatorPass(shared.creator(), style, characters);
        const Clock::time_point middle = Clock::now();
        bareGlyphs += barePass(bare, loadFlags, characters);
        const Clock::time_point end = Clock::now();
        creatorTime += middle - start;
        bareTime += end - middle;
    }
    const double creatorRate = double(creatorGlyphs) / std::chrono::duration<double>(creatorTime).count();
    const double bareRate = double(bareGlyphs) / std::chrono::duration<double>(bareTime).count();
    state.counters["creator_glyphs_per_s"] = creatorRate;
    state.counters["bare_glyphs_per_s"] = bareRate;
    state.counters["ratio"] = creatorRate / bareRate;
    state.SetLabel(cjk ? "cjk" : "latin");
}
BENCHMARK(GlyphRender)
    ->ArgNames({"cjk", "px"})
    ->Args({0, 24})
    ->Args({0, 48})
    ->Args({1, 24})
    ->Args({1, 48})
    ->Unit(benchmark::kMillisecond);

} // namespace glyph_bench
