/*
 * Lays out a run of UTF-16 code units lazily, so that line breaking can ask where a character
 * would end before it is placed. Each element starts where the one before it ends, and the first
 * starts at the end of the continuation, if there is one. A break cuts that chain back to zero and
 * then has the layer open a new line.
 */
#include "game/app/text/TextLayerBase.h"
#include "game/app/text/TextUtil.h"

namespace mirel::app::text {

using Builder = TextLayerBase::GlyphComponentMeshBuilder;

Builder::GlyphComponentMeshBuilder(Factory factory, TextLayerBase& layer, std::u16string codes, ElementPtr continuation,
                                   std::uint8_t repeat, std::uint8_t flags)
    : factory_(std::move(factory)),
      layer_(layer),
      codes_(std::move(codes)),
      continuation_(std::move(continuation)),
      repeat_(repeat),
      flags_(flags),
      noBreakWord_(TextUtil::containsNoBreakWord(codes_))
{
}

float Builder::unscaledAdvance(const Element& element) const
{
    if (element.glyph == nullptr) {
        return 0.0f;
    }
    const TextGlyph& glyph = *element.glyph;
    // The dash gains 2 before the repeat count multiplies it: an advance of 20 repeated 3 times
    // gives 66 instead of 60.
    float advance = glyph.code == kDashCode ? static_cast<float>((glyph.advance + 2) * element.repeat)
                                            : static_cast<float>(element.repeat * glyph.advance);
    if ((flags_ & kShrineStyle) != 0) {
        advance += 4.0f;
    }
    return advance;
}

Builder::ElementPtr Builder::element(std::size_t i)
{
    if (i >= codes_.size()) {
        return nullptr;
    }
    const auto& layout = layer_.layout();
    while (elements_.size() <= i) {
        auto made = std::make_shared<Element>();
        const ElementPtr& previous = elements_.empty() ? continuation_ : elements_.back();
        made->startX = previous != nullptr ? previous->endX : 0.0f;
        made->repeat = repeat_;
        made->glyph = factory_(codes_[elements_.size()], repeat_);
        if (made->glyph != nullptr) {
            // The code has to be set before unscaledAdvance runs, because the dash test there
            // reads it.
            made->glyph->code = codes_[elements_.size()];
            made->endX = (unscaledAdvance(*made) + layout.tracking * layout.textPx) * layout.glyphScale + made->startX;
        } else {
            // A glyph missing from its font takes no room; the layout skips it.
            made->endX = made->startX;
        }
        elements_.push_back(std::move(made));
    }
    return elements_[i];
}

// Leaves out the tracking that endX includes; layoutElement adds it to the pen separately.
float Builder::advance(std::size_t i)
{
    const ElementPtr made = element(i);
    return made != nullptr ? unscaledAdvance(*made) * layer_.layout().glyphScale : 0.0f;
}

void Builder::breakAt(SpanId span, std::size_t i)
{
    const ElementPtr before = i == 0 ? continuation_ : element(i - 1);
    const float shift = before != nullptr ? before->endX : 0.0f;
    for (std::size_t j = i; j < elements_.size(); ++j) {
        elements_[j]->startX -= shift;
        elements_[j]->endX -= shift;
    }
    // Elements made later start from this end. With ends 20 and 40 and a break at index 2, the
    // third element then starts at 0, whether it was already made (shifted by 40) or is still to
    // come.
    if (before != nullptr) {
        before->endX = 0.0f;
    }
    layer_.newLine(span, false);
}

Builder::ElementPtr Builder::lastElement() const
{
    return elements_.empty() ? continuation_ : elements_.back();
}

} // namespace mirel::app::text
