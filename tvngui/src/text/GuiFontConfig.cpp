/*
 * Turns the font configuration, the line-break lists and glyph files into plain values, working
 * only on memory the caller passes in. The XML readers parse into a local document and copy out
 * what they keep, so results stay valid after it is gone; flags tell the caller how far a reading
 * got. Numbers go through lenient readers that yield 0 instead of failing. Glyph files are first
 * checked as a whole, and single entries are then read at fixed offsets without further checks.
 */
#include "GuiFontConfig.h"

#include <tinyxml2.h>
#include <utf8.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "GuiLocale.h"

namespace tvn::gui {

namespace {

// The count's offset is from the start of the file; the others are from the start of an entry, so
// the two eights do not clash.
constexpr std::size_t kSetEntryCountAt = 8;
constexpr std::size_t kSetHeightAt = 8;
constexpr std::size_t kSetTopAt = 16;
constexpr std::size_t kSetAdvanceAt = 20;
constexpr std::size_t kSetInkRightAt = 42;
constexpr std::size_t kSetDataOffsetAt = 44;

// Assembles the word byte by byte, lowest first, so neither alignment nor the host's byte order
// matters: 2C 01 00 00 reads as 300.
std::uint32_t readSetWord(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// A value element without text (or with an empty section) counts as
// absent.
bool configTextOf(const tinyxml2::XMLElement& element, std::string_view& text)
{
    // The view points into the document's own memory, so callers must copy it before the document
    // goes. On false, `text` keeps its former value.
    const char* value = element.GetText();
    if (value == nullptr || *value == '\0') {
        return false;
    }
    text = value;
    return true;
}

// An integer from the start of the text (after blanks), else 0; out of range
// is clamped, as the C library's reading does.
long parseLeadingCode(std::string_view text)
{
    // The C function needs a terminating NUL, which a view does not promise; the copy supplies it.
    std::string copy(text);
    return std::strtol(copy.c_str(), nullptr, 10);
}

// Of two entries for one code the first stays; code 0 is no character.
void readCodeParams(const tinyxml2::XMLElement& list, std::map<std::int32_t, CodeParam>& codes)
{
    // A second list within the same font replaces the first instead of adding to it.
    codes.clear();
    for (const tinyxml2::XMLElement* item = list.FirstChildElement("CodeParam"); item != nullptr;
         item = item->NextSiblingElement()) {
        std::int32_t code = 0;
        CodeParam param;
        std::string_view text;
        for (const tinyxml2::XMLElement* value = item->FirstChildElement(); value != nullptr;
             value = value->NextSiblingElement()) {
            if (!configTextOf(*value, text)) {
                continue;
            }
            const std::string_view name = value->Name();
            if (name == "Code") {
                // Only the low 16 bits are kept, so a code always fits one UTF-16 unit.
                code = static_cast<std::uint16_t>(parseLeadingCode(text));
            } else if (name == "X") {
                param.X = parseLeadingNumber(text);
            } else if (name == "Y") {
                param.Y = parseLeadingNumber(text);
            }
        }
        if (code != 0) {
            codes.emplace(code, param);
        }
    }
}

FontConfigEntry readFontParam(const tinyxml2::XMLElement& element, bool& usable)
{
    FontConfigEntry entry;
    bool hasLabel = false;
    bool hasFile = false;
    std::string_view text;
    for (const tinyxml2::XMLElement* value = element.FirstChildElement(); value != nullptr;
         value = value->NextSiblingElement()) {
        const std::string_view name = value->Name();
        // Handled before the text test, because an element that starts with child elements has no
        // text of its own and would be skipped as absent.
        if (name == "CodeParamList") {
            readCodeParams(*value, entry.param.codes);
            continue;
        }
        if (!configTextOf(*value, text)) {
            continue;
        }
        if (name == "Label") {
            entry.label = text;
            hasLabel = true;
        } else if (name == "File") {
            entry.file = text;
            hasFile = true;
        } else if (name == "FixedLineBreak") {
            entry.param.FixedLineBreak = parseLeadingNumber(text);
        } else if (name == "LineBreak") {
            entry.param.LineBreak = parseLeadingNumber(text);
        } else if (name == "Ruby") {
            entry.param.Ruby = parseLeadingNumber(text);
        } else if (name == "OffsetY") {
            entry.param.OffsetY = parseLeadingNumber(text);
        } else if (name == "Parent") {
            // Only this exact spelling switches it on; "True" or "1" gives false.
            entry.param.Parent = text == "true";
        } else if (name == "SubOffset") {
            entry.param.SubOffset = parseLeadingNumber(text);
        } else if (name == "PreRenderFile") {
            // Repeated elements add up here, whereas for the other text values the last one wins.
            entry.preRenderFiles.emplace_back(text);
        }
    }
    usable = hasLabel && hasFile;
    // A missing element, text that is no number and a written 0 all arrive here as 0, and all get
    // the default.
    if (entry.param.LineBreak == 0.0f) {
        entry.param.LineBreak = 1.5f;
    }
    return entry;
}

// UTF-16 units of the text up to its first invalid UTF-8 sequence.
std::vector<std::uint16_t> toProhibitedUnits(const char* text)
{
    std::vector<std::uint16_t> units;
    if (text == nullptr) {
        return units;
    }
    const char* end = text + std::strlen(text);
    const char* validEnd = utf8::find_invalid(text, end);
    // The unchecked conversion relies on the range ending at `validEnd`. A character above U+FFFF
    // becomes two units, its surrogate pair.
    utf8::unchecked::utf8to16(text, validEnd, std::back_inserter(units));
    return units;
}

} // namespace

float parseLeadingNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    // std::from_chars accepts a minus sign but no plus sign, so a plus has to be stepped over.
    if (at < text.size() && text[at] == '+') {
        ++at;
    }
    // Only digits may start a number here: the general reader would also
    // take "inf", "nan" or hexadecimal.
    const std::size_t digitAt = at < text.size() && text[at] == '-' ? at + 1 : at;
    // Looks past a minus sign but leaves `at` on it, so "-.5" passes and is read whole. A lone "."
    // passes too, then fails in the reader and gives 0.
    if (digitAt >= text.size() ||
        (std::isdigit(static_cast<unsigned char>(text[digitAt])) == 0 && text[digitAt] != '.')) {
        return 0.0f;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // Trailing text is ignored, so "1.5em" gives 1.5; a value out of float range counts as an
    // error and gives 0.
    return error == std::errc{} ? value : 0.0f;
}

std::string chooseFontConfigPath(const std::string& folder, std::int32_t language,
                                 const std::function<bool(const char*)>& exists)
{
    // Calling an empty std::function would throw, so it is tested first. The fallback path is
    // returned without asking whether it exists.
    if (exists && language != 0) {
        const std::string localized = folder + "Font_" + GuiLocale::getLanguageCode(language) + ".cfg";
        if (exists(localized.c_str())) {
            return localized;
        }
    }
    return folder + "Font.cfg";
}

bool isSafeFontFileName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // Both slashes separate parts on every platform. Parts are compared whole, so "a..b.ttf"
    // passes while "fonts/../b.ttf" does not. With no separator left, `end` is the size and
    // `start` moves beyond it, which ends the loop.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

FontConfigDocument parseFontConfig(std::string_view xml)
{
    FontConfigDocument result;
    tinyxml2::XMLDocument document;
    result.xmlError = document.Parse(xml.data(), xml.size());
    if (result.xmlError != tinyxml2::XML_SUCCESS) {
        return result;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    result.hasRoot = root != nullptr;
    const tinyxml2::XMLElement* list = root != nullptr ? root->FirstChildElement("FontParamList") : nullptr;
    // The flags set so far let the caller tell a missing root from a missing list; in both cases
    // there are no entries.
    if (list == nullptr) {
        return result;
    }
    result.hasList = true;
    for (const tinyxml2::XMLElement* element = list->FirstChildElement("FontParam"); element != nullptr;
         element = element->NextSiblingElement()) {
        bool usable = false;
        FontConfigEntry entry = readFontParam(*element, usable);
        // An entry lacking a label or a file is dropped without an error, and the ones after it
        // are still read.
        if (usable) {
            result.entries.push_back(std::move(entry));
        }
    }
    return result;
}

ProhibitedChars parseProhibitedChars(std::string_view xml)
{
    ProhibitedChars result;
    // Entities are decoded, so a listed "&amp;" counts as the one character it stands for, and
    // blanks around the characters are kept as units too.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    result.xmlError = document.Parse(xml.data(), xml.size());
    if (result.xmlError != tinyxml2::XML_SUCCESS) {
        return result;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    result.hasRoot = root != nullptr;
    if (root == nullptr) {
        return result;
    }
    if (const tinyxml2::XMLElement* head = root->FirstChildElement("linehead")) {
        // Set even for an element without text, so the caller can tell an empty list from an
        // absent one.
        result.hasLineHead = true;
        result.lineHead = toProhibitedUnits(head->GetText());
    }
    if (const tinyxml2::XMLElement* bottom = root->FirstChildElement("linebottom")) {
        result.hasLineEnd = true;
        result.lineEnd = toProhibitedUnits(bottom->GetText());
    }
    return result;
}

bool isValidPreRenderedFile(std::span<const std::uint8_t> file)
{
    // Must precede the read of the count, which lies inside the header.
    if (file.size() < kGlyphKeyFileEnd) {
        return false;
    }
    const std::uint64_t count = readSetWord(file.data() + kSetEntryCountAt);
    const std::uint64_t entriesEnd = kGlyphKeyFileEnd + count * kPreRenderedEntrySize; // cannot overflow 64 bits
    if (entriesEnd > file.size()) {
        return false;
    }
    std::uint64_t previousCode = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = file.data() + kGlyphKeyFileEnd + i * kPreRenderedEntrySize;
        const std::uint32_t code = readSetWord(entry);
        // Equal codes fail as well as descending ones, so a code names at most one entry. The
        // first entry is exempt, since its code may be 0.
        if (i > 0 && code <= previousCode) {
            return false;
        }
        previousCode = code;
        const std::uint32_t dataOffset = readSetWord(entry + kSetDataOffsetAt);
        // Offsets count from the end of the entry table; 0 is an entry
        // without data.
        if (dataOffset != 0 && entriesEnd + dataOffset >= file.size()) {
            return false;
        }
    }
    return true;
}

PreRenderedMetrics readPreRenderedMetrics(const PreRenderedGlyph& glyph)
{
    PreRenderedMetrics metrics;
    // A glyph without an entry gives all zeros.
    if (glyph.entry == nullptr) {
        return metrics;
    }
    // The unsigned words are reinterpreted as signed, so FF FF FF FF gives -1. The entry must be
    // complete, as no length is known here.
    metrics.height = static_cast<std::int32_t>(readSetWord(glyph.entry + kSetHeightAt));
    metrics.top = static_cast<std::int32_t>(readSetWord(glyph.entry + kSetTopAt));
    metrics.advance = static_cast<std::int32_t>(readSetWord(glyph.entry + kSetAdvanceAt));
    // Two bytes only, lowest first: 20 01 gives 288.
    metrics.inkRight = static_cast<std::uint16_t>(glyph.entry[kSetInkRightAt] | glyph.entry[kSetInkRightAt + 1] << 8);
    return metrics;
}

} // namespace tvn::gui
