// The KAG service's tag attribute readers. Values come from scripts, saves
// and configuration files: numbers saturate instead of overflowing.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "game/app/krkrz/KAGService.h"

namespace mirel::app::krkrz {
namespace {

// Leading blanks, an optional sign, digits up to the first other byte; 0
// without digits; saturated to 32 bits.
std::int32_t decimalValue(const char* text)
{
    // strtoll itself stops at the 64-bit limits, and the clamp must precede the cast: "4294967296"
    // gives 2147483647, where a bare cast would give 0.
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The fallback stands in only for an absent attribute. One that is present without digits counts
// as 0, so time="abc" reads as 0 and not as -1.
std::int32_t decimalAttribute(const KAGAttributeMap& attributes, const char* key, std::int32_t fallback)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr ? decimalValue(value) : fallback;
}

bool copyAttribute(const KAGAttributeMap& source, KAGAttributeMap& target, const char* key)
{
    const auto found = source.find(key);
    if (found == source.end()) return false;
    // Replaces a value the target already has; when the source lacks the key, the target keeps its
    // own.
    target.insert_or_assign(found->first, found->second);
    return true;
}

} // namespace

std::int32_t KAGService::getTimeAttribute(const KAGAttributeMap& attributes)
{
    // A written negative time passes through unchanged, so "-1" reads the same as no attribute.
    return decimalAttribute(attributes, "time", -1);
}

std::uint8_t KAGService::getModeAttribute(const KAGAttributeMap& attributes)
{
    // Keeps the low byte only: 256 becomes 0 and -1 becomes 255.
    return static_cast<std::uint8_t>(decimalAttribute(attributes, "mode", 0));
}

std::uint8_t KAGService::getBacklayModeAttribute(const KAGAttributeMap& attributes)
{
    return static_cast<std::uint8_t>(decimalAttribute(attributes, "backlaymode", 0));
}

// An absent attribute and an empty one both give the empty text.
std::string KAGService::getBacklayModeString(const KAGAttributeMap& attributes)
{
    const char* mode = findAttribute(attributes, "backlaymode");
    return mode != nullptr ? mode : "";
}

const char* KAGService::findImcondAttribute(const KAGAttributeMap& attributes, const char* fallback)
{
    const char* imcond = findAttribute(attributes, "imcond");
    return imcond != nullptr ? imcond : fallback;
}

// Null when absent, so a caller must test the result before using it as text.
const char* KAGService::getBgAttribute(const KAGAttributeMap& attributes)
{
    return findAttribute(attributes, "bg");
}

bool KAGService::copyImcondAttribute(const KAGAttributeMap& source, KAGAttributeMap& target)
{
    return copyAttribute(source, target, "imcond");
}

bool KAGService::copyCondsyncAttribute(const KAGAttributeMap& source, KAGAttributeMap& target)
{
    return copyAttribute(source, target, "condsync");
}

bool KAGService::getCondsyncAttribute(const KAGAttributeMap& attributes)
{
    return getBoolAttribute(attributes, "condsync", nullptr, false);
}

std::int32_t KAGService::getOpacityAttribute(const KAGAttributeMap& attributes)
{
    // Absent means fully opaque; "300" is held at 255 and "-5" at 0.
    return std::clamp(decimalAttribute(attributes, "opacity", 255), 0, 255);
}

std::string KAGService::getSoundFileAttribute(const KAGAttributeMap& attributes)
{
    const char* name = findAttribute(attributes, "file");
    // "storage" is read only when "file" is absent: an empty "file" still wins and gives an empty
    // name.
    if (name == nullptr) name = findAttribute(attributes, "storage");
    return name != nullptr ? makeSoundFileName(name) : std::string();
}

std::string KAGService::makeSoundFileName(std::string_view name)
{
    constexpr std::string_view kContainerExtension = ".fcd";
    if (name.empty()) {
        return {};
    }
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return std::string(name).append(kContainerExtension);
    }
    const std::string_view extension = name.substr(dot);
    // The match is case-sensitive. "a.b.ogg" becomes "a.b.fcd", while any other extension stays,
    // ".fcd" included, so converting a name twice changes nothing more.
    if (extension == ".wav" || extension == ".ogg") {
        return std::string(name.substr(0, dot)).append(kContainerExtension);
    }
    return std::string(name);
}

// Takes whole words where positionLayerName takes single codes: "lc" here and 'L' there both mean
// layer "2". An unknown word gives null, not an empty name.
const char* KAGService::positionTableLayer(std::string_view word)
{
    static constexpr std::pair<std::string_view, const char*> kTable[] = {
        {"l", "0"}, {"r", "1"}, {"lc", "2"}, {"rc", "3"}, {"c", "4"},
    };
    for (const auto& [position, layer] : kTable) {
        if (position == word) return layer;
    }
    return nullptr;
}

} // namespace mirel::app::krkrz
