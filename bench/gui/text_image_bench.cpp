// Text image requests against bare FreeType doing the same glyph work, each
// pair timed in turn inside every iteration so both share the machine's state:
//
// - TextImageMeasure: a synchronous measure-only request for a line of 200
//   Japanese characters (Noto Sans CJK JP, 28 px) against FT_Load_Char with
//   the creator's load flags over the same characters, reading their
//   metrics. Target: "time_ratio" (request / bare) at most 1.5.
// - TextImagePreRenderedLookup: the metrics of the same characters from a
//   pre-rendered set that covers them (written here from FreeType's metrics,
//   searched and read as measuring does on a hit) against FreeType's load of
//   each glyph. Target: "speedup" (load / look-up) at least 50.
// - TextImageDisplay: a synchronous display request for a 40-character Latin
//   label (DejaVu Sans, 28 px) with outline 2 and drop shadow 2, measured and
//   drawn up to the sprite's finish on this thread (no GUI system, so no
//   textures), against rendering each glyph and stroking it with two
//   strokers. Target: "time_ratio" at most 1.5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <utf8.h>

#include "FontBenchSupport.h"
#include "orlet/OlQID.h"
#include "../../tvngui/src/text/FontRequest.h"
#include "../../tvngui/src/text/GuiFontConfig.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../../tvngui/src/text/GuiFontSprite.h"
#include "../../tvngui/src/text/GuiGlyphKey.h"

namespace text_image_bench {

using font_bench::fonts;
using font_bench::Fonts;
using font_bench::japaneseLine;
constexpr std::int32_t kPixelSize = 28;
constexpr std::int32_t kEffectRadius = 2;
// Without native hinting a context loads glyphs with the auto-hinter.
constexpr std::int32_t kLoadFlags = FT_LOAD_FORCE_AUTOHINT;

using Clock = std::chrono::steady_clock;

// 40 characters: letters, digits, spaces and punctuation of a UI label.
std::vector<std::uint32_t> latinLabelCharacters()
{
    const std::string text = "Settings: Volume 80%, Text Speed (Fast)!";
    return std::vector<std::uint32_t>(text.begin(), text.end());
}

std::string toUtf8(const std::vector<std::uint32_t>& characters)
{
    std::string text;
    for (const std::uint32_t c : characters) {
        utf8::append(c, std::back_inserter(text));
    }
    return text;
}

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A pre-rendered glyph file for `size` px regular covering `characters`
// (ascending) with FreeType's metrics of `face`; the glyphs carry no data, as
// measuring reads only the entries.
std::vector<std::uint8_t> preRenderedFile(FT_Face face, std::int32_t size, const std::vector<std::uint32_t>& characters)
{
    std::vector<std::uint8_t> bytes(tvn::gui::kGlyphKeyFileEnd + characters.size() * tvn::gui::kPreRenderedEntrySize,
                                    0);
    put32(bytes, 8, static_cast<std::uint32_t>(characters.size()));
    bytes[12] = static_cast<std::uint8_t>(size);
    bytes[13] = static_cast<std::uint8_t>(size);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    std::size_t at = tvn::gui::kGlyphKeyFileEnd;
    for (const std::uint32_t c : characters) {
        FT_Load_Char(face, c, kLoadFlags);
        const FT_Glyph_Metrics& metrics = face->glyph->metrics;
        put32(bytes, at, c);
        put32(bytes, at + 8, static_cast<std::uint32_t>(metrics.height));
        put32(bytes, at + 16, static_cast<std::uint32_t>(metrics.horiBearingY));
        put32(bytes, at + 20, static_cast<std::uint32_t>(face->glyph->advance.x));
        at += tvn::gui::kPreRenderedEntrySize;
    }
    return bytes;
}

// What measuring reads of a glyph FreeType loads.
std::int64_t bareMetricsPass(FT_Face face, const std::vector<std::uint32_t>& characters)
{
    std::int64_t sum = 0;
    for (const std::uint32_t c : characters) {
        if (FT_Load_Char(face, c, kLoadFlags) == 0) {
            const FT_GlyphSlot slot = face->glyph;
            sum += slot->advance.x + slot->metrics.horiBearingY + slot->metrics.height;
        }
    }
    return sum;
}

// The request and its bare counterpart timed in turn inside each iteration;
// "time_ratio" is request time over bare time.
template <class Request, class Bare>
void timeAgainstBare(benchmark::State& state, Request&& requestPass, Bare&& barePass)
{
    Clock::duration requestTime{};
    Clock::duration bareTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(requestPass());
        const Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(barePass());
        const Clock::time_point end = Clock::now();
        requestTime += middle - start;
        bareTime += end - middle;
    }
    state.counters["request_ms"] = std::chrono::duration<double, std::milli>(requestTime).count() / state.iterations();
    state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bareTime).count() / state.iterations();
    state.counters["time_ratio"] = std::chrono::duration<double>(requestTime) / std::chrono::duration<double>(bareTime);
}

orlet::dw::OlRefPtr<tvn::gui::GuiFontSprite> request(const orlet::OlQID& font, const std::string& text,
                                                     std::int32_t effects, std::uint32_t flags)
{
    return fonts().creator().createFont(font, orlet::OlQID(), text, kPixelSize, effects, effects, 0, 0, 0, false, false,
                                        false, false, flags | tvn::gui::textflag::kSynchronous, 0, 0);
}

void TextImageMeasure(benchmark::State& state)
{
    Fonts& shared = fonts();
    if (!shared.ready()) {
        state.SkipWithError("the Debian fonts are missing");
        return;
    }
    const std::vector<std::uint32_t> characters = japaneseLine();
    const std::string text = toUtf8(characters);
    FT_Face bare = shared.bareFace(true);
    FT_Set_Pixel_Sizes(bare, 0, static_cast<FT_UInt>(kPixelSize));
    timeAgainstBare(
        state, [&] { return request(Fonts::cjkLabel(), text, 0, tvn::gui::textflag::kMeasureOnly)->getWidth(); },
        [&] { return bareMetricsPass(bare, characters); });
}
BENCHMARK(TextImageMeasure)->Unit(benchmark::kMillisecond);

void TextImagePreRenderedLookup(benchmark::State& state)
{
    Fonts& shared = fonts();
    if (!shared.ready()) {
        state.SkipWithError("the Debian fonts are missing");
        return;
    }
    const std::vector<std::uint32_t> characters = japaneseLine();
    FT_Face bare = shared.bareFace(true);
    const std::vector<std::uint8_t> set = preRenderedFile(bare, kPixelSize, characters);
    if (!tvn::gui::isValidPreRenderedFile(set)) {
        state.SkipWithError("the pre-rendered set is not valid");
        return;
    }
    FT_Set_Pixel_Sizes(bare, 0, static_cast<FT_UInt>(kPixelSize));
    Clock::duration lookupTime{};
    Clock::duration loadTime{};
    std::int64_t found = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::int64_t sum = 0;
        for (const std::uint32_t c : characters) {
            const tvn::gui::PreRenderedGlyph glyph = tvn::gui::findPreRenderedGlyph(set, c);
            const tvn::gui::PreRenderedMetrics metrics = tvn::gui::readPreRenderedMetrics(glyph);
            sum += metrics.advance + metrics.top + metrics.height;
            found += glyph.entry != nullptr ? 1 : 0;
        }
        benchmark::DoNotOptimize(sum);
        const Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(bareMetricsPass(bare, characters));
        const Clock::time_point end = Clock::now();
        lookupTime += middle - start;
        loadTime += end - middle;
    }
    if (found != static_cast<std::int64_t>(characters.size()) * state.iterations()) {
        state.SkipWithError("the pre-rendered set does not cover the line");
        return;
    }
    state.counters["speedup"] = std::chrono::duration<double>(loadTime) / std::chrono::duration<double>(lookupTime);
}
BENCHMARK(TextImagePreRenderedLookup)->Unit(benchmark::kMicrosecond);

// One stroker per effect, kept across glyphs as a renderer of its own would.
class BareEffects {
public:
    explicit BareEffects(FT_Library library)
    {
        for (FT_Stroker& stroker : strokers_) {
            FT_Stroker_New(library, &stroker);
            FT_Stroker_Set(stroker, kEffectRadius * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        }
    }
    ~BareEffects()
    {
        for (FT_Stroker stroker : strokers_) {
            FT_Stroker_Done(stroker);
        }
    }
    BareEffects(const BareEffects&) = delete;
    BareEffects& operator=(const BareEffects&) = delete;

    // Each glyph stroked twice and rendered, as the request draws it.
    std::int64_t pass(FT_Face face, const std::vector<std::uint32_t>& characters)
    {
        std::int64_t pixels = 0;
        for (const std::uint32_t c : characters) {
            if (FT_Load_Char(face, c, kLoadFlags) != 0) {
                continue;
            }
            for (FT_Stroker stroker : strokers_) {
                FT_Glyph glyph = nullptr;
                if (FT_Get_Glyph(face->glyph, &glyph) == 0 &&
                    FT_Glyph_StrokeBorder(&glyph, stroker, false, true) == 0 &&
                    FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
                    pixels += reinterpret_cast<FT_BitmapGlyph>(glyph)->bitmap.rows;
                }
                FT_Done_Glyph(glyph);
            }
            if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
                pixels += face->glyph->bitmap.rows;
            }
        }
        return pixels;
    }

private:
    FT_Stroker strokers_[2] = {nullptr, nullptr};
};

void TextImageDisplay(benchmark::State& state)
{
    Fonts& shared = fonts();
    if (!shared.ready()) {
        state.SkipWithError("the Debian fonts are missing");
        return;
    }
    const std::vector<std::uint32_t> characters = latinLabelCharacters();
    const std::string text = toUtf8(characters);
    FT_Face bare = shared.bareFace(false);
    FT_Set_Pixel_Sizes(bare, 0, static_cast<FT_UInt>(kPixelSize));
    BareEffects effects(shared.library());
    timeAgainstBare(
        state, [&] { return request(Fonts::latinLabel(), text, kEffectRadius, 0)->getWidth(); },
        [&] { return effects.pass(bare, characters); });
}
BENCHMARK(TextImageDisplay)->Unit(benchmark::kMillisecond);

} // namespace text_image_bench
