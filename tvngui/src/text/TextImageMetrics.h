#pragma once
// The metrics a request is measured with: the font measures of its style and
// each glyph's metrics from the pre-rendered sets or the faces a FontContext
// borrowed.
#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "GlyphMetricsCache.h"
#include "GuiFontConfig.h"
#include "TextImageLayout.h"

namespace tvn::gui {

class FontContext;
class GuiFontCreator;

// Needs the context's main face.
FontMeasures computeFontMeasures(const FontContext& context, const FontRequest& request);

// Glyph metrics from, in order: the main font's pre-rendered set, the sub
// font's (only when the main font has one), the main face, the sub face.
class FaceMetricsSource : public GlyphMetricsSource {
public:
    FaceMetricsSource(const GuiFontCreator& creator, const FontContext& context);

    void setItalic(bool italic) override;
    bool find(char32_t character, bool needInkRight, GlyphMetrics& metrics) override;

private:
    // Through the face's cache: a glyph is loaded and hinted only the first
    // time its key is asked (or when its ink edge is first needed).
    bool findInFace(FT_Face face, GlyphMetricsCache* cache, char32_t character, bool needInkRight,
                    GlyphMetrics& metrics) const;
    GlyphMetricsCache::Metrics loadFromFace(FT_Face face, char32_t character, bool needInkRight) const;

    const GuiFontCreator& creator_;
    const FontContext& context_;
    const PreRenderSet* mainSet_ = nullptr;
    const PreRenderSet* subSet_ = nullptr;
    bool italic_ = false;
};

} // namespace tvn::gui
