/*
 * Turns composition files, XML lists of colour sets and font sets, into GuiColorSet and GuiFontSet
 * records. Both public readers load a document through firstCompositionSet, walk from the element
 * it returns across the siblings, and fill one record per element from its children. A record that
 * ends up without a label is skipped and uses up no id. Finished colour sets are appended to the
 * caller's vector, while font sets are handed to a callback. In both, present bits record which
 * values the element itself gave, apart from the values stored.
 */
#include "CompositionReader.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <tinyxml2.h>

#include "../file/GuiXmlFile.h"
#include "orlet/OlLogger.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {
namespace {

// GetText returns null for an empty element; the empty string in its place lets the number parsers
// and string comparisons below run without a null check.
const char* compositionText(const tinyxml2::XMLElement& element)
{
    const char* text = element.GetText();
    return text != nullptr ? text : "";
}

// The leading decimal number of the text, 0 when there is none. Not strtod:
// it follows the locale's decimal point and also reads hexadecimal, "inf"
// and "nan", none of which is a decimal number.
float compositionFloat(const char* text)
{
    // from_chars does not skip leading white space, so it is done here, with the same six
    // characters the C locale counts as space.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    // The sign is taken off by hand because from_chars accepts a minus but no plus. Only one sign
    // is removed, so "+-5" fails the digit test below and reads 0.
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') {
        ++text;
    }
    // This test keeps "inf" and "nan" away from from_chars, which would accept them. ".5" passes
    // through the second half; a lone "." does not. The casts are needed because isdigit is
    // undefined for negative char values.
    const bool isNumber = std::isdigit(static_cast<unsigned char>(text[0])) != 0 ||
                          (text[0] == '.' && std::isdigit(static_cast<unsigned char>(text[1])) != 0);
    float value = 0.0f;
    // Text after the number is ignored, so "1.5px" reads 1.5 and "0x10" reads 0. A number outside
    // the range of float, such as "1e99", is reported as an error and also reads 0.
    if (!isNumber || std::from_chars(text, text + std::strlen(text), value).ec != std::errc{}) {
        return 0.0f;
    }
    return negative ? -value : value;
}

// Reads leading decimal digits and gives 0 when there are none; "12.7" reads 12. The value is
// parsed wide and then clamped, so "3000000000" becomes 2147483647 instead of wrapping.
std::int32_t compositionInt(const char* text)
{
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<std::int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

// The texts of the first three child elements; a part without an element
// or text reads 0.
template <class Read>
void readCompositionTriple(const tinyxml2::XMLElement& element, Read read)
{
    const tinyxml2::XMLElement* child = element.FirstChildElement();
    // Parts go by position; the names of the child elements are not looked at. The callback runs
    // three times whatever the element holds, so the target is fully overwritten: children 10 and
    // 20 alone give 10, 20, 0, and a fourth child is ignored.
    for (int i = 0; i < 3; ++i) {
        read(i, child != nullptr ? compositionText(*child) : "");
        if (child != nullptr) {
            child = child->NextSiblingElement();
        }
    }
}

void readCompositionFloatColor(const tinyxml2::XMLElement& element, std::array<float, 3>& out)
{
    readCompositionTriple(
        element, [&out](int i, const char* text) { out[static_cast<std::size_t>(i)] = compositionFloat(text); });
}

void readCompositionByteColor(const tinyxml2::XMLElement& element, GuiFontSet::Rgb& out)
{
    readCompositionTriple(element, [&out](int i, const char* text) {
        // The cast keeps the low eight bits: 255 stays 255, while 256 is stored as 0.
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(compositionInt(text));
    });
}

// Steps shared by both files: the document, its first element and the first
// set element under the list; null (after the error line where one is due)
// when any is missing.
const tinyxml2::XMLElement* firstCompositionSet(tinyxml2::XMLDocument& document, const std::string& path,
                                                const char* listName, const char* setName)
{
    if (loadGuiXml(document, path.c_str()) != tinyxml2::XML_SUCCESS) {
        return nullptr;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr) {
        orlet::OlLogger::error("[tvngui] \"%s\"を読み込めませんでした", path.c_str());
        return nullptr;
    }
    orlet::OlLogger::info("[tvngui] config file loading... : %s", path.c_str());
    const tinyxml2::XMLElement* list = root->FirstChildElement(listName);
    // The element belongs to the document, so the caller has to keep the document alive while it
    // walks the siblings. A null result simply means its loop never runs.
    return list != nullptr ? list->FirstChildElement(setName) : nullptr;
}

// Element names are compared by CRC-32 as the layout readers compare them;
// the shadow elements are known to the files by the checksums of these names.
void readCompositionFontField(const tinyxml2::XMLElement& element, GuiFontSet& set)
{
    const char* text = compositionText(element);
    const std::uint32_t key = gutKey(element.Name());
    // Stays 0 for a name no branch knows, so the final OR then changes nothing and the element is
    // ignored.
    std::uint32_t bit = 0;
    if (key == gutKey("Label")) {
        set.label = text;
        // The label doubles as the alias. It has no present bit; the reader tests the label itself
        // for being empty.
        set.alias = text;
        return;
    }
    if (key == gutKey("FontName")) {
        set.fontName = text;
        bit = GuiFontSet::kFontNameGiven;
    } else if (key == gutKey("SubFontName")) {
        set.subFontName = text;
        bit = GuiFontSet::kSubFontNameGiven;
    } else if (key == gutKey("FontSize")) {
        set.fontSize = compositionInt(text);
        bit = GuiFontSet::kFontSizeGiven;
    } else if (key == gutKey("Bold")) {
        // Only the exact text "true" switches this on. "True" or "1" stores false, yet the field
        // still counts as given.
        set.bold = std::string_view(text) == "true";
        bit = GuiFontSet::kBoldGiven;
    } else if (key == gutKey("Italic")) {
        set.italic = std::string_view(text) == "true";
        bit = GuiFontSet::kItalicGiven;
    } else if (key == gutKey("TextColor")) {
        // Colours are read from the child elements, so the text fetched above plays no part here.
        readCompositionByteColor(element, set.textColor);
        bit = GuiFontSet::kTextColorGiven;
    } else if (key == gutKey("OutlineSize")) {
        set.outlineSize = compositionInt(text);
        bit = GuiFontSet::kOutlineSizeGiven;
    } else if (key == gutKey("OutlineColor")) {
        readCompositionByteColor(element, set.outlineColor);
        bit = GuiFontSet::kOutlineColorGiven;
    } else if (key == gutKey("OutlineExSize")) {
        set.middleOutlineSize = compositionInt(text);
        bit = GuiFontSet::kMiddleOutlineSizeGiven;
    } else if (key == gutKey("OutlineExColor")) {
        readCompositionByteColor(element, set.middleOutlineColor);
        bit = GuiFontSet::kMiddleOutlineColorGiven;
    } else if (key == gutKey("OutlineEx2Size")) {
        set.backOutlineSize = compositionInt(text);
        bit = GuiFontSet::kBackOutlineSizeGiven;
    } else if (key == gutKey("OutlineEx2Color")) {
        readCompositionByteColor(element, set.backOutlineColor);
        bit = GuiFontSet::kBackOutlineColorGiven;
    } else if (key == gutKey("DropShadowAlpha")) {
        set.shadowAlpha = compositionFloat(text);
        bit = GuiFontSet::kShadowAlphaGiven;
    } else if (key == gutKey("DropShadowDistance")) {
        set.shadowDistance = compositionInt(text);
        bit = GuiFontSet::kShadowDistanceGiven;
    } else if (key == gutKey("DropShadowAngle")) {
        set.shadowAngle = compositionInt(text);
        bit = GuiFontSet::kShadowAngleGiven;
    } else if (key == gutKey("DropShadowColor")) {
        readCompositionByteColor(element, set.shadowColor);
        bit = GuiFontSet::kShadowColorGiven;
    } else if (key == gutKey("BlurSize")) {
        set.blurSize = compositionInt(text);
        bit = GuiFontSet::kBlurSizeGiven;
    } else if (key == gutKey("BlurAlpha")) {
        set.blurAlpha = compositionFloat(text);
        bit = GuiFontSet::kBlurAlphaGiven;
    } else if (key == gutKey("BlurColor")) {
        readCompositionByteColor(element, set.blurColor);
        bit = GuiFontSet::kBlurColorGiven;
    } else if (key == gutKey("Gradation")) {
        // The element's presence turns gradation on, whatever its text.
        set.gradation = true;
        bit = GuiFontSet::kGradationGiven;
    } else if (key == gutKey("GradationColor")) {
        readCompositionByteColor(element, set.gradationColor);
        bit = GuiFontSet::kGradationColorGiven;
    } else if (key == gutKey("GradationDir")) {
        // The files spell the horizontal direction this way.
        set.gradationDirection = std::string_view(text) == "Horizondal" ? 1 : 0;
        // Set for either direction: any other text stores 0 and still counts as given.
        bit = GuiFontSet::kGradationDirGiven;
    }
    // Bits add up over the calls for one set. An element that occurs twice overwrites its value,
    // so the last one wins.
    set.present |= bit;
}

} // namespace

void readCompositionColors(const std::string& path, std::vector<GuiColorSet>& sets)
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* element =
        firstCompositionSet(document, path, "CompositionColorSetList", "CompositionColorSet");
    // The working colours run on from set to set: a set that omits one
    // keeps the previous set's value, with its present bit clear.
    GuiColorSet working;
    // Only the first element had to carry the set name; the siblings are taken whatever they are
    // called.
    for (; element != nullptr; element = element->NextSiblingElement()) {
        working.label.clear();
        working.present = 0;
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            const std::string_view name = child->Name();
            if (name == "Label") {
                working.label = compositionText(*child);
            } else if (name == "AddColor") {
                readCompositionFloatColor(*child, working.addColor);
                working.present |= GuiColorSet::kAddColorGiven;
            } else if (name == "MulColor") {
                readCompositionFloatColor(*child, working.mulColor);
                working.present |= GuiColorSet::kMulColorGiven;
            }
        }
        // A set dropped here has already changed the working colours, so the next set inherits
        // them too.
        if (working.label.empty()) {
            continue;
        }
        // Ids start at 1 and go on from what the vector already holds: with two entries in it, the
        // next set gets 3.
        working.id = static_cast<std::uint8_t>(1 + sets.size());
        orlet::OlLogger::info("[tvngui] added color set [%s] id: %d add:(%.2f, %.2f, %.2f), mul:(%.2f, %.2f, %.2f)",
                              working.label.c_str(), working.id, static_cast<double>(working.addColor[0]),
                              static_cast<double>(working.addColor[1]), static_cast<double>(working.addColor[2]),
                              static_cast<double>(working.mulColor[0]), static_cast<double>(working.mulColor[1]),
                              static_cast<double>(working.mulColor[2]));
        // Stores a copy, which leaves the working set free to carry its colours into the next
        // turn.
        sets.push_back(working);
    }
}

void readCompositionFonts(const std::string& path, const std::vector<GuiFontSet>& sets,
                          const std::function<void(const GuiFontSet&)>& add)
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* element = firstCompositionSet(document, path, "CompositionFontList", "CompositionFont");
    for (; element != nullptr; element = element->NextSiblingElement()) {
        // A new record each turn, so unlike the colours nothing carries over from the previous
        // set; omitted fields keep the initial values of GuiFontSet.
        GuiFontSet set;
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            readCompositionFontField(*child, set);
        }
        if (set.label.empty()) {
            continue;
        }
        // The size is read afresh each turn, so ids advance only if add grows the vector that sets
        // refers to. With four entries the next font gets 5, and the one after it 6 once add has
        // appended.
        set.id = static_cast<std::uint8_t>(1 + sets.size());
        add(set);
    }
}

} // namespace tvn::gui
