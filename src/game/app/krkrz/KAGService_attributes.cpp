// The KAG service's tag attribute helpers that the compile-time layer states
// read.
//
// Stand-in: the scenario runtime's KAG service plugs in here.
#include <cstdlib>
#include <string_view>
#include <utility>

#include "game/app/krkrz/KAGService.h"

namespace mirel::app::krkrz {
namespace {

bool copyAttribute(const KAGAttributeMap& source, KAGAttributeMap& target, const char* key)
{
    const auto found = source.find(key);
    if (found == source.end()) return false;
    target.insert_or_assign(found->first, found->second);
    return true;
}

} // namespace

std::int32_t KAGService::getTimeAttribute(const KAGAttributeMap& attributes)
{
    const char* time = findAttribute(attributes, "time");
    return time != nullptr ? static_cast<std::int32_t>(std::strtol(time, nullptr, 10)) : -1;
}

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

bool KAGService::copyImcondAttribute(const KAGAttributeMap& source, KAGAttributeMap& target)
{
    return copyAttribute(source, target, "imcond");
}

bool KAGService::copyCondsyncAttribute(const KAGAttributeMap& source, KAGAttributeMap& target)
{
    return copyAttribute(source, target, "condsync");
}

std::string KAGService::getSoundFileAttribute(const KAGAttributeMap& attributes)
{
    const char* name = findAttribute(attributes, "file");
    if (name == nullptr) name = findAttribute(attributes, "storage");
    return name != nullptr ? makeSoundFileName(name) : std::string();
}

std::string KAGService::makeSoundFileName(std::string_view name)
{
    constexpr std::string_view kContainerExtension = ".fcd";
    const std::size_t folder = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && (folder == std::string_view::npos || dot > folder)) name = name.substr(0, dot);
    std::string file;
    file.reserve(name.size() + kContainerExtension.size());
    file.append(name).append(kContainerExtension);
    return file;
}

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
