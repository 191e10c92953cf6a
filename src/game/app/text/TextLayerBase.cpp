/*
 * Turns message text into glyph builders and records glyphs as page entries stamped with the
 * current style. The layout state is shared throughout: entries copy their colours, page and shift
 * from it and advance its counters. Each new builder takes over from the current one and carries
 * on from its last element, so a line can span several runs. Line breaks go through the current
 * builder while there is one, and clearing the text drops it, so the next run starts without a
 * predecessor.
 */
#include "game/app/text/TextLayerBase.h"

#include <iterator>

#include <utf8.h>

namespace mirel::app::text {

TextLayerBase::TextLayerBase() = default;

TextLayerBase::~TextLayerBase() = default;

std::u16string TextLayerBase::decodeUtf8(const std::string& text)
{
    const auto valid = utf8::find_invalid(text.begin(), text.end());
    std::u16string decoded;
    // The unchecked conversion relies on the range ending at the first invalid sequence found
    // above.
    utf8::unchecked::utf8to16(text.begin(), valid, std::back_inserter(decoded));
    return decoded;
}

void TextLayerBase::newLine(SpanId /*span*/, bool /*endDryRun*/) {}

void TextLayerBase::restoreEntries() {}

void TextLayerBase::addText(const TextHost& /*host*/, const std::string& /*text*/, std::int32_t /*opacity*/) {}

void TextLayerBase::rewindTo(const std::set<SpanId>* /*spans*/) {}

void TextLayerBase::breakLine(SpanId span, bool endDryRun, bool pending)
{
    if (builder_ != nullptr) {
        builder_->breakAt(span, builder_->size());
    } else {
        newLine(span, endDryRun);
    }
    // Set last, so the caller's value stands whatever the break did to the flag.
    layout_.newLinePending = pending;
}

TextLayerBase::BuilderPtr TextLayerBase::makeRunBuilder(const std::string& text)
{
    // Fetched before builder_ is reassigned, since the old builder may be destroyed then. The
    // factory captures this, so a builder must not make glyphs after the layer is gone.
    auto continuation = builder_ != nullptr ? builder_->lastElement() : nullptr;
    builder_ = std::make_shared<GlyphComponentMeshBuilder>(
        [this](char16_t code, std::uint8_t) { return textFontGlyph(code); }, *this, decodeUtf8(text),
        std::move(continuation), 1, layout_.styleFlags);
    return builder_;
}

TextLayerBase::BuilderPtr TextLayerBase::makeGlyphBuilder(char16_t code, std::uint8_t repeat)
{
    auto continuation = builder_ != nullptr ? builder_->lastElement() : nullptr;
    builder_ = std::make_shared<GlyphComponentMeshBuilder>(
        [this](char16_t glyphCode, std::uint8_t count) { return makeGlyph(glyphCode, count); }, *this,
        std::u16string(1, code), std::move(continuation), repeat, layout_.styleFlags);
    return builder_;
}

// The style is copied, so later layout changes leave this entry alone, while the glyph itself
// stays shared. A read, italic line head without edge colour gets flags 2 + 16 + 4 = 22.
void TextLayerBase::addGlyphEntry(const GlyphPtr& glyph, bool lineHead, bool read)
{
    TextGlyphEntry entry;
    entry.glyph = glyph;
    entry.colour = layout_.colour;
    entry.edgeColour = layout_.edgeColour;
    entry.page = layout_.pageNumber;
    entry.shift = layout_.shift;
    entry.flags = static_cast<std::uint8_t>(
        (read ? TextGlyphEntry::kRead : 0) | (lineHead ? TextGlyphEntry::kLineHead : 0) |
        (layout_.edgeColourOn ? TextGlyphEntry::kEdgeColour : 0) | (layout_.italic ? TextGlyphEntry::kItalic : 0));
    working_.push_back(std::move(entry));
    ++layout_.baseCount;
}

// Counts towards both ruby counters and leaves baseCount untouched.
void TextLayerBase::addRubyEntry(const GlyphPtr& glyph, bool read, std::int32_t rubyBase)
{
    TextGlyphEntry entry;
    entry.glyph = glyph;
    entry.colour = layout_.colour;
    entry.edgeColour = layout_.edgeColour;
    entry.page = layout_.pageNumber;
    entry.shift = layout_.shift;
    entry.rubyBase = rubyBase;
    entry.flags = static_cast<std::uint8_t>(TextGlyphEntry::kRuby | (read ? TextGlyphEntry::kRead : 0) |
                                            (layout_.edgeColourOn ? TextGlyphEntry::kEdgeColour : 0) |
                                            (layout_.italic ? TextGlyphEntry::kItalic : 0));
    working_.push_back(std::move(entry));
    ++layout_.rubyCount;
    ++layout_.pageRubyCount;
}

// Appends to rubyGlyphs_ without emptying it. Codes the ruby font lacks are skipped, so the list
// can be shorter than the text.
void TextLayerBase::buildRubyGlyphs()
{
    for (const char16_t code : decodeUtf8(pendingRuby_)) {
        if (auto glyph = rubyFontGlyph(code)) {
            glyph->code = code;
            rubyGlyphs_.push_back(std::move(glyph));
        }
    }
}

void TextLayerBase::storeRubyPairs(std::int32_t key, const std::vector<RubyPair>& pairs)
{
    runMap_.emplace(key, pairs);
}

// Resets the builder and counters only; the entry lists, pending ruby, pen and style keep their
// values. The hook runs last and so sees the counters at zero.
void TextLayerBase::clearText()
{
    builder_.reset();
    layout_.addedCount = 0;
    layout_.baseCount = 0;
    layout_.rubyCount = 0;
    layout_.pageRubyCount = 0;
    layout_.pageNumber = 0;
    layout_.charsOnLine = 0;
    layout_.pageCounter = 0;
    onTextCleared();
}

} // namespace mirel::app::text
