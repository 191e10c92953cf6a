/*
 * Loads one character's glyph, from the main font or else the sub font, and hands its bitmap to a
 * callback, either plain or as a stroked outline. The constructor picks the face and applies bold
 * and slant; the render methods and getters then work on the face's glyph slot. That slot belongs
 * to the face, so loading another glyph from the same face overwrites what this object reads.
 * render() turns the slot's outline into a bitmap, so renderEffect() has to come before it on the
 * same glyph.
 */
#include "tvn/gui/FontGlyph.h"

#include <ft2build.h>
#include FT_BITMAP_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H

#include "orlet/OlLogger.h"
#include "tvn/gui/FontContext.h"

namespace tvn::gui {

namespace {

// Hands one FreeType bitmap to the callback, normalised. A face with bitmap
// strikes can give a 1-, 2- or 4-bit or colour bitmap whose rows are not
// `width` bytes; it is converted to 8-bit coverage first, so that nobody
// reads a row past its end.
bool deliver(FT_Library library, FT_Bitmap& source, FT_Int left, FT_Int top, const FontGlyph::Callback& callback)
{
    FT_Bitmap converted;
    // Initialised up front so that FT_Bitmap_Done is valid on every path, including those where
    // nothing was converted.
    FT_Bitmap_Init(&converted);
    FT_Bitmap* bitmap = &source;
    const bool packed = source.pixel_mode == FT_PIXEL_MODE_GRAY && source.pitch == static_cast<int>(source.width);
    if (!packed && source.rows > 0 && source.width > 0) {
        if (FT_Bitmap_Convert(library, &source, &converted, 1) != 0) {
            FT_Bitmap_Done(library, &converted);
            return false;
        }
        bitmap = &converted;
    }
    GuiFontBitmap out;
    out.buffer = bitmap->buffer;
    out.pitch = bitmap->pitch;
    out.width = static_cast<std::int32_t>(bitmap->width);
    out.rows = static_cast<std::int32_t>(bitmap->rows);
    out.left = left;
    out.top = top;
    out.normalize();
    // The buffer is only good during the call, as a converted bitmap is freed right after it; the
    // callback must copy what it wants to keep. A missing callback counts as not used.
    const bool used = callback && callback(&out);
    FT_Bitmap_Done(library, &converted);
    return used;
}

} // namespace

FontGlyph::FontGlyph(FontContext& context, std::uint32_t character, bool italic)
    : character_(character), italic_(italic)
{
    const std::int32_t flags = context.getLoadFlags();
    if (FT_Face main = context.getMainFace()) {
        glyphIndex_ = FT_Get_Char_Index(main, character);
        if (context.getGlyphIndexOverride()) {
            // The override sees the main font's index and has the last word; returning 0 sends the
            // character to the sub font.
            glyphIndex_ = context.getGlyphIndexOverride()(character, glyphIndex_);
        }
        // A glyph that fails to load leaves the slot holding the previous
        // one, which must not be drawn in its place.
        if (FT_Load_Glyph(main, glyphIndex_, flags) == 0) {
            slot_ = main->glyph;
            library_ = context.getMainLibrary();
        }
    }
    // Index 0 means the main font lacks the character. With no sub face, the main font's own glyph
    // 0 stays in the slot and is drawn.
    if (glyphIndex_ == 0) {
        if (FT_Face sub = context.getSubFace()) {
            // The sub face's glyph 0 stands for a character in neither font.
            glyphIndex_ = FT_Get_Char_Index(sub, character);
            // Dropped before the sub face is tried, so a failed load there leaves no glyph at all
            // instead of the main font's glyph 0.
            slot_ = nullptr;
            library_ = nullptr;
            if (FT_Load_Glyph(sub, glyphIndex_, flags) == 0) {
                slot_ = sub->glyph;
                library_ = context.getSubLibrary();
                fromSub_ = true;
            }
        }
    }
    if (slot_ == nullptr) {
        return;
    }
    const std::uint32_t styleFlags = context.getStyle().flags;
    if ((styleFlags & FontStyle::kBold) != 0) {
        // This changes the slot itself, including its advance, so getAdvance() already counts the
        // added weight.
        FT_GlyphSlot_Embolden(slot_);
    }
    if ((styleFlags & FontStyle::kItalic) != 0 || italic_) {
        FT_GlyphSlot_Oblique(slot_);
    }
}

bool FontGlyph::render(const Callback& callback)
{
    FT_Error error = FT_Err_Invalid_Slot_Handle;
    if (slot_ != nullptr) {
        error = FT_Render_Glyph(slot_, FT_RENDER_MODE_NORMAL);
        if (error == 0 && deliver(library_, slot_->bitmap, slot_->bitmap_left, slot_->bitmap_top, callback)) {
            return true;
        }
    }
    // Also reached with error code 0, when the glyph rendered but the callback was missing or
    // returned false.
    orlet::OlLogger::warn("[tvngui] normal error code:%d character:%x", error, character_);
    return false;
}

// Each step runs only if the one before it succeeded, so `error` keeps the first failure for the
// log line.
bool FontGlyph::renderEffect(const char* name, const Callback& callback, float radius)
{
    FT_Error error = FT_Err_Invalid_Slot_Handle;
    bool used = false;
    FT_Stroker stroker = nullptr;
    FT_Glyph glyph = nullptr;
    if (slot_ != nullptr) {
        error = FT_Stroker_New(library_, &stroker);
    }
    if (error == 0) {
        // FreeType takes the radius in 1/64 pixel: 1.5 becomes 96, and anything below 1/64 is cut
        // to 0.
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(static_cast<int>(radius * 64.0f)), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        error = FT_Get_Glyph(slot_, &glyph);
    }
    if (error == 0) {
        // Takes the outer border (false) and frees the glyph it replaces (true). The bitmap
        // conversion below does the same, so one glyph at most is left to free.
        error = FT_Glyph_StrokeBorder(&glyph, stroker, false, true);
    }
    if (error == 0) {
        error = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true);
    }
    if (error == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        used = deliver(library_, bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top, callback);
    }
    // Both calls accept null, so they also serve the paths that failed early.
    FT_Done_Glyph(glyph);
    FT_Stroker_Done(stroker);
    if (!used) {
        orlet::OlLogger::warn("[tvngui] %s error code:%d character:%x", name, error, character_);
    }
    return used;
}

float FontGlyph::getAdvance() const
{
    // The advance is in 1/64 pixel: 640 gives 10.0.
    return slot_ != nullptr ? static_cast<float>(slot_->advance.x) / 64.0f : 0.0f;
}

std::int32_t FontGlyph::getBitmapWidth() const
{
    return slot_ != nullptr ? static_cast<std::int32_t>(slot_->bitmap.width) : 0;
}

std::int32_t FontGlyph::getBitmapRows() const
{
    return slot_ != nullptr ? static_cast<std::int32_t>(slot_->bitmap.rows) : 0;
}

std::int32_t FontGlyph::getBitmapLeft() const
{
    return slot_ != nullptr ? slot_->bitmap_left : 0;
}

std::int32_t FontGlyph::getBitmapTop() const
{
    return slot_ != nullptr ? slot_->bitmap_top : 0;
}

// Unlike getAdvance(), both bearings are returned in raw 1/64 pixel units: 96 means 1.5 pixels.
std::int32_t FontGlyph::getBearingX() const
{
    return slot_ != nullptr ? static_cast<std::int32_t>(slot_->metrics.horiBearingX) : 0;
}

std::int32_t FontGlyph::getBearingY() const
{
    return slot_ != nullptr ? static_cast<std::int32_t>(slot_->metrics.horiBearingY) : 0;
}

} // namespace tvn::gui
