/*
 * Keeps the pen, the glyph counts and the two entry lists in step while text moves through lines
 * and pages, and makes glyphs from the fonts. Each recorded span state holds the pen and the
 * counts at that point. rewindToSpan collects the recorded spans that lie at or before a given
 * span, and rewindTo cuts the states back to them and restores pen, counts and lists from the last
 * one kept. The lists are expected to hold baseCount plus rubyCount entries, so counts and lists
 * have to change together.
 */
#include "game/app/krkrz/text/FreeTypeFont.h"
#include "game/app/krkrz/text/FreeTypeFontMesh.h"
#include "game/app/krkrz/text/KAGSpecialGlyphs.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace mirel::app::krkrz {
void KAGTextLayer::startNewPage()
{
    if (measuring_) {
        return;
    }
    // baseCount and rubyCount run on across pages; only the page's share is zeroed. updateGlyphs
    // subtracts that share to find the older entries, so with 20 base and 4 ruby entries all 24
    // count as already shown until new text arrives.
    auto& counters = layout();
    ++counters.pageNumber;
    counters.addedCount = 0;
    counters.pageRubyCount = 0;
    counters.pageCounter = 0;
    splitIndex_ = 0;
    dropBuilder();
}

void KAGTextLayer::newLine(SpanId span, bool endDryRun)
{
    auto& pen = layout();
    if (pen.noWrap) {
        return;
    }
    // While measuring, a break goes into the measured text as an ideographic space and a newline,
    // and the pen stays where it is.
    if (measuring_) {
        measuredChars_ = 0;
        measuredText_.push_back(u'\u3000');
        measuredText_.push_back(u'\n');
        return;
    }
    pen.charsOnLine = 0;
    pen.penX = static_cast<float>(left_);
    // A line with enlarged glyphs moves down by the extra height as well: scale 1.5, textPx 40 and
    // lineHeight 60 give 20 + 60 = 80. The state is recorded after the move, so a rewind to this
    // span resumes at the start of the new line.
    pen.penY += (pen.glyphScale - 1.0f) * pen.textPx + static_cast<float>(pen.lineHeight);
    recordSpanState(span);
    pen.atLineHead = true;
    pen.newLinePending = false;
    if (endDryRun) {
        dryRun_ = false;
    }
}

void KAGTextLayer::keepEntries()
{
    // Saves the shown list for restoreEntries and drops the pending entry, so that a later restore
    // does not record its span.
    workingEntries() = displayedEntries();
    entry_.reset();
}

void KAGTextLayer::restoreEntries()
{
    displayedEntries() = workingEntries();
    if (entry_.has_value()) {
        // The pending entry's span is recorded with the current pen and counts, not with those
        // from when the entry was made.
        recordSpanState(entry_->span);
        entry_.reset();
    }
}

void KAGTextLayer::recordSpanState(SpanId span)
{
    const auto& pen = layout();
    const TextSpanState state{span, pen.penX, pen.penY, pen.baseCount, pen.rubyCount, pen.pageRubyCount};
    // Repeated records of one span overwrite each other, leaving the latest pen. Only the last
    // state is compared, so a span that comes back after another gets a second state.
    if (!spanStates_.empty() && spanStates_.back().span == span) {
        spanStates_.back() = state;
    } else {
        spanStates_.push_back(state);
    }
}

void KAGTextLayer::rewindTo(const std::set<SpanId>* spans)
{
    updatedCount_ = 0;
    dryRun_ = false;
    clearText();

    std::size_t kept = 0;
    if (spans != nullptr) {
        // Keeps the unbroken leading part: with states A, B, C and the set {A, C} only A remains.
        // A null set drops all states.
        while (kept < spanStates_.size() && spans->count(spanStates_[kept].span) != 0) {
            ++kept;
        }
    }
    spanStates_.resize(kept);

    auto& pen = layout();
    if (!spanStates_.empty()) {
        const TextSpanState& last = spanStates_.back();
        pen.baseCount = last.baseCount;
        pen.rubyCount = last.rubyCount;
        pen.pageRubyCount = last.pageRubyCount;
        pen.penX = last.penX;
        pen.penY = last.penY;
        // Cuts the list to the length it had when the state was recorded: 10 base and 2 ruby
        // entries give 12. The working list is copied from it, so a later restoreEntries cannot
        // bring the dropped entries back.
        displayedEntries().resize(static_cast<std::size_t>(last.baseCount + last.rubyCount));
        workingEntries() = displayedEntries();
    } else {
        displayedEntries().clear();
        workingEntries().clear();
        pen.penX = static_cast<float>(left_);
        pen.penY = static_cast<float>(top_);
    }

    // The style is not part of a span state, so it goes back to its defaults: white text, edge on
    // with colour 0, scale 1 and no italic.
    pen.atLineHead = true;
    rubyGlyphs().clear();
    rubyPairs().clear();
    pendingRubyText().clear();
    clearRunMap();
    pen.glyphScale = 1.0f;
    pen.colour = 0xffffff;
    pen.edgeColour = 0;
    pen.edgeColourOn = true;
    pen.italic = false;
}

KAGTextLayer::SpanId KAGTextLayer::spanId(const ScenarioSpan* span)
{
    // The address serves purely as an identity and is not turned back into a pointer, so it tells
    // spans apart only as long as they exist.
    return static_cast<SpanId>(reinterpret_cast<std::uintptr_t>(span));
}

void KAGTextLayer::rewindToSpan(const ScenarioSpan* span)
{
    if (span == nullptr) {
        rewindTo(nullptr);
        return;
    }
    // Only spans with a recorded state matter; the walk stops once every
    // recorded span has been looked for.
    std::set<SpanId> recorded;
    for (const TextSpanState& state : spanStates_) {
        recorded.insert(state.span);
    }
    std::set<SpanId> kept;
    // The walk includes span itself. With no recorded states the loop does not run, and the empty
    // set makes rewindTo clear everything.
    for (const ScenarioSpan* at = span; at != nullptr && kept.size() < recorded.size(); at = at->prevSpan()) {
        if (recorded.count(spanId(at)) != 0) {
            kept.insert(spanId(at));
        }
    }
    rewindTo(&kept);
}

void KAGTextLayer::clearGlyphs()
{
    auto& counters = layout();
    counters.baseCount = 0;
    counters.rubyCount = 0;
    counters.pageRubyCount = 0;
    workingEntries().clear();
    displayedEntries().clear();
}

std::int32_t KAGTextLayer::getFadeLevel() const
{
    return blinkOn_ ? blinkLevel_ : kFullLevel;
}

const text::TextGlyphEntry* KAGTextLayer::findLastShownGlyph() const
{
    const auto& entries = displayedEntries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // Ruby is skipped, and the last base entry alone decides: while it is still fading in the
        // result is null, not an earlier glyph. The pointer refers into the displayed list and is
        // invalid once that list changes.
        if ((it->flags & text::TextGlyphEntry::kRuby) != 0) {
            continue;
        }
        const bool shown = it->level > kFullLevel - 1 || (it->flags & text::TextGlyphEntry::kPreShown) != 0;
        return shown ? &*it : nullptr;
    }
    return nullptr;
}

KAGTextLayer::GlyphPtr KAGTextLayer::fontGlyph(const std::shared_ptr<FreeTypeFont>& font, char16_t code,
                                               std::uint8_t repeat) const
{
    if (font == nullptr) {
        return nullptr;
    }
    const auto& style = layout();
    std::shared_ptr<GlyphComponentMesh> mesh =
        font->createGlyphMesh(code, style.edgeColourOn ? 1 : 0, repeat, 0, style.edgeColour);
    if (mesh == nullptr) {
        return nullptr;
    }
    // Position and scale are not set here; the glyph carries only the mesh and its metrics. The
    // metrics are read before the mesh pointer is moved into the glyph.
    auto glyph = std::make_shared<text::TextGlyph>();
    glyph->code = code;
    glyph->repeat = repeat;
    glyph->width = mesh->glyphWidth();
    glyph->height = mesh->glyphHeight();
    glyph->left = mesh->bearingX();
    glyph->top = mesh->bearingY();
    glyph->advance = mesh->advance();
    glyph->mesh = std::move(mesh);
    return glyph;
}

KAGTextLayer::GlyphPtr KAGTextLayer::makeGlyph(char16_t code, std::uint8_t repeat)
{
    if (SpecialGlyphs::fromSpecialFont(code)) {
        return fontGlyph(specialFont_, code, repeat);
    }
    // Ordinary codes try the text font first and fall back to the special font; special codes have
    // no fallback. The result is null when neither gives a mesh.
    if (GlyphPtr glyph = fontGlyph(textFont_, code, repeat)) {
        return glyph;
    }
    return fontGlyph(specialFont_, code, repeat);
}

KAGTextLayer::GlyphPtr KAGTextLayer::textFontGlyph(char16_t code)
{
    return fontGlyph(textFont_, code, glyphRepeat_);
}

KAGTextLayer::GlyphPtr KAGTextLayer::rubyFontGlyph(char16_t code)
{
    return fontGlyph(rubyFont_, code, 1);
}

} // namespace mirel::app::krkrz
