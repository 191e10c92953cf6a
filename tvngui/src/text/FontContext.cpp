/*
 * Holds a style's main and sub font for as long as the context lives and sets their faces to the
 * style's pixel size, ready for glyph loading. The style is kept by pointer, so it must outlive
 * the context.
 */
#include "tvn/gui/FontContext.h"

#include "tvn/gui/GuiFontCreator.h"
#include "GuiFontTable.h"

namespace tvn::gui {

FontContext::FontContext(GuiFontCreator& creator, const FontStyle& style)
    : creator_(creator), style_(&style), loadFlags_(style.nativeHinting ? FT_LOAD_NO_BITMAP : FT_LOAD_FORCE_AUTOHINT)
{
    FontHandle::acquirePair(creator.getFontTable(), style.font, style.subFont, mainHandle_, subHandle_);
    if (FontEntry* main = mainHandle_.entry()) {
        mainFace_ = main->face;
        mainLibrary_ = main->library;
        mainMetrics_ = &main->metrics;
    }
    if (FontEntry* sub = subHandle_.entry()) {
        subFace_ = sub->face;
        subLibrary_ = sub->library;
        subMetrics_ = &sub->metrics;
    } else if (!(style.subFont == orlet::OlQID()) && style.subFont == style.font) {
        // No sub entry, but the same font named twice: the sub side shares the main face, and the
        // size is then set only once.
        subFace_ = mainFace_;
        subLibrary_ = mainLibrary_;
        subMetrics_ = mainMetrics_;
    }
    const auto size = static_cast<FT_UInt>(style.pixelSize);
    if (mainFace_ != nullptr) {
        FT_Set_Pixel_Sizes(mainFace_, 0, size);
    }
    if (subFace_ != nullptr && subFace_ != mainFace_) {
        FT_Set_Pixel_Sizes(subFace_, 0, size);
    }
}

FontContext::~FontContext()
{
    glyphIndexOverride_ = nullptr;
    subHandle_.release();
    mainHandle_.release();
}

} // namespace tvn::gui
