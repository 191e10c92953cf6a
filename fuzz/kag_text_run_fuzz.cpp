// Decodes the input as script text and lays it out as one run on glyphs of
// fixed metrics (no fonts, no GL): whatever the bytes, the decoding is the
// longest valid prefix, nothing crashes, every placed glyph stays finite and
// no more entries are made than the run has codes plus ruby.
//
// The first three bytes choose the layout: the count limit, the width
// ratio, and ruby over the start of the run (its text is the run's first
// eight bytes).
//
// The same bytes as script text give the text layer's display time: 48 ms
// (three 16 ms frames at speed 35) per UTF-16 unit up to the first invalid
// sequence, tags taking none.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include <utf8.h>

#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/text/TextLayerBase.h"

namespace {

using mirel::app::text::TextGlyph;
using mirel::app::text::TextLayerBase;

class FixedLayer : public TextLayerBase {
public:
    GlyphPtr makeGlyph(char16_t code, std::uint8_t repeat) override
    {
        auto glyph = square(code, 24);
        glyph->repeat = repeat;
        return glyph;
    }

    void newLine(SpanId /*span*/, bool /*endDryRun*/) override
    {
        layout().charsOnLine = 0;
        layout().penX = 0.0f;
        layout().penY += static_cast<float>(layout().lineHeight);
        layout().atLineHead = true;
    }

protected:
    // Control codes have no glyph, so that missing glyphs are exercised.
    GlyphPtr textFontGlyph(char16_t code) override { return code < 0x20 ? nullptr : square(code, 24); }
    GlyphPtr rubyFontGlyph(char16_t code) override { return square(code, 12); }

private:
    static GlyphPtr square(char16_t code, std::int32_t size)
    {
        auto glyph = std::make_shared<TextGlyph>();
        glyph->code = code;
        glyph->width = size - (code % 5);
        glyph->height = size;
        glyph->left = code % 3;
        glyph->top = size - 2;
        glyph->advance = size + (code % 7);
        return glyph;
    }
};

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// One text layer for every input: it has no fonts and draws nothing.
mirel::app::krkrz::KAGTextLayer& textLayer()
{
    static mirel::app::krkrz::KAGTextLayer layer;
    return layer;
}

void checkDisplayTime(const std::string& text, std::size_t units)
{
    constexpr std::int64_t kPerUnit = 48;
    const std::int64_t duration = textLayer().computeDisplayTime(text);
    require(duration >= 0 && duration % kPerUnit == 0);
    require(duration <= kPerUnit * static_cast<std::int64_t>(text.size()));
    // Without tags (and short of the item limit) the text is one run.
    if (text.find('[') == std::string::npos && text.size() <= mirel::app::krkrz::kMaxKagItem) {
        require(duration == kPerUnit * static_cast<std::int64_t>(units));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::u16string codes = TextLayerBase::decodeUtf8(text);
    std::string back;
    utf8::utf16to8(codes.begin(), codes.end(), std::back_inserter(back));
    require(text.compare(0, back.size(), back) == 0);
    checkDisplayTime(text, codes.size());

    FixedLayer layer;
    auto& layout = layer.layout();
    layout.textPx = 24.0f;
    layout.lineHeight = 36;
    layout.tracking = 0.05f;
    layout.lineWidthChars = data[0] % 40;
    layout.lineWidthRatio = static_cast<float>(data[1] % 4) * 0.3f;
    if ((data[2] & 1) != 0) {
        layer.pendingRubyText() = text.substr(0, 8);
        layer.buildRubyGlyphs();
        layout.rubyBaseLength = (data[2] >> 1) % 8;
        layout.perCharRuby = (data[2] & 0x80) != 0;
    }
    const std::size_t rubyCount = layer.rubyGlyphs().size();

    auto builder = layer.makeRunBuilder(text);
    require(builder->size() == codes.size());
    std::size_t i = 0;
    while (i < builder->size()) {
        std::size_t next = 0;
        if (layer.layoutElement(1, *builder, i, next, false)) {
            layer.placeRuby(next - 1, *builder, false);
        }
        require(next > i);
        i = next;
    }
    require(layer.workingEntries().size() <= codes.size() + rubyCount);
    for (const auto& entry : layer.workingEntries()) {
        require(std::isfinite(entry.glyph->centreX) && std::isfinite(entry.glyph->centreY));
    }
    return 0;
}
