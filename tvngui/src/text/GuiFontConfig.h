#pragma once
// The files that configure a font creator's fonts, read from memory: the font
// configuration ("Font.cfg" or "Font_%s.cfg"), "prohibited.xml" and the
// pre-rendered glyph files. The creator applies what is read here; nothing in
// this file touches a font.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "GuiGlyphKey.h"

namespace tvn::gui {

// A character's pen offset, in multiples of the font's maximum advance (X)
// and pixel height (Y).
struct CodeParam {
    float X = 0.0f;
    float Y = 0.0f;
};

// The settings of one font label. Field names are those of the file.
struct FontParam {
    float FixedLineBreak = 0.0f;
    float LineBreak = 0.0f;
    float Ruby = 0.5f;
    float OffsetY = 0.0f;
    float SubOffset = 0.0f;
    bool Parent = false;
    std::map<std::int32_t, CodeParam> codes;
};

// One pre-rendered glyph file, kept whole; `key` is the hash of the style
// key in its header.
struct PreRenderSet {
    std::string path;
    std::vector<std::uint8_t> bytes;
    std::uint32_t key = 0;
};

// One "FontParam" of a configuration that names both a label and a file.
struct FontConfigEntry {
    std::string label;
    // Relative to the font folder, as written.
    std::string file;
    // LineBreak 0 already made 1.5.
    FontParam param;
    // Relative to the font folder, in file order.
    std::vector<std::string> preRenderFiles;
};

struct FontConfigDocument {
    // The tinyxml2 error code; 0 when the document parsed.
    int xmlError = 0;
    bool hasRoot = false;
    bool hasList = false;
    // The usable ones, in file order.
    std::vector<FontConfigEntry> entries;
};

// The line-break rules of "prohibited.xml" as UTF-16 units.
struct ProhibitedChars {
    int xmlError = 0;
    bool hasRoot = false;
    bool hasLineHead = false;
    bool hasLineEnd = false;
    std::vector<std::uint16_t> lineHead;
    std::vector<std::uint16_t> lineEnd;
};

// The metrics the creator takes from a pre-rendered glyph entry (26.6 fixed
// point except the ink edge, in pixels).
struct PreRenderedMetrics {
    std::int32_t height = 0;
    std::int32_t top = 0;
    std::int32_t advance = 0;
    std::uint16_t inkRight = 0;
};

FontConfigDocument parseFontConfig(std::string_view xml);
ProhibitedChars parseProhibitedChars(std::string_view xml);

// A decimal number from the start of the text (after blanks), else 0.
float parseLeadingNumber(std::string_view text);
// The configuration under `folder` (ending in '/'): "Font_%s.cfg" with the
// language's code when `exists` is given, the language is not 0 and `exists`
// says yes for it; else "Font.cfg".
std::string chooseFontConfigPath(const std::string& folder, std::int32_t language,
                                 const std::function<bool(const char*)>& exists);
// A name from a configuration may only lead below the font folder: false for
// an empty or absolute name, a ".." part or a NUL.
bool isSafeFontFileName(std::string_view name);

// Whether a pre-rendered glyph file can be indexed safely: at least the
// header, the entry table inside the file, codes strictly ascending and every
// data offset inside the file.
bool isValidPreRenderedFile(std::span<const std::uint8_t> file);
PreRenderedMetrics readPreRenderedMetrics(const PreRenderedGlyph& glyph);

} // namespace tvn::gui
