/*
 * Supplies what measuring needs from fonts: whole-line measures computed from the sized main and
 * sub faces, and metrics for single glyphs. A glyph is looked for in the pre-rendered sets first
 * and in the FreeType faces after, and the first source that has it wins. The sets are chosen by
 * setItalic, so until it has run both set pointers are null and only the faces answer. Face
 * lookups go through a cache keyed by character, size, load flags, style bits and slant, so a
 * slant change needs no clearing.
 */
#include "TextImageMetrics.h"

#include <cmath>

#include <ft2build.h>
#include FT_GLYPH_H
#include FT_SYNTHESIS_H

#include "tvn/gui/FontContext.h"
#include "tvn/gui/GuiFontCreator.h"
#include "GuiGlyphKey.h"

namespace tvn::gui {

namespace {

// y_ppem × ascender / units_per_EM, halves rounded up.
std::int32_t baselineOf(FT_Face face)
{
    // A face without scalable outlines can report an em size of 0, which must not become the
    // divisor.
    if (face == nullptr || face->units_per_EM == 0) {
        return 0;
    }
    // At 24 pixels per em, an ascender of 1900 in an em of 2048 gives 22.27, so the baseline is
    // 22.
    const double exact =
        static_cast<double>(face->size->metrics.y_ppem) * face->ascender / static_cast<double>(face->units_per_EM);
    return static_cast<std::int32_t>(std::floor(exact + 0.5));
}

// Sets match a style by the 4-byte key {size, size, bold, italic}.
const PreRenderSet* findSet(const GuiFontCreator& creator, const orlet::OlQID& label, std::int32_t pixelSize, bool bold,
                            bool italic)
{
    const GuiFontCreator::PreRenderSets* sets = creator.findPreRenderSets(label);
    if (sets == nullptr) {
        return nullptr;
    }
    GuiGlyphKey key;
    key.bytes[0] = static_cast<std::uint8_t>(pixelSize);
    key.bytes[1] = static_cast<std::uint8_t>(pixelSize);
    key.bytes[2] = bold ? 1 : 0;
    key.bytes[3] = italic ? 1 : 0;
    const auto found = sets->find(hashGlyphKey(&key));
    // The map keeps ownership; the raw pointer is good only while the set stays in it.
    return found != sets->end() ? found->second.get() : nullptr;
}

// Writes `metrics` only on a hit, so a miss leaves it ready for the next source. A null set counts
// as a miss, which lets find pass its set pointers unchecked.
bool findInSet(const PreRenderSet* set, char32_t character, GlyphMetrics& metrics)
{
    if (set == nullptr) {
        return false;
    }
    const PreRenderedGlyph glyph = findPreRenderedGlyph(set->bytes, character);
    if (glyph.entry == nullptr) {
        return false;
    }
    const PreRenderedMetrics values = readPreRenderedMetrics(glyph);
    metrics.advance = values.advance;
    metrics.bearingY = values.top;
    metrics.height = values.height;
    metrics.inkRight = values.inkRight;
    return true;
}

} // namespace

FontMeasures computeFontMeasures(const FontContext& context, const FontRequest& request)
{
    FontMeasures measures;
    FT_Face main = context.getMainFace();
    if (main == nullptr) {
        return measures;
    }
    const FT_Size_Metrics& size = main->size->metrics;
    // FreeType gives these in 1/64 pixel, with the descender negative below the baseline: 1216 and
    // -320 make 1536, or 24 pixels.
    measures.fontHeight = static_cast<std::int32_t>((size.ascender - size.descender) / 64);
    measures.maxAdvance = static_cast<std::int32_t>(size.max_advance / 64);
    measures.mainBaseline = baselineOf(main);
    FT_Face sub = context.getSubFace();
    // With a parent request or no sub face, sub glyphs start from the main baseline; the offset
    // below still applies to them.
    measures.subBaseline = request.parent || sub == nullptr ? measures.mainBaseline : baselineOf(sub);
    if (request.subOffset != 0.0f) {
        // The offset is a fraction of the font height, truncated toward zero: 0.1 of 24 pixels
        // moves the baseline by 2.
        measures.subBaseline += static_cast<std::int32_t>(request.subOffset * static_cast<float>(measures.fontHeight));
    }
    measures.rubyHeight = static_cast<float>(measures.fontHeight) * request.ruby;
    return measures;
}

// Both arguments are kept by reference and must outlive the source.
FaceMetricsSource::FaceMetricsSource(const GuiFontCreator& creator, const FontContext& context)
    : creator_(creator), context_(context)
{
}

void FaceMetricsSource::setItalic(bool italic)
{
    italic_ = italic;
    const FontStyle& style = context_.getStyle();
    const bool bold = (style.flags & FontStyle::kBold) != 0;
    mainSet_ = findSet(creator_, style.font, style.pixelSize, bold, italic);
    // find asks the sub set before the main face. Without the test for a main set, a pre-rendered
    // sub glyph would replace one the main face has.
    subSet_ = mainSet_ != nullptr && !(style.subFont == orlet::OlQID())
                  ? findSet(creator_, style.subFont, style.pixelSize, bold, italic)
                  : nullptr;
}

bool FaceMetricsSource::find(char32_t character, bool needInkRight, GlyphMetrics& metrics)
{
    metrics = GlyphMetrics();
    if (findInSet(mainSet_, character, metrics)) {
        return true;
    }
    if (findInSet(subSet_, character, metrics)) {
        metrics.fromSub = true;
        return true;
    }
    if (findInFace(context_.getMainFace(), context_.getMainMetrics(), character, needInkRight, metrics)) {
        return true;
    }
    FT_Face sub = context_.getSubFace();
    if (sub != context_.getMainFace() && findInFace(sub, context_.getSubMetrics(), character, needInkRight, metrics)) {
        metrics.fromSub = true;
        return true;
    }
    return false;
}

GlyphMetricsCache::Metrics FaceMetricsSource::loadFromFace(FT_Face face, char32_t character, bool needInkRight) const
{
    GlyphMetricsCache::Metrics loaded;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // Index 0 is the font's missing-glyph shape, so it counts as not having the character and lets
    // the next source be tried.
    if (index == 0 || FT_Load_Glyph(face, index, context_.getLoadFlags()) != 0) {
        return loaded;
    }
    FT_GlyphSlot slot = face->glyph;
    // Both styles change the slot before anything is read from it: emboldening grows the advance
    // and height, and slanting can move the ink's right edge.
    if ((context_.getStyle().flags & FontStyle::kBold) != 0) {
        FT_GlyphSlot_Embolden(slot);
    }
    if (italic_) {
        FT_GlyphSlot_Oblique(slot);
    }
    loaded.found = true;
    loaded.advance = static_cast<std::int32_t>(slot->advance.x);
    loaded.bearingY = static_cast<std::int32_t>(slot->metrics.horiBearingY);
    loaded.height = static_cast<std::int32_t>(slot->metrics.height);
    if (needInkRight) {
        // Set before the copy is tried, so a failed copy still leaves a known edge and findInFace
        // does not load the glyph again each time.
        loaded.inkRight = 0;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(slot, &glyph) == 0) {
            FT_BBox box;
            // The box is in whole pixels with its right side rounded up, so ink ending at 10.2
            // gives 11.
            FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &box);
            loaded.inkRight = static_cast<std::int32_t>(box.xMax);
            FT_Done_Glyph(glyph);
        }
    }
    return loaded;
}

bool FaceMetricsSource::findInFace(FT_Face face, GlyphMetricsCache* cache, char32_t character, bool needInkRight,
                                   GlyphMetrics& metrics) const
{
    if (face == nullptr) {
        return false;
    }
    const FontStyle& style = context_.getStyle();
    // The request's style bits reach the main face's style flags, which
    // loading reads too.
    const GlyphMetricsCache::Key key{character, style.pixelSize, context_.getLoadFlags(),
                                     style.flags & textflag::kFaceStyleBits, italic_};
    const GlyphMetricsCache::Metrics* known = cache != nullptr ? cache->find(key) : nullptr;
    GlyphMetricsCache::Metrics loaded;
    // A stored miss is final and is not loaded again. A stored hit is reloaded only when the ink
    // edge is wanted and was not computed before.
    if (known == nullptr || (known->found && needInkRight && !known->inkRight)) {
        loaded = loadFromFace(face, character, needInkRight);
        // `loaded` is declared outside this block because, without a cache, `known` points at it
        // until the end of the method.
        known = cache != nullptr ? &cache->store(key, loaded) : &loaded;
    }
    if (!known->found) {
        return false;
    }
    metrics.advance = known->advance;
    metrics.bearingY = known->bearingY;
    metrics.height = known->height;
    if (needInkRight) {
        metrics.inkRight = known->inkRight.value_or(0);
    }
    return true;
}

} // namespace tvn::gui
