/*
 * Places the glyphs of a run one at a time at the pen and decides before each whether the line
 * must break first. The decision looks ahead to a following word where there is one, and otherwise
 * tests the single character against the line-break rules. The limit is either a share of the
 * screen width, compared with the builder's element ends, or a count of characters. A break
 * changes the builder's positions and the layer's line, so it has to happen before the glyph is
 * placed.
 */
#include "game/app/text/TextLayerBase.h"

#include <algorithm>

#include "game/app/text/TextUtil.h"

namespace mirel::app::text {

// Returns true when it has broken the line, and false when nothing was done. A true result is
// therefore not a plain query: the break has already been carried out at `first`.
bool TextLayerBase::lineFits(SpanId span, std::size_t first, std::size_t length, std::int32_t remaining)
{
    if (layout_.noWrap || builder_ == nullptr || length == 0) {
        return false;
    }
    bool breaks = false;
    if (layout_.lineWidthRatio > 0.0f) {
        const auto last = builder_->element(first + length - 1);
        const auto limit = static_cast<std::int32_t>(static_cast<float>(layout_.screenWidth) * layout_.lineWidthRatio);
        // An end exactly on the limit still fits: with a screen of 1280 and a ratio of 0.75, 960
        // stays and anything beyond it breaks.
        breaks = last != nullptr && last->endX > static_cast<float>(limit);
    } else {
        // Unsigned on purpose: a line already over its count (negative
        // remaining) is never broken again by count.
        const auto needed = static_cast<std::uint64_t>(length) * builder_->repeat();
        breaks = needed > static_cast<std::uint64_t>(static_cast<std::int64_t>(remaining));
    }
    if (breaks) {
        builder_->breakAt(span, first);
    }
    return breaks;
}

bool TextLayerBase::checkWrap(SpanId span, GlyphComponentMeshBuilder& builder, std::size_t i, std::int32_t remaining,
                              bool lineHead, bool hyphenation, std::int32_t& countdown)
{
    const std::u16string& text = builder.codes();
    std::size_t start = 0;
    std::size_t length = 0;
    // At a line head the word at the run's start has nowhere better to go.
    if (TextUtil::findWordAfter(text, i, lineHead, start, length)) {
        if (!lineFits(span, start, length, remaining)) {
            return false;
        }
        countdown = 0;
        if (!hyphenation) {
            return true;
        }
        const std::string marks = TextUtil::hyphenate(text.substr(start, length));
        // Searches backwards for an odd digit, never before index 2. With length 10 and remaining
        // 7 it starts at 3, and an odd digit there gives a countdown of 5. A remaining count of
        // zero or less always ends with 0.
        const auto from = std::min<std::int64_t>(static_cast<std::int64_t>(length) - remaining,
                                                 static_cast<std::int64_t>(marks.size()) - 1);
        for (std::int64_t k = from; k >= 2; --k) {
            if ((marks[static_cast<std::size_t>(k)] - '0') % 2 == 1) {
                countdown = static_cast<std::int32_t>(k + 2);
                break;
            }
        }
        if (countdown > remaining) {
            countdown = 0;
        }
        return true;
    }
    // The break test of the line-break rules, with the run's search for the
    // no-break words done once per run rather than once per character.
    if (i < text.size() && (builder.holdsNoBreakWord() || TextUtil::breakRefusedBefore(text, i))) {
        // A no-break word rules out breaks at single characters throughout the run, but the word
        // test above comes first and can still break.
        return false;
    }
    return lineFits(span, i, 1, remaining);
}

void TextLayerBase::placeGlyph(TextGlyph& glyph, float compensation) const
{
    const float scale = layout_.glyphScale;
    glyph.scale = scale;
    glyph.centreX =
        (static_cast<float>(glyph.width) / 2.0f + static_cast<float>(glyph.left) + compensation) * scale + layout_.penX;
    glyph.centreY = layout_.penY - (static_cast<float>(glyph.top) - static_cast<float>(glyph.height) / 2.0f) * scale +
                    static_cast<float>(layout_.lineHeight);
}

bool TextLayerBase::layoutElement(SpanId span, GlyphComponentMeshBuilder& builder, std::size_t i, std::size_t& next,
                                  bool read)
{
    next = i + 1;
    auto element = builder.element(i);
    while (element != nullptr && element->glyph == nullptr) {
        element = builder.element(next);
        // Moves the index along with the element: if 3 has no glyph, i becomes 4 and next 5.
        // Skipped codes never reach the character count.
        i = next++;
    }
    if (element == nullptr) {
        return false;
    }
    ++layout_.charsOnLine;
    if (layout_.hyphenCountdown == 0) {
        std::int32_t countdown = 0;
        if (checkWrap(span, builder, i, layout_.lineWidthChars - layout_.charsOnLine, layout_.atLineHead, false,
                      countdown)) {
            layout_.charsOnLine = layout_.lineWidthChars;
            // A space at the break is consumed without being drawn. The caller gets false, as at
            // the end of the run, but `next` has still moved on.
            if (builder.codes()[i] == u' ') {
                return false;
            }
        } else {
            layout_.atLineHead = false;
        }
    } else {
        layout_.atLineHead = false;
    }

    float compensation = 0.0f;
    if (!layout_.atLineHead && !working_.empty() && (working_.back().flags & TextGlyphEntry::kItalic) != 0 &&
        !layout_.italic) {
        // An upright glyph after an italic one on the same line is pushed right: rate 0.2 at 20
        // pixels gives 2.
        compensation = layout_.italicRate * layout_.textPx * 0.5f;
    }
    TextGlyph& glyph = *element->glyph;
    placeGlyph(glyph, compensation);
    // The builder's advance is already scaled, so only tracking and compensation are multiplied
    // here. The compensation is not part of the element ends that lineFits compares.
    layout_.penX += layout_.glyphScale * (layout_.tracking * layout_.textPx + compensation) + builder.advance(i);

    GlyphPtr hyphen;
    if (layout_.hyphenCountdown == 1) {
        hyphen = textFontGlyph(u'-');
        if (hyphen != nullptr) {
            hyphen->code = u'-';
            // Placed after the pen has passed the glyph, so the hyphen follows it; the pen does
            // not advance for the hyphen itself.
            placeGlyph(*hyphen, 0.0f);
            ++layout_.addedCount;
        }
    }
    addGlyphEntry(element->glyph, layout_.atLineHead, read);
    if (hyphen != nullptr) {
        addGlyphEntry(hyphen, false, read);
    }
    return true;
}

} // namespace mirel::app::text
