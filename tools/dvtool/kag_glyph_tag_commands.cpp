// dvtool kag glyphs --data DIR [--frames N] [--dt S] SCRIPT: plays SCRIPT as
// `dvtool kag run` does, with a message window that records what it is given
// instead of drawing it (glyphs of fixed size, no fonts), and prints one line
// per special glyph put, in order: "U+XXXX wN cHEX", the code point the tag
// put, its width in character cells and the text colour word it was put in
// (red | green << 8 | blue << 16, lower-case hexadecimal).
#include "kag_glyph_tag_commands.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/text/KAGSpecialGlyphs.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "kag_run_commands.h"

namespace dvtool {
namespace {

namespace krkrz = mirel::app::krkrz;
using mirel::app::text::TextGlyph;

// The layer draws these code points with glyphs of its own font; a record
// names the code point the tag asked for.
char16_t codePointOfDrawnGlyph(char16_t drawn)
{
    for (const char16_t code : {char16_t{0x2014}, char16_t{0x25A0}, char16_t{0x266A}}) {
        if (krkrz::SpecialGlyphs::glyphFor(code) == drawn) {
            return code;
        }
    }
    return drawn;
}

// A message window whose glyphs are plain boxes: every special glyph it is
// asked for is recorded with the style it would be drawn in.
class RecordingTextLayer : public krkrz::KAGTextLayer {
public:
    struct Record {
        char16_t code;
        std::int32_t width;
        std::uint32_t colour;
    };

    GlyphPtr makeGlyph(char16_t code, std::uint8_t repeat) override
    {
        records_.push_back({codePointOfDrawnGlyph(code), repeat, layout().colour});
        auto glyph = box(code);
        glyph->repeat = repeat;
        return glyph;
    }

    const std::vector<Record>& records() const { return records_; }

protected:
    GlyphPtr textFontGlyph(char16_t code) override { return box(code); }
    GlyphPtr rubyFontGlyph(char16_t code) override { return box(code); }

private:
    static GlyphPtr box(char16_t code)
    {
        constexpr std::int32_t kSide = 30;
        auto glyph = std::make_shared<TextGlyph>();
        glyph->code = code;
        glyph->width = kSide;
        glyph->height = kSide;
        glyph->top = kSide;
        glyph->advance = kSide;
        return glyph;
    }

    std::vector<Record> records_;
};

// Only the play options of "run" are taken; its output options would mix
// their lines into the glyph list.
bool isPlayOption(const std::string& option)
{
    return option == "--data" || option == "--frames" || option == "--dt";
}

} // namespace

std::optional<int> runKagGlyphTagCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "glyphs") {
        return std::nullopt;
    }
    for (std::size_t at = 1; at + 1 < args.size(); at += 2) {
        if (!isPlayOption(args[at])) {
            return kExitUsage;
        }
    }
    if (args.size() % 2 != 0) {
        return kExitUsage;
    }
    Arguments run = args;
    run[0] = "run";
    // Installed before the play starts, the module keeps this window instead
    // of making its own.
    const auto layer = std::make_shared<RecordingTextLayer>();
    krkrz::Kag::setTextLayer(layer);
    const std::optional<int> result = runKagRunCommand(run);
    krkrz::Kag::setTextLayer(nullptr);
    if (result != kExitOk) {
        return result;
    }
    for (const RecordingTextLayer::Record& record : layer->records()) {
        std::printf("U+%04X w%d c%x\n", static_cast<unsigned>(record.code), record.width, record.colour);
    }
    return kExitOk;
}

} // namespace dvtool
