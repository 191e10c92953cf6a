#pragma once
// Inline rich-text tags of GUI texts and the one-byte control codes they
// become. The text node converts the tags; the font creator reads the codes
// while it lays the text out and draws it, so both sides share this alphabet.
//
// The three conversions run in this order on a copy of the text: the colour
// tags, the closing colour tags (only when an opening one was found), then the
// other tags in one pass.
#include <string>

namespace tvn::gui {

// 0x02 and six hexadecimal characters (red, green, blue): a coloured run.
inline constexpr char kTextCodeColor = 0x02;
// The colour of the text's first colour code comes back.
inline constexpr char kTextCodeColorEnd = 0x03;
// 0x04, a decimal value, 0x04: a scaled run, ended by 0x05.
inline constexpr char kTextCodeScale = 0x04;
inline constexpr char kTextCodeScaleEnd = 0x05;
inline constexpr char kTextCodeItalic = 0x06;
inline constexpr char kTextCodeItalicEnd = 0x07;
// 0x11, the reading, 0x11, then the base text up to 0x12.
inline constexpr char kTextCodeRuby = 0x11;
inline constexpr char kTextCodeRubyEnd = 0x12;
// 0x13, the reading, 0x13: the alternative ruby form, also ended by 0x12.
inline constexpr char kTextCodeRubyAlt = 0x13;
// 0x15, a decimal factor of the font's maximum advance, 0x15: extra spacing
// up to 0x16.
inline constexpr char kTextCodeSpacing = 0x15;
inline constexpr char kTextCodeSpacingEnd = 0x16;

// Replaces every complete "<font color="#RRGGBB"> by 0x02 and the six colour
// characters; true when at least one was found. A tag cut off by the end of
// the text stays as written.
bool convertColorTags(std::string& text);

// Replaces every "</font>" by 0x03; true when at least one was found.
bool convertColorEndTags(std::string& text);

// Replaces the ruby, spacing, scale and italic tags in one pass. Sets
// `hasRuby` when a ruby group of either form was opened and never clears it.
// A tag whose value or reading is not closed before the end of the text stays
// as written.
void convertRichTags(std::string& text, bool& hasRuby);

} // namespace tvn::gui
