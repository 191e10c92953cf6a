#pragma once
// The special glyphs of the scenario text: which glyph a code is drawn as
// and from which font, the codes it leaves in the page text for the
// backlog, the spacing tables, and the vertex corrections that the quad
// building applies to them.
#include <cstdint>
#include <vector>

#include "game/app/krkrz/Renderer/MeshVertex.h"

namespace mirel::app::krkrz::SpecialGlyphs {

constexpr char16_t kDash = 0x21AC;
constexpr char16_t kBox = 0x21A0;
constexpr char16_t kNote = 0x21E5;

// The glyph a code is drawn as: U+2014 the dash, U+25A0 the box, U+266A the
// note; any other code itself.
char16_t glyphFor(char16_t code);
// The glyph comes from the special-glyph font rather than the text font.
bool fromSpecialFont(char16_t glyph);
// The index of the spacing and squeeze tables (3 for unlisted codes).
std::int32_t index(char16_t glyph);
// U+20A0 to U+20A5 and U+21BB to U+21BE.
bool isIndexed(char16_t glyph);
// Appends the page text codes of `code` repeated n times.
void appendPageText(char16_t code, std::int32_t n, std::vector<char16_t>& out);

// Tables by repeat count or index, 1-based; the values outside are noted.
float dashAdvanceFactor(std::int32_t n);               // 1 outside 1 to 25
float spacingFactor(std::int32_t index);               // 1 outside 1 to 16
float squeeze(std::int32_t index);                     // 0.16 outside 1 to 16
float boxSqueeze(std::int32_t n);                      // 0.16 outside 1 to 12
float dashRightFactor(std::int32_t n, bool interlude); // 1 outside 1 to 25
float dashLeftFactor(std::int32_t n);                  // 1 outside 1 to 25
float dashRightFactorOther(std::int32_t n);            // 1 outside 1 to 25

// Vertex corrections of a glyph's local vertices. `language` is the
// engine's language index, `textMode` the text layer's.
void applyShape(std::vector<MeshVertex>& vertices, char16_t glyph, std::int32_t repeat, std::int32_t textMode,
                std::int32_t language);
// Italic: every even-numbered vertex right by the box height x slope x 0.95.
void applyItalic(std::vector<MeshVertex>& vertices, float italicSlope);
// Every vertex moved up by percent / 100 of the box height.
void applyShift(std::vector<MeshVertex>& vertices, std::int32_t percent);

} // namespace mirel::app::krkrz::SpecialGlyphs
