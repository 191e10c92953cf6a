#pragma once
// Measuring a text request into lines: the in-band control codes, the font
// measures of the request's style, the line records and the sizes a text
// image receives. The renderer measures first and hands the same records to
// drawing, so both read the text the same way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FontRequest.h"
#include "GuiRichTags.h"

namespace tvn::gui {

class Ruby;

// Control codes in a request's text, one UTF-16 unit each.
namespace textcode {
// Followed by RRGGBB.
inline constexpr char16_t kColor = kTextCodeColor;
inline constexpr char16_t kColorRestore = kTextCodeColorEnd;
// Followed by a decimal number and a second 4.
inline constexpr char16_t kScale = kTextCodeScale;
inline constexpr char16_t kScaleEnd = kTextCodeScaleEnd;
inline constexpr char16_t kItalicOn = kTextCodeItalic;
inline constexpr char16_t kItalicOff = kTextCodeItalicEnd;
inline constexpr char16_t kLineFeed = 10;
// Ruby text, the same code again, base text, then kRubyEnd or kRubyEndAlt.
inline constexpr char16_t kRuby = kTextCodeRuby;
inline constexpr char16_t kRubyEnd = kTextCodeRubyEnd;
// As kRuby, with one ruby glyph per base glyph.
inline constexpr char16_t kRubyPerGlyph = kTextCodeRubyAlt;
inline constexpr char16_t kRubyEndAlt = 20;
// Followed by a decimal number and a second 21.
inline constexpr char16_t kSpacing = kTextCodeSpacing;
inline constexpr char16_t kSpacingEnd = kTextCodeSpacingEnd;
inline constexpr std::size_t kColorDigits = 6;
// The longest number kept after kScale or kSpacing.
inline constexpr std::size_t kMaxNumberLength = 7;
} // namespace textcode

// The number after kScale or kSpacing. `pos` is the unit after the opening
// code; it is moved past the closing code, or to the end of the text when
// that is missing. Only the first kMaxNumberLength characters are read; an
// unparsable number is 0.
float readCodeNumber(std::u16string_view text, std::size_t& pos, char16_t closing);

// The pixels a spacing factor adds to one advance (truncated). A factor a
// script can write, however large, keeps within one image side, so pen sums
// cannot overflow.
std::int32_t spacingAdvance(float factor, std::int32_t maxAdvance);

// The largest side of a text image that is drawn; a text that would need
// more (only an absurd size, spacing or length does) is measured but left
// undrawn, as no texture could hold it.
inline constexpr std::int32_t kMaxTextImageSide = 16384;

// The text as UTF-16, up to its first invalid UTF-8 sequence.
std::u16string decodeRequestText(std::string_view utf8);

// In pixels, for the request's style.
struct FontMeasures {
    std::int32_t fontHeight = 0;
    std::int32_t maxAdvance = 0;
    std::int32_t mainBaseline = 0;
    std::int32_t subBaseline = 0;
    float rubyHeight = 0.0f;
};

// One laid-out line.
struct TextLine {
    // UTF-16 units the line consumes, codes included; the line feed that
    // ends a line is the first unit of the next.
    std::int32_t units = 0;
    std::int32_t xOffset = 0;
    // Top of the line.
    std::int32_t y = 0;
    std::int32_t width = 0;
    // The line's advance.
    std::int32_t height = 0;
    // The deepest glyph bottom, from the line top.
    std::int32_t extent = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    std::int32_t widest = 0;
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    float logicalHeight = 0.0f;
    // What scaled glyphs add; a measure-only request reports them.
    float extraWidth = 0.0f;
    float extraHeight = 0.0f;
};

// One glyph's metrics: advance, top bearing and height in 26.6 units, the
// ink's right edge in pixels.
struct GlyphMetrics {
    std::int32_t advance = 0;
    std::int32_t bearingY = 0;
    std::int32_t height = 0;
    std::int32_t inkRight = 0;
    // The glyph came from the sub font (its baseline is the sub baseline).
    bool fromSub = false;
};

// Where measuring gets its metrics: pre-rendered sets, then the faces.
class GlyphMetricsSource {
public:
    virtual ~GlyphMetricsSource() = default;
    // At the start of the text and after each italic code.
    virtual void setItalic(bool italic) = 0;
    // False when no set and no face has the character. The ink edge is
    // only asked for where it is used (the last glyph of a text).
    virtual bool find(char32_t character, bool needInkRight, GlyphMetrics& metrics) = 0;
};

// Measures `text` into lines, aligns them and computes the image and logical
// sizes. Ruby text becomes anchors of `ruby`.
TextLayout measureText(const FontRequest& request, const FontMeasures& measures, std::u16string_view text,
                       GlyphMetricsSource& source, Ruby& ruby);

// Gives the sprite the sizes of `layout` (the measured size as well for a
// measure-only request).
void applyLayoutToSprite(const FontRequest& request, const FontMeasures& measures, const TextLayout& layout,
                         GuiFontSprite& sprite);

} // namespace tvn::gui
