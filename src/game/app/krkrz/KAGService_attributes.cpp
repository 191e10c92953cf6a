// The KAG service's tag attribute helpers that the compile-time layer states
// read.
//
// Stand-in: the scenario runtime's KAG service plugs in here.
#include <cstdlib>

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

} // namespace mirel::app::krkrz
