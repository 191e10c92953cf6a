// The KAG service's tag attribute readers. Values come from scripts, saves
// and configuration files: numbers saturate instead of overflowing.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "game/app/krkrz/compile/KAGService.h"

namespace mirel::app::krkrz {
namespace {

using HashedName = KAGService::HashedName;

// Leading blanks, an optional sign, digits up to the first other byte; 0
// without digits; saturated to 32 bits.
std::int32_t decimalValue(const char* text)
{
    // strtoll stops at the first byte that is not a digit, so "12ab" reads as 12 and "abc" as 0.
    // Values beyond 64 bits are already saturated by strtoll itself.
    const long long value = std::strtoll(text, nullptr, 10);
    // The clamp has to come before the cast: "3000000000" becomes 2147483647 instead of wrapping
    // to a negative number.
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

const KAGService::Names& serviceNames()
{
    // Goes through instance(), so the first attribute read may build the process's service.
    return KAGService::instance().names();
}

// The value's text, or null when the attribute is absent. By string, as the
// attribute map is keyed.
const char* attributeText(const KAGAttributeMap& attributes, const HashedName& key)
{
    const auto found = attributes.find(key.name());
    // The pointer refers to the map's own string and is valid until that entry is changed or
    // removed. An attribute that is present but empty gives an empty text, not null.
    return found != attributes.end() ? found->second.c_str() : nullptr;
}

std::int32_t decimalAttribute(const KAGAttributeMap& attributes, const HashedName& key, std::int32_t fallback)
{
    const char* value = attributeText(attributes, key);
    // The fallback covers an absent attribute only; a present one without digits reads as 0. So a
    // missing "time" gives -1, but time=abc gives 0.
    return value != nullptr ? decimalValue(value) : fallback;
}

bool copyAttribute(const KAGAttributeMap& source, KAGAttributeMap& target, const HashedName& key)
{
    const auto found = source.find(key.name());
    if (found == source.end()) return false;
    // Overwrites a value the target already has. When the source lacks the key, the target keeps
    // its own value.
    target.insert_or_assign(found->first, found->second);
    return true;
}

} // namespace

std::int32_t KAGService::getTimeAttribute(const KAGAttributeMap& attributes)
{
    return decimalAttribute(attributes, serviceNames().time, -1);
}

std::uint8_t KAGService::getModeAttribute(const KAGAttributeMap& attributes)
{
    // Only the low byte survives: "300" gives 44 and "-1" gives 255.
    return static_cast<std::uint8_t>(decimalAttribute(attributes, serviceNames().mode, 0));
}

std::uint8_t KAGService::getBacklayModeAttribute(const KAGAttributeMap& attributes)
{
    return backlayModeAttribute(attributes);
}

std::string KAGService::getBacklayModeString(const KAGAttributeMap& attributes)
{
    const char* mode = attributeText(attributes, serviceNames().backlaymode);
    // Returns a copy, so the result outlives the map, but absent and empty look the same to the
    // caller.
    return mode != nullptr ? mode : "";
}

const char* KAGService::findImcondAttribute(const KAGAttributeMap& attributes, const char* fallback)
{
    const char* imcond = attributeText(attributes, serviceNames().imcond);
    // A present but empty value still wins over the fallback, which is returned as given and may
    // be null.
    return imcond != nullptr ? imcond : fallback;
}

const char* KAGService::getBgAttribute(const KAGAttributeMap& attributes)
{
    return attributeText(attributes, serviceNames().bg);
}

bool KAGService::copyImcondAttribute(const KAGAttributeMap& source, KAGAttributeMap& target)
{
    return copyAttribute(source, target, serviceNames().imcond);
}

bool KAGService::copyCondsyncAttribute(const KAGAttributeMap& source, KAGAttributeMap& target)
{
    return copyAttribute(source, target, serviceNames().condsync);
}

bool KAGService::getCondsyncAttribute(const KAGAttributeMap& attributes)
{
    return getBoolAttribute(attributes, serviceNames().condsync.name().c_str(), nullptr, false);
}

std::int32_t KAGService::getOpacityAttribute(const KAGAttributeMap& attributes)
{
    // "300" gives 255 and "-5" gives 0; a value without digits also gives 0, unlike a missing one.
    return std::clamp(decimalAttribute(attributes, serviceNames().opacity, 255), 0, 255);
}

std::string KAGService::getSoundFileAttribute(const KAGAttributeMap& attributes)
{
    const char* name = attributeText(attributes, serviceNames().file);
    // "storage" is read only when "file" is absent; an empty "file" still takes precedence.
    if (name == nullptr) name = attributeText(attributes, serviceNames().storage);
    return name != nullptr ? makeSoundFileName(name) : std::string();
}

std::string KAGService::makeSoundFileName(std::string_view name)
{
    constexpr std::string_view kContainerExtension = ".fcd";
    if (name.empty()) {
        return {};
    }
    // The last dot decides, so "a.b.ogg" becomes "a.b.fcd", while "a.OGG" and "a.fcd" come back
    // unchanged.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return std::string(name).append(kContainerExtension);
    }
    const std::string_view extension = name.substr(dot);
    if (extension == ".wav" || extension == ".ogg") {
        return std::string(name.substr(0, dot)).append(kContainerExtension);
    }
    return std::string(name);
}

const char* KAGService::positionTableLayer(std::string_view word)
{
    const KAGService& service = instance();
    for (const HashedName* position : service.positionsLeftToRight_) {
        if (position->name() == word) {
            // at() cannot throw here, because buildPositionWords enters each of these five words
            // in shortPositionLayers_. The returned text belongs to the installed service and
            // lives only as long as it does.
            return service.shortPositionLayers_.at(*position)->name().c_str();
        }
    }
    return nullptr;
}

} // namespace mirel::app::krkrz
