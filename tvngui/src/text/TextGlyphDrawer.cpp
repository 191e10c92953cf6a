/*
 * Turns measured lines of text into blits on the sprite's layers. drawLine walks the units of one
 * line: readCode takes the control codes and changes the drawing state, and other characters
 * become glyphs that go to the ruby collector or to drawGlyph. Colour, scale, spacing, italic and
 * the ruby part carry over from line to line, as does the caller's position. The lines must
 * therefore be drawn in order, from the first, with one drawer for the whole text.
 */
#include "TextGlyphDrawer.h"

#include <algorithm>
#include <map>

#include "tvn/gui/FontContext.h"
#include "tvn/gui/FontGlyph.h"
#include "tvn/gui/GuiFontBitmap.h"

namespace tvn::gui {

namespace {

std::uint32_t hexDigitValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (unit >= u'a' && unit <= u'f') {
        return unit - u'a' + 10;
    }
    if (unit >= u'A' && unit <= u'F') {
        return unit - u'A' + 10;
    }
    // A bad digit gives F instead of an error, so a malformed code still yields a colour; six bad
    // digits give white.
    return 15;
}

// One character from `pos`: a surrogate pair is read as one code point.
char32_t readCharacter(std::u16string_view text, std::size_t& pos)
{
    const char16_t unit = text[pos++];
    if (unit >= 0xD800 && unit <= 0xDBFF && pos < text.size() && text[pos] >= 0xDC00 && text[pos] <= 0xDFFF) {
        const char16_t low = text[pos++];
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate
        // without its partner is returned as it stands and takes one unit.
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
    }
    return unit;
}

// The pen offset a font's CodeParam gives a character, in pixels.
struct PenOffset {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The table holds fractions of the font's size: X of the largest advance, Y of the font height.
// The cast cuts towards zero, so X 0.1 with an advance of 24 gives 2 pixels and -0.1 gives -2. A
// font without parameters or without an entry for the character gives no offset.
PenOffset codeOffsetOf(const FontParam* param, char32_t character, const FontMeasures& measures)
{
    if (param == nullptr) {
        return {};
    }
    const auto found = param->codes.find(static_cast<std::int32_t>(character));
    if (found == param->codes.end()) {
        return {};
    }
    return {static_cast<std::int32_t>(found->second.X * float(measures.maxAdvance)),
            static_cast<std::int32_t>(found->second.Y * float(measures.fontHeight))};
}

} // namespace

std::uint32_t parseColourDigits(std::u16string_view digits)
{
    std::uint32_t channels[3] = {};
    for (std::size_t i = 0; i < textcode::kColorDigits; ++i) {
        const std::uint32_t digit = i < digits.size() ? hexDigitValue(digits[i]) : 15;
        channels[i / 2] = channels[i / 2] * 16 + digit;
    }
    // Red ends up in the lowest byte. "FF8000" gives the channels 255, 128 and 0, so the result is
    // 255 + 256 × 128 = 33023.
    return channels[0] + 256 * channels[1] + 65536 * channels[2];
}

// The drawer keeps references to its arguments, so they must outlive it, and request.sprite must
// not be null.
TextGlyphDrawer::TextGlyphDrawer(FontContext& context, const FontRequest& request, const FontMeasures& measures)
    : context_(context),
      request_(request),
      measures_(measures),
      sprite_(*request.sprite),
      ruby_(request.sprite->ruby(), request.style)
{
}

void TextGlyphDrawer::drawLine(std::u16string_view text, std::size_t& pos, const TextLine& line, std::int32_t lineIndex)
{
    // A negative count is taken as 0, and the end is held inside the text, so the reads below stay
    // in range.
    const std::size_t end = std::min(text.size(), pos + static_cast<std::size_t>(std::max(0, line.units)));
    // Only the pen's x restarts for each line, at the offset that alignment gave it.
    penX_ = line.xOffset;
    while (pos < end) {
        if (readCode(text, pos)) {
            continue;
        }
        const char32_t character = readCharacter(text, pos);
        FontGlyph glyph(context_, character, italic_);
        if (rubyPart_ == RubyPart::Text) {
            // Ruby glyphs take the slots measuring reserved; the pen stays.
            ruby_.drawRubyGlyph(glyph, baselineOf(glyph), lineIndex);
            continue;
        }
        drawGlyph(glyph, line, lineIndex);
    }
}

// Codes with an argument move `pos` themselves and return at once; single-unit codes break out to
// the shared step at the end. `pos` must be inside the text. The units taken must agree with what
// LineMeasurer::readCode counts, or later lines would start at the wrong unit.
bool TextGlyphDrawer::readCode(std::u16string_view text, std::size_t& pos)
{
    switch (text[pos]) {
    case textcode::kColor: {
        // At the end of the text fewer than six digits may remain; parseColourDigits fills in the
        // rest.
        const std::size_t digits = std::min(textcode::kColorDigits, text.size() - pos - 1);
        colour_ = parseColourDigits(text.substr(pos + 1, digits));
        if (!firstColour_) {
            firstColour_ = colour_;
        }
        pos += 1 + digits;
        return true;
    }
    case textcode::kColorRestore:
        colour_ = firstColour_.value_or(kWhite);
        break;
    case textcode::kScale: {
        ++pos;
        const float scale = readCodeNumber(text, pos, textcode::kScale);
        // An unparsable scale (0) means no scale, not an invisible glyph.
        scale_ = scale > 0.0f ? scale : 1.0f;
        return true;
    }
    case textcode::kScaleEnd:
        scale_ = 1.0f;
        break;
    case textcode::kSpacing:
        ++pos;
        spacing_ = readCodeNumber(text, pos, textcode::kSpacing);
        return true;
    case textcode::kSpacingEnd:
        spacing_ = 0.0f;
        break;
    case textcode::kItalicOn:
        italic_ = true;
        break;
    case textcode::kItalicOff:
        italic_ = false;
        break;
    case textcode::kRuby:
    case textcode::kRubyPerGlyph:
        // The first code of a block opens its ruby text, the second its
        // base text; another one after the base text starts a new block.
        if (rubyPart_ == RubyPart::Text) {
            rubyPart_ = RubyPart::Base;
        } else {
            // Closing first ends a block that had no end code of its own before the next one
            // opens.
            ruby_.close();
            ruby_.open(text[pos] == textcode::kRubyPerGlyph);
            rubyPart_ = RubyPart::Text;
        }
        break;
    case textcode::kRubyEnd:
    case textcode::kRubyEndAlt:
        ruby_.close();
        rubyPart_ = RubyPart::None;
        break;
    // Measuring counts a line feed as the first unit of the line it opens, so it turns up here and
    // is skipped without drawing.
    case textcode::kLineFeed:
        break;
    default:
        return false;
    }
    ++pos;
    return true;
}

void TextGlyphDrawer::drawGlyph(FontGlyph& glyph, const TextLine& line, std::int32_t lineIndex)
{
    // The offset moves only where this glyph is drawn. The pen and the position given to the ruby
    // collector leave it out, so later glyphs do not shift.
    const PenOffset offset =
        codeOffsetOf(glyph.isFromSubFace() ? request_.subParam : request_.mainParam, glyph.getCharacter(), measures_);
    const std::int32_t penX = penX_ + offset.x;
    const std::int32_t penY = line.y + offset.y;
    const bool rubySpace = (request_.style.flags & textflag::kRubySpace) != 0;
    // Ruby space pushes the baseline down to leave room above the text. With ruby height 10, face
    // baseline 20 and penY 30 the baseline is 60, and a bitmap whose top is 18 starts at row 42.
    const std::int32_t baselineY =
        (rubySpace ? static_cast<std::int32_t>(measures_.rubyHeight) : 0) + baselineOf(glyph) + penY;

    using Blit = void (GuiFontSprite::*)(std::int32_t, std::int32_t, const GuiFontBitmap&, float, std::int32_t,
                                         GuiFontGlyphRecord*);
    struct Effect {
        const char* name;
        std::int32_t radius;
        Blit blit;
    };
    const FontStyle& style = request_.style;
    const Effect effects[] = {
        {"outline", style.outline, &GuiFontSprite::blitOutline},
        {"outlineMiddle", style.outlineMiddle, &GuiFontSprite::blitOutlineMiddle},
        {"outlineBack", style.outlineBack, &GuiFontSprite::blitOutlineBack},
        {"dropshadow", style.dropShadow, &GuiFontSprite::blitDropShadow},
        {"blur", style.blur, &GuiFontSprite::blitBlur},
    };
    // Effects first: rendering the glyph turns its outline into a bitmap.
    for (const Effect& effect : effects) {
        if (effect.radius <= 0) {
            continue;
        }
        glyph.renderEffect(
            effect.name,
            [&](GuiFontBitmap* bitmap) {
                (sprite_.*effect.blit)(penX + bitmap->left, baselineY - bitmap->top, *bitmap, scale_, lineIndex,
                                       nullptr);
                return true;
            },
            static_cast<float>(effect.radius));
    }
    // Only the normal blit fills this record, which the ruby collector needs for base glyphs; the
    // effects pass null.
    GuiFontGlyphRecord record;
    glyph.render([&](GuiFontBitmap* bitmap) {
        sprite_.blitNormal(penX, bitmap->left, baselineY - bitmap->top, *bitmap, colour_, scale_, lineIndex, &record);
        return true;
    });
    // This must come before the pen moves, because the collector is given the position where the
    // glyph starts.
    if (rubyPart_ == RubyPart::Base) {
        ruby_.addBaseGlyph(penX_, runningX_, line.y, record);
    }
    const std::int32_t advance = advanceOf(glyph);
    penX_ += advance;
    runningX_ += advance;
}

std::int32_t TextGlyphDrawer::baselineOf(const FontGlyph& glyph) const
{
    return glyph.isFromSubFace() ? measures_.subBaseline : measures_.mainBaseline;
}

std::int32_t TextGlyphDrawer::advanceOf(const FontGlyph& glyph) const
{
    auto advance = static_cast<std::int32_t>(glyph.getAdvance());
    if (spacing_ != 0.0f) {
        advance += spacingAdvance(spacing_, measures_.maxAdvance);
    }
    // Fixed pitch sets a lower bound, not an equal width: at pixel size 24 an advance of 20
    // becomes 26, but one of 30 stays 30.
    if (request_.fixedPitch) {
        advance = std::max(advance, request_.style.pixelSize + 2);
    }
    return advance;
}

} // namespace tvn::gui
