// Placing ruby glyphs over their base text: one ruby glyph centred over each
// base glyph, or one ruby string spread or overhanging evenly over its run,
// split across a line break in proportion to the base text on each line.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Ruby.h"

namespace tvn::gui {
namespace {

// The normal layer's left margin, included in every base glyph record's x.
constexpr float kNormalLayerLeftMargin = 32.0f;

template <class T>
T valueOrZero(const std::vector<T>& values, std::size_t index)
{
    return index < values.size() ? values[index] : T{};
}

void setQuadOffset(std::vector<RubyQuad>& quads, std::size_t index, float offsetX, float offsetY)
{
    if (index < quads.size()) {
        quads[index].offsetX = offsetX;
        quads[index].offsetY = offsetY;
    }
}

void setRunOffsets(RubyEntry& entry, std::size_t index, float offsetX, float offsetY)
{
    setQuadOffset(entry.quads_, index, offsetX, offsetY);
    setQuadOffset(entry.outlineQuads_, index, offsetX, offsetY);
    setQuadOffset(entry.dropShadowQuads_, index, offsetX, offsetY);
    setQuadOffset(entry.blurQuads_, index, offsetX, offsetY);
}

void keepAtMost(std::vector<RubyQuad>& quads, std::size_t count)
{
    if (quads.size() > count) {
        quads.resize(count);
    }
}

void placePerGlyph(RubyEntry& entry)
{
    const std::size_t baseCount = entry.baseGlyphs_.size();
    const std::size_t rubyCount = entry.quads_.size();
    for (std::size_t k = 0; k < baseCount && k < rubyCount; ++k) {
        const GuiFontGlyphRecord& base = entry.baseGlyphs_[k];
        const RubyQuad& quad = entry.quads_[k];
        // The centring term stays in text pixels, unlike the rest.
        const float offsetX = (base.width - quad.advance * kRubyScale) * 0.5f +
                              (base.x - kNormalLayerLeftMargin) / kRubyScale - quad.penX;
        const float offsetY = static_cast<float>(valueOrZero(entry.baseLineY_, k)) / kRubyScale;
        setRunOffsets(entry, k, offsetX, offsetY);
    }
    keepAtMost(entry.quads_, baseCount);
    keepAtMost(entry.outlineQuads_, baseCount);
    keepAtMost(entry.dropShadowQuads_, baseCount);
    keepAtMost(entry.blurQuads_, baseCount);
}

// How many ruby glyphs stay on the first line: rounded down unless the
// fraction is above one half.
std::size_t splitCount(std::size_t rubyCount, float firstWidth, float laterWidth)
{
    const float total = firstWidth + laterWidth;
    if (!(total > 0.0f)) {
        return rubyCount;
    }
    const float split = static_cast<float>(rubyCount) * firstWidth / total;
    const float whole = std::floor(split);
    return static_cast<std::size_t>(split - whole > 0.5f ? whole + 1.0f : whole);
}

// Extent (rightmost edge minus leftmost x) of the base glyph records that
// pass `onLine`; 0 when none does.
template <class Predicate>
float lineExtent(const std::vector<GuiFontGlyphRecord>& glyphs, Predicate onLine)
{
    bool any = false;
    float left = 0.0f;
    float right = 0.0f;
    for (const GuiFontGlyphRecord& glyph : glyphs) {
        if (!onLine(glyph.line)) {
            continue;
        }
        left = any ? std::min(left, glyph.x) : glyph.x;
        right = any ? std::max(right, glyph.x + glyph.width) : glyph.x + glyph.width;
        any = true;
    }
    return right - left;
}

void placeWholeRun(RubyEntry& entry, float maxAdvance)
{
    const std::vector<GuiFontGlyphRecord>& bases = entry.baseGlyphs_;
    const std::vector<RubyQuad>& quads = entry.quads_;
    const std::size_t rubyCount = quads.size();
    const std::int32_t firstLine = bases.empty() ? 0 : bases.front().line;
    const float firstLineY = static_cast<float>(valueOrZero(entry.baseLineY_, 0));

    float left = 10000.0f;
    float right = -1.0f;
    float minX = 10000.0f;
    bool wraps = false;
    std::size_t lastWrapped = 0;
    for (std::size_t i = 0; i < bases.size(); ++i) {
        const float penX = static_cast<float>(valueOrZero(entry.basePenX_, i));
        left = std::min(left, penX);
        right = std::max(right, penX + bases[i].width);
        minX = std::min(minX, bases[i].x);
        if (bases[i].line > firstLine) {
            wraps = true;
            lastWrapped = i;
        }
    }
    const float span = right - left;

    float gap = maxAdvance * 0.25f;
    float natural = 0.0f;
    float raw = 0.0f;
    for (const RubyQuad& quad : quads) {
        natural += (gap + quad.advance) * kRubyScale;
        raw += quad.advance * kRubyScale;
    }
    natural -= gap * kRubyScale;
    float spread = 0.0f;
    if (span > natural) {
        const float count = static_cast<float>(rubyCount);
        spread = (span - raw) / (2.0f * count);
        natural = raw + count * 2.0f * spread;
        gap = 2.0f * spread * kRubyScaleInverse;
    }
    // Negative when the ruby is wider than its base: it overhangs both ends.
    const float shift = (span - natural) * 0.5f;

    float pen = (static_cast<float>(entry.startPenX_) + shift + spread) / kRubyScale;
    float rowY = firstLineY / kRubyScale;
    const float continuation = (shift + minX + spread) / kRubyScale;
    std::size_t split = rubyCount;
    if (wraps) {
        const float firstWidth = lineExtent(bases, [firstLine](std::int32_t line) { return line == firstLine; });
        const float laterWidth = lineExtent(bases, [firstLine](std::int32_t line) { return line > firstLine; });
        split = splitCount(rubyCount, firstWidth, laterWidth);
    }
    for (std::size_t j = 0; j < rubyCount; ++j) {
        const RubyQuad& quad = entry.quads_[j];
        const float advance = quad.advance;
        setRunOffsets(entry, j, pen - quad.penX, rowY);
        pen += gap + advance;
        if (wraps && j + 1 == split) {
            rowY = static_cast<float>(valueOrZero(entry.baseLineY_, lastWrapped)) / kRubyScale;
            pen = continuation;
        }
    }
}

} // namespace

void placeRubyRun(RubyEntry& entry, float maxAdvance)
{
    if (entry.quads_.empty()) {
        return;
    }
    if (entry.perGlyph_) {
        placePerGlyph(entry);
    } else {
        placeWholeRun(entry, maxAdvance);
    }
}

void Ruby::placeRuns()
{
    for (RubyEntry& entry : entries_) {
        placeRubyRun(entry, maxAdvance_);
    }
}

} // namespace tvn::gui
