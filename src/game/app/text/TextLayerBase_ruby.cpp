/*
 * Places ruby glyphs over base glyphs that layout has already positioned. Ruby is either paired
 * one glyph per base character or held back until its whole base is placed and then spread over
 * the base's width. A base that wrapped onto a second line has its ruby divided between the two
 * parts by width. The base positions are recovered from the glyph centres, and the ruby goes into
 * the same working list as the base, so searches for base glyphs must step over ruby entries.
 */
#include <algorithm>
#include <cmath>

#include "game/app/text/TextLayerBase.h"
#include "game/app/text/TextUtil.h"

namespace mirel::app::text {

// Undoes the horizontal part of placeGlyph, so the result is the pen position the glyph was placed
// from, not the edge of its ink. With width 16, left 2, scale 1 and a centre at 110, it is 110 -
// (8 + 2) = 100.
float TextLayerBase::leftEdge(const TextGlyph& glyph) const
{
    return glyph.centreX - (static_cast<float>(glyph.width) / 2.0f + static_cast<float>(glyph.left)) * glyph.scale;
}

float TextLayerBase::rightEdge(const TextGlyph& glyph) const
{
    return leftEdge(glyph) + static_cast<float>(glyph.advance) * glyph.scale;
}

// Undoes the vertical part of placeGlyph and gives the pen's y plus the line height, whatever the
// glyph's own shape.
float TextLayerBase::baseline(const TextGlyph& glyph) const
{
    return glyph.centreY + (static_cast<float>(glyph.top) - static_cast<float>(glyph.height) / 2.0f) * glyph.scale;
}

// Truncated to whole pixels: an offset of 0.9 at 24 pixels gives 21, not 21.6.
std::int32_t TextLayerBase::rubyLift() const
{
    return static_cast<std::int32_t>(layout_.rubyOffset * layout_.textPx);
}

void TextLayerBase::placeRuby(std::size_t a, GlyphComponentMeshBuilder& builder, bool read)
{
    std::int32_t& length = layout_.rubyBaseLength;
    if (layout_.perCharRuby) {
        if (!rubyGlyphs_.empty() && !working_.empty()) {
            // One ruby glyph is used up per call, so this must run right after the base glyph was
            // added, while that glyph is still the last working entry.
            const GlyphPtr ruby = rubyGlyphs_.front();
            rubyGlyphs_.erase(rubyGlyphs_.begin());
            const TextGlyph& base = *working_.back().glyph;
            ruby->centreX = base.centreX;
            // The baseline is truncated before the lift is subtracted, which keeps the ruby line
            // on whole pixels. The ruby glyph's own metrics enter unscaled.
            ruby->centreY = static_cast<float>(static_cast<std::int32_t>(baseline(base)) - rubyLift()) -
                            (static_cast<float>(ruby->top) - static_cast<float>(ruby->height) / 2.0f);
            addRubyEntry(ruby, read, length);
            rubyPairs_.push_back({ruby->code, static_cast<std::int32_t>(working_.size() - 1)});
        }
        if (rubyGlyphs_.empty()) {
            length = 0;
            layout_.perCharRuby = false;
        }
        return;
    }
    // Waits until the glyph after the base is placed or the run ends. With a base of 2, index 2
    // triggers it in a longer run; in a run of exactly 2, index 1 does, and then no entry has to
    // be skipped.
    if (length <= 0 || (a != static_cast<std::size_t>(length) && a + 1 != builder.size())) {
        return;
    }
    // The base: the last L base entries, or those before the last one when
    // the glyph after the base was just placed.
    std::vector<std::size_t> base;
    bool skipLast = a == static_cast<std::size_t>(length);
    for (std::size_t j = working_.size(); j-- > 0 && base.size() < static_cast<std::size_t>(length);) {
        if ((working_[j].flags & TextGlyphEntry::kRuby) != 0) {
            continue;
        }
        if (skipLast) {
            skipLast = false;
            continue;
        }
        // The walk goes backwards, so inserting at the front keeps the indices in reading order.
        base.insert(base.begin(), j);
    }
    if (!base.empty() && !rubyGlyphs_.empty()) {
        const float h = leftEdge(*working_[base.front()].glyph);
        const float o = rightEdge(*working_[base.back()].glyph);
        std::size_t split = 0;
        // A last right edge left of the first left edge shows that the base wrapped, for example
        // 40 against 300. The search starts at 1, which leaves 0 free to mean no split.
        for (std::size_t j = 1; j < base.size() && o - h < 0.0f; ++j) {
            if ((working_[base[j]].flags & TextGlyphEntry::kLineHead) != 0) {
                split = j;
                break;
            }
        }
        if (split != 0) {
            splitRuby(base, split, read, static_cast<std::int32_t>(builder.size()));
        } else {
            // The baseline of the last base glyph that is a character of its own.
            std::size_t from = base.back();
            // Walks back past characters that may not begin a line, such as small kana, to take
            // the baseline from a full character. If there is none, the last base glyph serves.
            for (std::size_t j = base.size(); j-- > 0;) {
                const auto& entry = working_[base[j]];
                const char16_t prev = j > 0 ? working_[base[j - 1]].glyph->code : u'\0';
                if (!TextUtil::isNoLineStart(entry.glyph->code, prev, (entry.flags & TextGlyphEntry::kLineHead) != 0)) {
                    from = base[j];
                    break;
                }
            }
            const auto line =
                static_cast<float>(static_cast<std::int32_t>(baseline(*working_[from].glyph)) - rubyLift());
            spreadRuby(base.front(), base.back(), h, line, rubyGlyphs_, read,
                       static_cast<std::int32_t>(builder.size()));
        }
    }
    // The pending ruby is dropped even when no base was found, so it cannot attach to later text;
    // the zero length makes further calls return early.
    rubyGlyphs_.clear();
    length = 0;
}

void TextLayerBase::splitRuby(const std::vector<std::size_t>& base, std::size_t split, bool read, std::int32_t rubyBase)
{
    const float firstWidth = rightEdge(*working_[base[split - 1]].glyph) - leftEdge(*working_[base.front()].glyph);
    const float secondWidth = rightEdge(*working_[base.back()].glyph) - leftEdge(*working_[base[split]].glyph);
    const float total = secondWidth + firstWidth;
    // Glyphs of no width (or a reversed pair) give the first part nothing
    // rather than a division by zero; the share stays within the ruby.
    const float share = total > 0.0f ? std::clamp(static_cast<float>(rubyGlyphs_.size()) * firstWidth / total, 0.0f,
                                                  static_cast<float>(rubyGlyphs_.size()))
                                     : 0.0f;
    auto firstCount = static_cast<std::size_t>(share);
    // Rounds to nearest, with an exact half going down: 5 ruby glyphs over widths 55 and 45 give
    // 2.75, so 3 and 2, while equal widths give 2.5, so 2 and 3.
    if (share - std::floor(share) > 0.5f) {
        ++firstCount;
    }
    firstCount = std::min(firstCount, rubyGlyphs_.size());
    const std::vector<GlyphPtr> firstRuby(rubyGlyphs_.begin(), rubyGlyphs_.begin() + static_cast<long>(firstCount));
    const std::vector<GlyphPtr> secondRuby(rubyGlyphs_.begin() + static_cast<long>(firstCount), rubyGlyphs_.end());
    const std::size_t secondFirst = base[split];
    const std::size_t firstLast = base[split - 1];
    // The part's own baseline: the ruby entries appended by the first spread
    // do not shift the second part's indices, which are all before them.
    const auto firstLine =
        static_cast<float>(static_cast<std::int32_t>(baseline(*working_[firstLast].glyph)) - rubyLift());
    const auto secondLine =
        static_cast<float>(static_cast<std::int32_t>(baseline(*working_[base.back()].glyph)) - rubyLift());
    const float secondLeft = leftEdge(*working_[secondFirst].glyph);
    spreadRuby(base.front(), firstLast, leftEdge(*working_[base.front()].glyph), firstLine, firstRuby, read, rubyBase);
    spreadRuby(secondFirst, base.back(), secondLeft, secondLine, secondRuby, read, rubyBase);
}

void TextLayerBase::spreadRuby(std::size_t first, std::size_t last, float baseLeft, float baseline,
                               const std::vector<GlyphPtr>& ruby, bool read, std::int32_t rubyBase)
{
    // Reached when splitRuby gives one part no glyphs; it also guards the division by the ruby
    // count below.
    if (ruby.empty()) {
        return;
    }
    const float trackingPx = layout_.tracking * layout_.textPx;
    float baseSum = 0.0f;
    for (std::size_t j = first; j <= last && j < working_.size(); ++j) {
        if ((working_[j].flags & TextGlyphEntry::kRuby) == 0) {
            const TextGlyph& glyph = *working_[j].glyph;
            baseSum += static_cast<float>(glyph.advance) * glyph.scale + trackingPx;
        }
    }
    // Tracking was added after every base glyph, but the one after the last is not part of the
    // visible width.
    const auto baseWidth = static_cast<std::int32_t>(baseSum - trackingPx);
    std::int32_t rubyWidth = 0;
    for (const auto& glyph : ruby) {
        rubyWidth += glyph->advance;
    }
    float gap = 0.0f;
    float start = baseLeft;
    if (baseWidth > rubyWidth) {
        // Two ruby glyphs of 20 over a base of 100 get a gap of 60 / 4 = 15, so they cover 15 to
        // 35 and 65 to 85.
        gap = static_cast<float>(baseWidth - rubyWidth) / (2.0f * static_cast<float>(ruby.size()));
        // The gap stands before every ruby glyph as well as after it, so
        // the ruby stays centred over its base.
        start += gap;
    } else {
        // Wider ruby hangs over equally on both sides: 60 over a base of 40 starts 10 to the left.
        start -= static_cast<float>(rubyWidth - baseWidth) / 2.0f;
    }
    for (const auto& glyph : ruby) {
        glyph->centreX = start + static_cast<float>(glyph->left) + static_cast<float>(glyph->width) / 2.0f;
        glyph->centreY = baseline - (static_cast<float>(glyph->top) - static_cast<float>(glyph->height) / 2.0f);
        start += static_cast<float>(glyph->advance) + 2.0f * gap;
        addRubyEntry(glyph, read, rubyBase);
        rubyPairs_.push_back({glyph->code, static_cast<std::int32_t>(working_.size() - 1)});
    }
}

} // namespace mirel::app::text
