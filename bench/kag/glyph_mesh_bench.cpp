// FreeTypeFont::createGlyphMesh per glyph on the null GL backend, with the
// glyph atlas hit (200 codes in one page, filled first) and missed (the same
// codes in both atlas renderings, 400 keys cycled through 256 cells, so each
// one evicts another), at
// pixel sizes 30 and 45, for DejaVu Sans Latin and Noto Sans CJK glyphs,
// against BM_FtLoadCharRender: FT_Load_Char with FT_LOAD_RENDER of the same
// codes, font and size, in the same run. The target is at most 1.5 x that:
// BM_CreateGlyphMesh reports it as x_ft, measured side by side after its
// timed loop. BM_FtLoadCharRenderAutohint adds FT_LOAD_FORCE_AUTOHINT, the
// load mode of the GUI font creator's story glyphs, which alone costs 1.4 x
// (Latin) to 2 x (CJK) the default mode; x_ft_autohint, the mesh over that
// load, shows the mesh's own share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "game/app/krkrz/text/FreeTypeFont.h"
#include "game/app/krkrz/text/FreeTypeFontMesh.h"
#include "game/app/krkrz/text/GlyphAtlas.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiFontCreator.h"

namespace {

namespace krkrz = mirel::app::krkrz;

struct BenchFont {
    const char* name; // the label the creator knows it by
    const char* path;
};

constexpr BenchFont kFonts[] = {
    {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"NotoSansCJK.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
};

// Fewer codes than a page has cells (256). The misses take each code in
// both renderings of the atlas key (style 0 and 1): 400 keys in turn, so
// every one has been evicted before it comes back.
constexpr std::size_t kCodeCount = 200;

std::vector<std::uint16_t> codesOf(std::int64_t font, std::size_t count)
{
    // Latin-1 and Latin Extended-A, or the first unified ideographs.
    const std::uint16_t first = font == 0 ? 0x21 : 0x4E00;
    std::vector<std::uint16_t> codes;
    for (std::size_t i = 0; codes.size() < count; ++i) {
        const auto code = static_cast<std::uint16_t>(first + i);
        if (code < 0x7F || code > 0xA0) {
            codes.push_back(code);
        }
    }
    return codes;
}

std::shared_ptr<tvn::gui::GuiFontCreator> creator()
{
    static const std::shared_ptr<tvn::gui::GuiFontCreator> fonts = [] {
        auto made = std::make_shared<tvn::gui::GuiFontCreator>(1);
        made->initialize();
        for (const BenchFont& font : kFonts) {
            made->loadFont(orlet::OlQID(font.name), font.path);
        }
        return made;
    }();
    // The last font of a file unloads it: one of each stays for the run.
    static const std::vector<std::unique_ptr<krkrz::FreeTypeFont>> keepers = [] {
        std::vector<std::unique_ptr<krkrz::FreeTypeFont>> held;
        for (const BenchFont& font : kFonts) {
            held.push_back(std::make_unique<krkrz::FreeTypeFont>(fonts, font.name, 1280, 720, 30));
        }
        return held;
    }();
    return fonts;
}

void quietNullGl()
{
    krkrz::GlBackend::install(nullptr);
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    gl.setRecordPixels(false);
    gl.setRecordCalls(false);
    krkrz::Renderer::setDrawTrace(false);
}

// One FreeType face of a bench font at a pixel size, outside the creator.
class PlainFace {
public:
    PlainFace(std::int64_t fontIndex, std::int32_t size)
    {
        if (FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, kFonts[fontIndex].path, 0, &face_) == 0) {
            FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size));
        }
    }
    ~PlainFace()
    {
        if (face_ != nullptr) {
            FT_Done_Face(face_);
        }
        FT_Done_FreeType(library_);
    }
    PlainFace(const PlainFace&) = delete;
    PlainFace& operator=(const PlainFace&) = delete;

    bool opened() const { return face_ != nullptr; }
    void render(std::uint16_t code, FT_Int32 flags)
    {
        benchmark::DoNotOptimize(FT_Load_Char(face_, code, FT_LOAD_RENDER | flags));
        benchmark::DoNotOptimize(face_->glyph->bitmap.buffer);
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// The codes in turn; for misses each round takes the other atlas rendering.
class GlyphCycle {
public:
    GlyphCycle(const std::vector<std::uint16_t>& codes, bool hits) : codes_(codes), hits_(hits), style_(hits ? 0 : 1) {}

    std::uint16_t code() const { return codes_[next_]; }
    std::uint8_t style() const { return style_; }
    void advance()
    {
        if (++next_ == codes_.size()) {
            next_ = 0;
            style_ = hits_ ? 0 : static_cast<std::uint8_t>(1 - style_);
        }
    }

private:
    const std::vector<std::uint16_t>& codes_;
    bool hits_;
    std::uint8_t style_;
    std::size_t next_ = 0;
};

using BenchClock = std::chrono::steady_clock;

double secondsSince(BenchClock::time_point start)
{
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// Arguments: font index, pixel size, 1 for atlas hits.
void BM_CreateGlyphMesh(benchmark::State& state)
{
    quietNullGl();
    const std::int64_t fontIndex = state.range(0);
    const auto size = static_cast<std::int32_t>(state.range(1));
    const bool hits = state.range(2) != 0;
    const krkrz::FreeTypeFont font(creator(), kFonts[fontIndex].name, 1280, 720, size);
    const std::vector<std::uint16_t> codes = codesOf(fontIndex, kCodeCount);
    // A face for each load mode, so that neither undoes the other's sizing.
    PlainFace plain(fontIndex, size);
    PlainFace autohinted(fontIndex, size);
    if (!plain.opened() || !autohinted.opened()) {
        state.SkipWithError("the font cannot be opened");
        return;
    }
    krkrz::GlyphAtlas::clear();
    for (const std::uint16_t code : codes) {
        font.createGlyphMesh(code, 0, 1, 0, 0); // the page is made outside the timing
    }
    GlyphCycle cycle(codes, hits);
    for (auto _ : state) {
        auto mesh = font.createGlyphMesh(cycle.code(), cycle.style(), 1, 0, 0);
        benchmark::DoNotOptimize(mesh->vertices().data());
        cycle.advance();
    }
    state.SetItemsProcessed(state.iterations());

    // The mesh and both FreeType loads side by side, in turns of one full
    // cycle of the atlas keys each, for the ratios: the fastest turn of each,
    // as other work on the machine only ever adds time. The first turn only
    // warms the new faces up (the auto-hinter sizes a face's script on its
    // first glyph).
    constexpr int kTurns = 11;
    const std::size_t turn = hits ? codes.size() : 2 * codes.size();
    double meshSeconds = 1e9;
    double ftSeconds = 1e9;
    double autohintSeconds = 1e9;
    for (int i = 0; i < kTurns; ++i) {
        const auto meshStart = BenchClock::now();
        for (std::size_t n = 0; n < turn; ++n) {
            auto mesh = font.createGlyphMesh(cycle.code(), cycle.style(), 1, 0, 0);
            benchmark::DoNotOptimize(mesh->vertices().data());
            cycle.advance();
        }
        const double mesh = secondsSince(meshStart);
        const auto ftStart = BenchClock::now();
        for (std::size_t n = 0; n < turn; ++n) {
            plain.render(codes[n % codes.size()], 0);
        }
        const double ft = secondsSince(ftStart);
        const auto autohintStart = BenchClock::now();
        for (std::size_t n = 0; n < turn; ++n) {
            autohinted.render(codes[n % codes.size()], FT_LOAD_FORCE_AUTOHINT);
        }
        const double autohint = secondsSince(autohintStart);
        if (i > 0) {
            meshSeconds = std::min(meshSeconds, mesh);
            ftSeconds = std::min(ftSeconds, ft);
            autohintSeconds = std::min(autohintSeconds, autohint);
        }
    }
    krkrz::GlyphAtlas::clear();
    state.counters["x_ft"] = meshSeconds / ftSeconds;
    state.counters["x_ft_autohint"] = meshSeconds / autohintSeconds;
}
BENCHMARK(BM_CreateGlyphMesh)
    ->ArgNames({"font", "size", "hit"})
    ->ArgsProduct({{0, 1}, {30, 45}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Arguments: font index, pixel size; `flags` beside FT_LOAD_RENDER.
void loadCharRender(benchmark::State& state, FT_Int32 flags)
{
    const std::int64_t fontIndex = state.range(0);
    PlainFace face(fontIndex, static_cast<std::int32_t>(state.range(1)));
    if (!face.opened()) {
        state.SkipWithError("the font cannot be opened");
        return;
    }
    const std::vector<std::uint16_t> codes = codesOf(fontIndex, kCodeCount);
    std::size_t next = 0;
    for (auto _ : state) {
        face.render(codes[next], flags);
        next = next + 1 == codes.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_FtLoadCharRender(benchmark::State& state)
{
    loadCharRender(state, 0);
}
BENCHMARK(BM_FtLoadCharRender)
    ->ArgNames({"font", "size"})
    ->ArgsProduct({{0, 1}, {30, 45}})
    ->Unit(benchmark::kMicrosecond);

// The same with the auto-hinter, which the GUI font creator loads every
// story glyph with: the rasterisation the mesh cannot do without.
void BM_FtLoadCharRenderAutohint(benchmark::State& state)
{
    loadCharRender(state, FT_LOAD_FORCE_AUTOHINT);
}
BENCHMARK(BM_FtLoadCharRenderAutohint)
    ->ArgNames({"font", "size"})
    ->ArgsProduct({{0, 1}, {30, 45}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
