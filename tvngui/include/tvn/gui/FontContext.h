#pragma once
// The faces of a style's main and sub font, borrowed from a font creator for
// one piece of work (one text request, or one glyph of the story's text
// layer) and sized to the style's pixel size.
#include <cstdint>
#include <functional>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tvn/gui/FontHandle.h"
#include "tvn/gui/FontStyle.h"

namespace tvn::gui {

class GlyphMetricsCache;
class GuiFontCreator;

class FontContext {
public:
    // (character, glyph index of the main face) → the glyph index to load.
    using GlyphIndexOverride = std::function<std::uint32_t(std::uint32_t, std::uint32_t)>;

    // `style` must outlive the context.
    FontContext(GuiFontCreator& creator, const FontStyle& style);
    ~FontContext();
    FontContext(const FontContext&) = delete;
    FontContext& operator=(const FontContext&) = delete;

    const FontStyle& getStyle() const { return *style_; }
    GuiFontCreator& getCreator() const { return creator_; }
    // Null when the label has no face (not loaded, or FreeType refused it
    // for this worker). A sub font equal to the main font shares its face.
    FT_Face getMainFace() const { return mainFace_; }
    FT_Face getSubFace() const { return subFace_; }
    FT_Library getMainLibrary() const { return mainLibrary_; }
    FT_Library getSubLibrary() const { return subLibrary_; }
    std::int32_t getLoadFlags() const { return loadFlags_; }
    // The metrics kept with the borrowed faces; null with the face. The sub
    // face shares the main face's when it is that face.
    GlyphMetricsCache* getMainMetrics() const { return mainMetrics_; }
    GlyphMetricsCache* getSubMetrics() const { return subMetrics_; }

    void setGlyphIndexOverride(GlyphIndexOverride override) { glyphIndexOverride_ = std::move(override); }
    const GlyphIndexOverride& getGlyphIndexOverride() const { return glyphIndexOverride_; }

private:
    GuiFontCreator& creator_;
    const FontStyle* style_;
    FontHandle mainHandle_;
    FontHandle subHandle_;
    FT_Face mainFace_ = nullptr;
    FT_Face subFace_ = nullptr;
    FT_Library mainLibrary_ = nullptr;
    FT_Library subLibrary_ = nullptr;
    std::int32_t loadFlags_ = 0;
    GlyphMetricsCache* mainMetrics_ = nullptr;
    GlyphMetricsCache* subMetrics_ = nullptr;
    GlyphIndexOverride glyphIndexOverride_;
};

} // namespace tvn::gui
