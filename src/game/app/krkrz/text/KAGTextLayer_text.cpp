/*
 * Turns script text and single characters into glyph entries of the text layer, or, while
 * measuring, only counts characters against the line width. addText lays out a whole run element
 * by element, and putChar places one glyph that carries a repeat count. Both move the shared pen
 * returned by layout(), so the order of calls decides where glyphs land. Each saves the counters
 * before adding entries and then lets catchUp age the new glyphs. A dry run puts the counters back
 * and calls keepEntries, a normal run calls restoreEntries, and the atlas upload comes last.
 */
#include "game/app/krkrz/base/KagBacklog.h"
#include "game/app/util/GameLog.h"
#include "game/app/krkrz/text/GlyphAtlas.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/text/KAGSpecialGlyphs.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/text/KagTextWindow.h"
#include "game/app/text/TextUtil.h"

namespace mirel::app::krkrz {
namespace {

// The builder keeps a repeat count in a byte.
constexpr std::int32_t kMaxRepeat = 255;

// Only these four counters are put back after a dry run; restoreCounters does not touch the pen
// position, charsOnLine or atLineHead.
struct SavedCounters {
    std::int32_t added;
    std::int32_t base;
    std::int32_t ruby;
    std::int32_t pageRuby;
};

SavedCounters saveCounters(const text::TextLayerBase::Layout& layout)
{
    return {layout.addedCount, layout.baseCount, layout.rubyCount, layout.pageRubyCount};
}

void restoreCounters(text::TextLayerBase::Layout& layout, const SavedCounters& saved)
{
    layout.addedCount = saved.added;
    layout.baseCount = saved.base;
    layout.rubyCount = saved.ruby;
    layout.pageRubyCount = saved.pageRuby;
}

} // namespace

void KAGTextLayer::catchUp(const text::TextHost& host, bool atLineHead, std::int32_t first)
{
    // A jump that entered the span late: the new glyphs are as far along
    // as they would be by now.
    if (host.remaining >= 1) {
        // `first` is the base plus ruby count from before the call, so 12 base and 3 ruby glyphs
        // make 15 the first index to age.
        applyElapsed(workingEntries(), atLineHead, host.remaining, static_cast<std::size_t>(first));
    }
}

text::TextHost KAGTextLayer::hostOf(const KagExecContext* context)
{
    text::TextHost host;
    // Without a context or host the TextHost keeps its default values, so callers need no null
    // check.
    if (context != nullptr && context->host != nullptr) {
        host.span = spanId(context->host->span());
        host.skipping = context->host->skipping();
        host.remaining = context->host->remaining();
    }
    return host;
}

void KAGTextLayer::addText(const text::TextHost& host, const std::string& text, std::int32_t opacity)
{
    // An empty text changes nothing at all, not even the window.
    if (text.empty()) {
        return;
    }
    // The postponed clear must run before both the measuring and the drawing path, so that either
    // starts from the rewound state.
    if (clearPending()) {
        rewindTo(nullptr);
        setClearPending(false);
    }
    // Measuring leaves before the window is shown and before pending ruby is used up.
    if (measuring_) {
        measureText(host, text);
        return;
    }
    // Text shows the window that is hidden or transparent (at once while
    // skipping).
    if (!windowShown_ || opacity <= 0) {
        Kag::showTextWindow(host.skipping);
    }
    setVisible(true);
    if (!pendingRubyText().empty()) {
        buildRubyGlyphs();
        pendingRubyText().clear();
    }
    auto builder = makeRunBuilder(text);
    auto& pen = layout();
    // Taken after the pending ruby is built and before the loop, so the differences used below
    // cover this run's elements only.
    const SavedCounters saved = saveCounters(pen);
    const auto firstEntry = static_cast<std::int32_t>(workingEntries().size());
    entry_ = Entry{host.span, firstEntry};
    // A countdown left over from an earlier text would put a hyphen into this one.
    pen.hyphenCountdown = 0;

    std::size_t i = 0;
    while (i < builder->size()) {
        const bool read = Kag::isCurrentLineRead();
        const bool wasAtLineHead = pen.atLineHead;
        std::size_t next = 0;
        // layoutElement has to set `next` past `i`, because the loop continues from there and the
        // initial 0 would start it over. `next - 1` is the last element consumed.
        if (layoutElement(host.span, *builder, i, next, read)) {
            placeRuby(next - 1, *builder, read);
            pageText_.push_back(builder->codes()[next - 1]);
            // The hyphen follows the character at which the countdown reads 1: a countdown of 3
            // reads 3, 2, 1 over three elements, so it comes after the third.
            if (pen.hyphenCountdown == 1) {
                pageText_.push_back(u'-');
            }
        }
        // Only the change to a line head counts, so an element that starts and ends at one does
        // not update the backlog.
        if (!wasAtLineHead && pen.atLineHead) {
            if (auto* backlog = KagBacklog::installed()) {
                backlog->updateFromTimeline();
            }
        }
        if (pen.hyphenCountdown > 0) {
            --pen.hyphenCountdown;
        }
        i = next;
    }
    storeRubyPairs(firstEntry, rubyPairs());
    rubyPairs().clear();
    catchUp(host, pen.atLineHead, saved.base + saved.ruby);
    // Ruby glyphs are left out: a base count going from 10 to 14 adds 4. This has to precede
    // restoreCounters, which takes it back in a dry run.
    pen.addedCount += pen.baseCount - saved.base;
    if (dryRun_) {
        restoreCounters(pen, saved);
        keepEntries();
    } else {
        restoreEntries();
    }
    GlyphAtlas::uploadDirtyPages();
}

void KAGTextLayer::measureText(const text::TextHost& host, const std::string& text)
{
    auto builder = makeRunBuilder(text);
    auto& pen = layout();
    // A local countdown keeps measuring from disturbing the hyphenCountdown of the real layout.
    std::int32_t countdown = 0;
    const auto count = static_cast<std::int64_t>(builder->size());
    for (std::size_t i = 0; i < builder->size(); ++i) {
        builder->element(i);
        builder->element(i + 1);
        ++measuredChars_;
        // Hyphenation is allowed while the characters left plus 8 exceed the line width. With 40
        // elements and a width of 30, index 17 gives 31 and allows it, index 18 gives 30 and does
        // not. Signed 64-bit values keep the subtraction from wrapping.
        const bool hyphenation = count - static_cast<std::int64_t>(i) + 8 > pen.lineWidthChars;
        const bool broke =
            checkWrap(host.span, *builder, i, pen.lineWidthChars - measuredChars_, true, hyphenation, countdown);
        if (broke && countdown == 0) {
            measuredChars_ = pen.lineWidthChars;
        }
        // The countdown runs out over the hyphenated word's characters.
        if (!broke && countdown > 0) {
            --countdown;
        }
    }
}

void KAGTextLayer::putChar(const text::TextHost& host, char16_t code, std::int32_t n)
{
    if (n <= 0) {
        return;
    }
    // The count is cast to a byte below, where 300 would turn into 44.
    if (n > kMaxRepeat) {
        MIREL_LOG_WARN("putChar: repeat count %d clamped to %d", n, kMaxRepeat);
        n = kMaxRepeat;
    }
    auto& pen = layout();
    const bool mayStartLine = !text::TextUtil::isNoLineStart(code, u'\0', true);
    if (measuring_) {
        SpecialGlyphs::appendPageText(code, n, measuredText_);
        measuredChars_ += n;
        if (measuredChars_ >= pen.lineWidthChars && mayStartLine) {
            breakLine(host.span, false, false);
        }
        return;
    }
    const char16_t glyphCode = SpecialGlyphs::glyphFor(code);
    auto builder = makeGlyphBuilder(glyphCode, static_cast<std::uint8_t>(n));
    const SavedCounters saved = saveCounters(pen);
    const auto element = builder->element(0);
    // The page text records the original code, not the substituted glyph code, and does so even
    // when no glyph is found.
    SpecialGlyphs::appendPageText(code, n, pageText_);
    if (element == nullptr || element->glyph == nullptr) {
        return;
    }
    // Runs before charsOnLine grows, so the room passed in does not yet count this character.
    if (mayStartLine) {
        lineFits(host.span, 0, 1, pen.lineWidthChars - pen.charsOnLine);
    }
    // The line grows by all n repeats, while addedCount below grows by one, since the repeats
    // share a single glyph entry.
    pen.charsOnLine += n;
    text::TextGlyph& glyph = *element->glyph;
    glyph.scale = pen.glyphScale;
    // Tracking is paid once per repeat: 0.1 at 30 px with n = 3 gives 9 px, before glyphScale is
    // applied.
    float spacing = pen.tracking * pen.textPx * static_cast<float>(n);
    if (glyphCode == SpecialGlyphs::kDash) {
        spacing *= SpecialGlyphs::dashAdvanceFactor(n);
    } else if (SpecialGlyphs::isIndexed(glyphCode)) {
        const std::int32_t index = SpecialGlyphs::index(glyphCode);
        // An indexed glyph replaces the spacing outright, with its index standing where the repeat
        // count was.
        spacing = pen.textPx * pen.tracking * static_cast<float>(index) * SpecialGlyphs::spacingFactor(index);
    }
    // The pen is at the glyph's left edge, so this must come before penX advances: width 40 at
    // scale 0.5 with penX 100 gives 110.
    glyph.centreX = static_cast<float>(glyph.width) * 0.5f * pen.glyphScale + pen.penX;
    glyph.centreY = pen.penY -
                    (static_cast<float>(glyph.top) - static_cast<float>(glyph.height) / 2.0f) * pen.glyphScale +
                    static_cast<float>(pen.lineHeight);
    pen.penX += builder->advance(0) + spacing * pen.glyphScale;
    // The catch-up comes once the glyph's entry exists, with the line head
    // as it was before the glyph.
    const bool lineHead = pen.atLineHead;
    pen.atLineHead = false;
    ++pen.addedCount;
    addGlyphEntry(element->glyph, false, Kag::isCurrentLineRead());
    catchUp(host, lineHead, saved.base + saved.ruby);
    if (dryRun_) {
        restoreCounters(pen, saved);
        keepEntries();
    } else {
        restoreEntries();
    }
    GlyphAtlas::uploadDirtyPages();
}

} // namespace mirel::app::krkrz
