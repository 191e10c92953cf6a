// The typed readers of layout elements. Binary elements keep a number beside
// their text; the readers use it where the XML form would parse the text.
#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "GutBinary_local.h"
#include "tvn/gui/GuiNames.h"
#include "GutDocument.h"
#include "GutEnumTables.h"

namespace tvn::gui {
namespace {

// Keys of the two orientation words and of the flag word; the layouts that
// use them supply the words.
constexpr std::uint32_t kHorizontalKey = 0x1C5E079E;
constexpr std::uint32_t kVerticalKey = 0x96A07CBE;
constexpr std::uint32_t kFlagWordKey = 0xD31B604F;
// Two digits for each of the three bytes in GutColorBytes.
constexpr std::size_t kMaxColorDigits = 6;

// Hexadecimal digits up to the first other character; a text that stops
// early comes back shifted by one digit, as layouts have always been read.
std::uint32_t gutParseHex(const char* text)
{
    std::uint32_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        std::uint32_t digit = 0;
        if (*c >= '0' && *c <= '9') {
            digit = static_cast<std::uint32_t>(*c - '0');
        } else if (*c >= 'a' && *c <= 'f') {
            digit = static_cast<std::uint32_t>(*c - 'a' + 10);
        } else if (*c >= 'A' && *c <= 'F') {
            digit = static_cast<std::uint32_t>(*c - 'A' + 10);
        } else {
            // "12" gives 0x12 but "12g" gives 0x120. With getColor's limit of six characters at
            // most five digits precede the stop, so the shift stays within 24 bits.
            return value << 4;
        }
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

const char* GutElement::getString() const
{
    const char* text = getText();
    return text != nullptr ? text : "";
}

std::int32_t GutElement::getInt(std::int32_t defaultValue) const
{
    // The default stands in only for missing text. Text that is not a number gives atoi's 0, and
    // "12px" gives 12.
    if (kind_ == 1) {
        const char* text = xml_->GetText();
        return text != nullptr ? std::atoi(text) : defaultValue;
    }
    if (kind_ == 2) {
        switch (binary_->getValueKind()) {
        // Value kind 0 is a record with a child list, so it has no value of its own.
        case 0:
            return defaultValue;
        case 1:
            return std::atoi(binary_->getText());
        default:
            return binary_->getNumber();
        }
    }
    return defaultValue;
}

float GutElement::getFloat(float defaultValue) const
{
    if (kind_ == 1) {
        const char* text = xml_->GetText();
        return text != nullptr ? static_cast<float>(std::atof(text)) : defaultValue;
    }
    if (kind_ == 2) {
        switch (binary_->getValueKind()) {
        case 0:
            return defaultValue;
        case 1:
            return static_cast<float>(std::atof(binary_->getText()));
        default:
            // A float holds integers exactly only up to 2^24, so 16777217 becomes 16777216.
            return static_cast<float>(binary_->getNumber());
        }
    }
    return defaultValue;
}

bool GutElement::getBool(bool defaultValue) const
{
    if (kind_ == 1) {
        // Hashed once, on the first call. The comparison is by key, so "True" or "true" with a
        // space beside it is false.
        static const std::uint32_t trueKey = gutKey("true");
        return valueKey_ == trueKey;
    }
    if (kind_ == 2) {
        switch (binary_->getValueKind()) {
        case 0:
            return defaultValue;
        case 1:
            return std::strcmp(binary_->getText(), "true") == 0;
        default:
            return binary_->getNumber() == 1;
        }
    }
    return defaultValue;
}

GutColorBytes GutElement::getColor(const GutColorBytes& defaultValue) const
{
    const char* text = getText();
    if (text == nullptr) {
        return defaultValue;
    }
    if (std::strlen(text) > kMaxColorDigits) {
        return {0, 0, 0};
    }
    const std::uint32_t value = gutParseHex(text);
    // The last two digits come first: "ff8000" parses to 0xFF8000 and returns {0x00, 0x80, 0xFF}.
    // An empty text parses to 0.
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16)};
}

orlet::OlQID GutElement::getQID(bool hashLongNames, const orlet::OlQID& defaultId) const
{
    const char* text = getText();
    // The default covers only missing text; an empty text still goes through makeQID.
    return text != nullptr ? makeQID(text, hashLongNames) : defaultId;
}

std::int32_t GutElement::readTable(GutEnumTable table, std::int32_t defaultValue) const
{
    // Works on the stored key, so it needs no switch on the form: loading has hashed the text of
    // XML and binary entries alike. The table is taken from current() on every call, and a word it
    // does not hold gives the default.
    return GutEnumTables::current().find(table, valueKey_).value_or(defaultValue);
}

std::int32_t GutElement::getAnchor(std::int32_t defaultValue) const
{
    return readTable(GutEnumTable::Anchors, defaultValue);
}

std::int32_t GutElement::getEasing(std::int32_t defaultValue) const
{
    return readTable(GutEnumTable::Easings, defaultValue);
}

std::int32_t GutElement::getInputBits(std::int32_t defaultValue) const
{
    return readTable(GutEnumTable::InputBits, defaultValue);
}

std::int32_t GutElement::getInputCode(std::int32_t defaultValue) const
{
    return readTable(GutEnumTable::InputCodes, defaultValue);
}

std::int32_t GutElement::getShowHideStyle(std::int32_t defaultValue) const
{
    return readTable(GutEnumTable::Styles, defaultValue);
}

std::int32_t GutElement::getTransitionType(std::int32_t defaultValue) const
{
    // Transition words are looked up in ShowHideTypes, while getShowHideStyle uses Styles; the two
    // tables are easy to confuse.
    return readTable(GutEnumTable::ShowHideTypes, defaultValue);
}

std::int32_t GutElement::getDirection(std::int32_t defaultValue) const
{
    return readTable(GutEnumTable::Directions, defaultValue);
}

std::uint8_t GutElement::getMaskMode() const
{
    // Only the low eight bits of the table's value are kept.
    return static_cast<std::uint8_t>(readTable(GutEnumTable::MaskModes, 0));
}

bool GutElement::isHorizontal(bool defaultValue) const
{
    // Any text other than the two orientation words, and a missing text with its key 0, falls
    // through to the default.
    if (valueKey_ == kHorizontalKey) {
        return true;
    }
    if (valueKey_ == kVerticalKey) {
        return false;
    }
    return defaultValue;
}

bool GutElement::matchesFlagWord() const
{
    return valueKey_ == kFlagWordKey;
}

namespace {

// The first `count` children's values, read with default 0.
template <typename T, std::size_t N, typename Read>
void readChildren(const GutElement& element, std::array<T, N>& out, std::size_t count, Read read)
{
    // Children are matched by position, not by name. The walk ends at the count or at the last
    // child, and components it does not reach keep what the caller put in out, so callers preset
    // their defaults there.
    const GutElement* child = element.getFirstChild();
    for (std::size_t i = 0; i < count && child != nullptr; ++i, child = child->getNextSibling()) {
        // For GutShortRect this narrows to 16 bits without clamping: 70000 becomes 4464.
        out[i] = static_cast<T>(read(*child));
    }
}

// A child without a value reads as 0, the same as a missing child in the readers that use this.
float childFloat(const GutElement& child)
{
    return child.getFloat(0.0f);
}

float childIntAsFloat(const GutElement& child)
{
    // Goes through getInt, so an XML text "1.9" gives 1.0 where childFloat would give about 1.9.
    return static_cast<float>(child.getInt(0));
}

std::int32_t childInt(const GutElement& child)
{
    return child.getInt(0);
}

} // namespace

Vector4 GutElement::getVector2() const
{
    Vector4 out{0.0f, 0.0f, 0.0f, 1.0f};
    // Reads two children only, so a third one is ignored and z and w keep their presets.
    readChildren(*this, out, 2, childFloat);
    return out;
}

Vector4 GutElement::getVector3() const
{
    Vector4 out{0.0f, 0.0f, 0.0f, 1.0f};
    readChildren(*this, out, 3, childFloat);
    return out;
}

Vector4 GutElement::getPoint() const
{
    Vector4 out{0.0f, 0.0f, 0.0f, 1.0f};
    readChildren(*this, out, 2, childIntAsFloat);
    return out;
}

Vector4 GutElement::getIntSize() const
{
    // The third component is preset to 1 here, not 0 as in getPoint: children 64 and 32 give (64,
    // 32, 1, 1).
    Vector4 out{0.0f, 0.0f, 1.0f, 1.0f};
    readChildren(*this, out, 2, childIntAsFloat);
    return out;
}

GutIntPair GutElement::getIntPair() const
{
    GutIntPair out{0, 0};
    readChildren(*this, out, 2, childInt);
    return out;
}

GutShortRect GutElement::getShortRect() const
{
    GutShortRect out{0, 0, 0, 0};
    // Takes the first four children in file order; with fewer, the remaining cells stay 0.
    readChildren(*this, out, 4, childInt);
    return out;
}

} // namespace tvn::gui
