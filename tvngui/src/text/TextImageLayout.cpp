// Measuring a request's text into lines: codes, ruby anchors, wrapping with
// the line-start and line-end rules, then alignment and the sprite's sizes.
#include "TextImageLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "orlet/OlLogger.h"
#include "Ruby.h"

namespace tvn::gui {

namespace {

// A 64-bit constant, so that the sum in measureGlyph is compared before it is narrowed to 32 bits.
constexpr std::int64_t kMaxPen = std::int64_t{1} << 29;

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

// The lists hold 16-bit units, so a character above 0xFFFF cannot match. Without that test the
// cast would cut 0x13001 to 0x3001 and find the wrong character. A null list holds nothing.
bool listHolds(const std::vector<std::uint16_t>* chars, char32_t character)
{
    return chars != nullptr && character <= 0xFFFF &&
           std::find(chars->begin(), chars->end(), static_cast<std::uint16_t>(character)) != chars->end();
}

// Reading glyphs go to the ruby block and leave the line's width alone; Base glyphs are measured
// like ordinary text.
enum class MeasuredRubyPart { None, Reading, Base };

// Measures one text in a single pass and is good for one run, since run() moves the layout out.
// Line state is kept in the fields until storeLine copies it into a line.
class LineMeasurer {
public:
    LineMeasurer(const FontRequest& request, const FontMeasures& measures, std::u16string_view text,
                 GlyphMetricsSource& source, Ruby& ruby)
        : request_(request),
          measures_(measures),
          text_(text),
          source_(source),
          ruby_(ruby),
          flags_(request.style.flags),
          minimumAdvance_(request.style.pixelSize + 2)
    {
    }

    TextLayout run();

private:
    // Returns the units the code takes (the code included).
    std::size_t readCode(std::size_t pos);
    void measureGlyph(std::size_t pos, std::size_t length);
    void measureRubyGlyph(char32_t character);
    void lineFeed();
    void breakLine();
    void storeLine(std::int32_t height);
    std::int32_t extentOf(const GlyphMetrics& metrics) const;
    float rubySpace() const { return (flags_ & textflag::kRubySpace) != 0 ? measures_.rubyHeight : 0.0f; }

    const FontRequest& request_;
    const FontMeasures& measures_;
    std::u16string_view text_;
    GlyphMetricsSource& source_;
    Ruby& ruby_;
    const std::uint32_t flags_;
    const std::int32_t minimumAdvance_;
    TextLayout layout_;
    // Metrics of the last glyph found, used in place of a missing one. Ruby and ordinary glyphs
    // share it.
    GlyphMetrics previous_;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    // Largest glyph extent since the last line feed.
    std::int32_t extent_ = 0;
    // Units the drawer has to walk for this line, including codes and ruby text, not just visible
    // glyphs.
    std::int32_t units_ = 0;
    float spacing_ = 0.0f;
    // 0 means no scale. It feeds only the layout's extra width and height; pen positions and
    // wrapping use unscaled advances.
    float scale_ = 0.0f;
    float lineExtraWidth_ = 0.0f;
    MeasuredRubyPart rubyPart_ = MeasuredRubyPart::None;
    bool lineHasGlyph_ = false;
    // Set when a line-start character was let past the wrap width; the next glyph then breaks the
    // line.
    bool breakPending_ = false;
};

TextLayout LineMeasurer::run()
{
    source_.setItalic((flags_ & FontStyle::kItalic) != 0);
    std::size_t pos = 0;
    while (pos < text_.size()) {
        const char16_t unit = text_[pos];
        // Line feeds are taken before readCode, which returns 0 for them and would let them be
        // measured as glyphs.
        if (unit == textcode::kLineFeed) {
            lineFeed();
            ++pos;
            continue;
        }
        const std::size_t codeUnits = readCode(pos);
        if (codeUnits > 0) {
            units_ += static_cast<std::int32_t>(codeUnits);
            pos += codeUnits;
            continue;
        }
        const std::size_t length =
            isHighSurrogate(unit) && pos + 1 < text_.size() && isLowSurrogate(text_[pos + 1]) ? 2 : 1;
        measureGlyph(pos, length);
        pos += length;
    }
    // The last line has no feed or wrap to store it. A text ending in a line feed still gets an
    // empty last line, because the feed itself counts as one unit; an empty text gets no line at
    // all.
    if (units_ > 0) {
        storeLine(extent_);
    }
    layout_.extraWidth = std::max(layout_.extraWidth, lineExtraWidth_);
    // A member is not moved on return by itself; without std::move the lines would be copied.
    return std::move(layout_);
}

std::size_t LineMeasurer::readCode(std::size_t pos)
{
    std::size_t next = pos + 1;
    switch (text_[pos]) {
    case textcode::kColor:
        // The code plus up to six digits: with only three units left after it, the result is 4.
        return 1 + std::min(textcode::kColorDigits, text_.size() - next);
    case textcode::kScale:
        scale_ = readCodeNumber(text_, next, textcode::kScale);
        return next - pos;
    case textcode::kSpacing:
        spacing_ = readCodeNumber(text_, next, textcode::kSpacing);
        return next - pos;
    case textcode::kSpacingEnd:
        spacing_ = 0.0f;
        return 1;
    case textcode::kItalicOn:
    case textcode::kItalicOff:
        source_.setItalic(text_[pos] == textcode::kItalicOn || (flags_ & FontStyle::kItalic) != 0);
        return 1;
    case textcode::kRuby:
    case textcode::kRubyPerGlyph:
        // The first code starts the reading, the second the base text, and a third starts the
        // reading of a new block.
        rubyPart_ = rubyPart_ == MeasuredRubyPart::Reading ? MeasuredRubyPart::Base : MeasuredRubyPart::Reading;
        return 1;
    case textcode::kRubyEnd:
    case textcode::kRubyEndAlt:
        rubyPart_ = MeasuredRubyPart::None;
        return 1;
    case textcode::kColorRestore:
    case textcode::kScaleEnd:
        return 1;
    default:
        return 0;
    }
}

// Glyph metrics are in 64ths of a pixel. With baseline 20, bearingY 1152 and height 1280 the
// extent is |20 - 18| + 20 + 2 = 24, plus the ruby space if that flag is set.
std::int32_t LineMeasurer::extentOf(const GlyphMetrics& metrics) const
{
    const std::int32_t baseline = metrics.fromSub ? measures_.subBaseline : measures_.mainBaseline;
    const auto extent = static_cast<std::int32_t>(
        static_cast<float>(std::abs(baseline - metrics.bearingY / 64) + metrics.height / 64 + 2) + rubySpace());
    const bool measureOnly = (flags_ & textflag::kMeasureOnly) != 0;
    const bool keepMinimum = (flags_ & textflag::kKeepMinimumExtent) != 0;
    // The lower bound is the requested line height when only measuring, unless the keep-minimum
    // flag is set; otherwise it is the pixel size plus 2.
    return std::max(extent, measureOnly && !keepMinimum ? request_.lineHeight : minimumAdvance_);
}

// Reserves one slot for each ruby character, in text order, which is the order the drawer reads
// them back in. The anchor must be added first, so that it takes the block's width before this
// glyph's own advance is added.
void LineMeasurer::measureRubyGlyph(char32_t character)
{
    GlyphMetrics metrics;
    if (source_.find(character, false, metrics)) {
        previous_ = metrics;
    } else {
        metrics = previous_;
    }
    const std::int32_t advance = metrics.advance / 64;
    const std::int32_t baseline = metrics.fromSub ? measures_.subBaseline : measures_.mainBaseline;
    ruby_.addAnchor({static_cast<std::int32_t>(character), ruby_.getWidth(), advance, 0});
    ruby_.addAdvance(advance + kRubySlotSpacing);
    ruby_.growHeight(std::abs(baseline - metrics.bearingY / 64) + metrics.height / 64);
}

// Three widths are in play: `advance` is the glyph's own step plus spacing, `width` is what the
// pen moves by, and `fit` is what wrapping tests. Any break is made before the glyph is added, so
// the glyph counts towards the new line.
void LineMeasurer::measureGlyph(std::size_t pos, std::size_t length)
{
    const char32_t character =
        length == 2 ? 0x10000 + ((text_[pos] - 0xD800) << 10) + (text_[pos + 1] - 0xDC00) : text_[pos];
    // Ruby text adds to the line's units because the drawer must walk it, but it neither moves x_
    // nor causes a wrap.
    if (rubyPart_ == MeasuredRubyPart::Reading) {
        units_ += static_cast<std::int32_t>(length);
        measureRubyGlyph(character);
        return;
    }
    // True only when no unit follows at all; a trailing code or line feed makes it false.
    const bool last = pos + length >= text_.size();
    const bool fixedPitch = request_.fixedPitch;
    GlyphMetrics metrics;
    const bool found = source_.find(character, last && !fixedPitch, metrics);
    if (found) {
        previous_ = metrics;
    } else {
        metrics = previous_;
    }
    std::int32_t advance = metrics.advance / 64;
    if (spacing_ > 0.0f) {
        advance += spacingAdvance(spacing_, measures_.maxAdvance);
    }
    std::int32_t width = advance;
    if (fixedPitch) {
        width = std::max(advance, minimumAdvance_);
    } else if (last) {
        std::int32_t inkRight = metrics.inkRight;
        if (!found) {
            orlet::OlLogger::warn("can't get xMax");
            inkRight = 0;
        }
        // The last glyph's ink may reach past its advance, and no glyph follows to make room for
        // it. With advance 18 and ink ending at 21 the width is 21.
        width = std::max(advance, inkRight);
    }
    std::int32_t fit = fixedPitch ? std::max(advance, minimumAdvance_) : advance;
    // Unless the text is proportional without native hinting, a narrow glyph is tested as if it
    // had the minimum width: at pixel size 24 an advance of 10 needs 26 pixels of room. The pen
    // still moves by `width`, and a space is exempt.
    if ((request_.style.nativeHinting || (flags_ & textflag::kProportional) == 0) && character != U' ') {
        fit = std::max(fit, minimumAdvance_);
    }
    if (request_.wrap) {
        const bool rules = (flags_ & textflag::kNoLineRules) == 0;
        bool breakBefore = false;
        if (breakPending_) {
            breakBefore = true;
        } else if (x_ + fit > request_.wrapWidth) {
            // A character that may not start a line stays on this one even though it does not fit.
            // Only one can hang over, since the pending break comes before the next glyph whatever
            // it is.
            if (rules && listHolds(request_.lineHeadChars, character)) {
                breakPending_ = true;
            } else {
                breakBefore = true;
            }
        } else if (!last && rules && listHolds(request_.lineEndChars, character)) {
            const std::size_t next = pos + length;
            // A character that may not end a line moves down if a line feed follows or if another
            // glyph of its size would not fit. With wrap width 100, x_ 60 and both widths 26, it
            // fits itself at 86, but the next would reach 112, so the break comes first. `last` is
            // false here, so text_[next] exists.
            breakBefore = text_[next] == textcode::kLineFeed || x_ + width + fit > request_.wrapWidth;
        }
        // A glyph wider than the wrap width on a line of its own stays
        // there: breaking would only add empty lines.
        if (breakBefore && lineHasGlyph_) {
            breakLine();
        }
    }
    units_ += static_cast<std::int32_t>(length);
    extent_ = std::max(extent_, extentOf(metrics));
    // Held below a quarter of the int range: a line that long is never
    // drawn, and the wrap sums above stay exact.
    x_ = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{x_} + width, kMaxPen));
    lineHasGlyph_ = true;
    layout_.widest = std::max(layout_.widest, x_);
    if (scale_ > 1.0f) {
        // An advance of 20 at scale 1.5 adds 10 pixels.
        lineExtraWidth_ += static_cast<float>(advance) * scale_ - static_cast<float>(advance);
    }
}

// Must run before the caller resets the line state or moves y_. The height is the step to the next
// line, while the extent serves for the image's bottom edge; xOffset is set later by measureText.
void LineMeasurer::storeLine(std::int32_t height)
{
    TextLine line;
    line.units = units_;
    line.y = y_;
    line.width = x_;
    line.height = height;
    line.extent = extent_;
    layout_.lines.push_back(line);
}

void LineMeasurer::lineFeed()
{
    std::int32_t height = lineHasGlyph_ && !request_.fixedLineHeight ? extent_ : request_.lineHeight;
    height = static_cast<std::int32_t>(static_cast<float>(height) + rubySpace());
    // A feed at the very start of the text finds no units, so it moves y_ down without storing a
    // line.
    if (units_ > 0) {
        storeLine(height);
    }
    y_ += height;
    x_ = 0;
    extent_ = 0;
    // The feed belongs to the line it opens: "A" followed by a feed and "B" gives lines of 1 and 2
    // units. Two feeds in a row therefore still store the empty line between them.
    units_ = 1;
    scale_ = 0.0f;
    lineHasGlyph_ = false;
    breakPending_ = false;
}

// Called before the glyph that did not fit is counted, so the new line starts with no units,
// unlike after a line feed. Codes already read stay with the old line.
void LineMeasurer::breakLine()
{
    const std::int32_t height = request_.fixedLineHeight ? std::max(extent_, request_.lineHeight) : extent_;
    storeLine(height);
    y_ += height;
    x_ = 0;
    units_ = 0;
    lineHasGlyph_ = false;
    breakPending_ = false;
    if (scale_ != 0.0f) {
        // An extent of 30 at scale 1.5 adds 15 pixels; a scale below 1 takes some away.
        layout_.extraHeight += static_cast<float>(extent_) * scale_ - static_cast<float>(extent_);
        scale_ = 0.0f;
    }
    layout_.extraWidth = std::max(layout_.extraWidth, lineExtraWidth_);
    lineExtraWidth_ = 0.0f;
}

} // namespace

// Alignment needs the widest line, so the offsets can be set only after the whole text is
// measured.
TextLayout measureText(const FontRequest& request, const FontMeasures& measures, std::u16string_view text,
                       GlyphMetricsSource& source, Ruby& ruby)
{
    TextLayout layout = LineMeasurer(request, measures, text, source, ruby).run();
    for (TextLine& line : layout.lines) {
        // Only the horizontal part is handled here: 1, 4 and 7 centre the line, 2, 5 and 8 align
        // it right, and other values leave it at the left. With a widest line of 100, a line of 61
        // is centred at 19.
        switch (request.alignment) {
        case 1:
        case 4:
        case 7:
            line.xOffset = (layout.widest - line.width) / 2;
            break;
        case 2:
        case 5:
        case 8:
            line.xOffset = layout.widest - line.width;
            break;
        default:
            line.xOffset = 0;
            break;
        }
    }
    const auto lineCount = static_cast<float>(layout.lines.size());
    if (!layout.lines.empty()) {
        const TextLine& lastLine = layout.lines.back();
        layout.imageWidth = layout.widest;
        // The last line counts with its extent and not its height, so spacing meant for a
        // following line does not enlarge the image.
        layout.imageHeight = lastLine.y + lastLine.extent;
    }
    // The logical height follows from the line count and the requested sizes, not from the glyphs:
    // three lines with font height 24 and line height 30 give 24 + 2 × 30 = 84. The lower bound
    // keeps an empty layout from counting -1 breaks.
    const float breaks = std::max(lineCount - 1.0f, 0.0f);
    layout.logicalHeight = static_cast<float>(measures.fontHeight) + breaks * static_cast<float>(request.lineHeight);
    if ((request.style.flags & textflag::kRubySpace) != 0) {
        layout.logicalHeight += lineCount * measures.rubyHeight;
    }
    return layout;
}

void applyLayoutToSprite(const FontRequest& request, const FontMeasures& measures, const TextLayout& layout,
                         GuiFontSprite& sprite)
{
    const std::uint32_t flags = request.style.flags;
    sprite.ruby().setMaxAdvance(static_cast<float>(measures.maxAdvance));
    sprite.ruby().setLineHeight(static_cast<float>(measures.fontHeight));
    sprite.setUseLogicalHeight((flags & textflag::kUseLogicalHeight) != 0);
    sprite.setLogicalHeight(layout.logicalHeight);
    // offsetY is a fraction of the logical height: 0.5 of 84 gives 42.
    sprite.setVerticalOffset(layout.logicalHeight * request.offsetY);
    sprite.setLineCount(static_cast<std::uint32_t>(layout.lines.size()));
    // A request that is drawn hands its image size to the sprite through prepare() in
    // drawTextImage, so the size is set here only when measuring alone.
    if ((flags & textflag::kMeasureOnly) != 0) {
        sprite.setMeasuredSize(layout.imageWidth, layout.imageHeight, request.halfSize, layout.extraWidth,
                               layout.extraHeight);
    }
}

} // namespace tvn::gui
