/*
 * Holds the single service object and the lookup tables that go with it. The first call of
 * instance() runs the private constructor, which also creates the state manager, so later callers
 * share one manager through its shared pointer. The layer name tables depend on no instance.
 */
#include "game/app/krkrz/KAGService.h"

#include <cstdlib>
#include <utility>

#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/KAGStateManager.h"

namespace mirel::app::krkrz {

const char* positionLayerName(std::uint16_t code)
{
    switch (code) {
    case 'l':
        return "0";
    case 'r':
        return "1";
    case 'L':
        return "2";
    case 'R':
        return "3";
    case 'c':
        return "4";
    default:
        return "";
    }
}

KAGService& KAGService::instance()
{
    static KAGService service;
    return service;
}

// make_shared needs the complete manager type, which the header only forward-declares.
KAGService::KAGService() : stateManager_(std::make_shared<KAGStateManager<KAGLayer>>()) {}

KAGService::~KAGService() = default;

void KAGService::setExcludedStoragePrefixes(std::vector<std::string> prefixes)
{
    excludedStoragePrefixes_ = std::move(prefixes);
}

const std::array<std::string, KAGService::kFreeLayerCodeCount + 1>& KAGService::freeLayerCodes()
{
    static const auto codes = [] {
        std::array<std::string, kFreeLayerCodeCount + 1> texts;
        // Stops before the last element, whose default empty text is the end mark.
        for (std::size_t index = 0; index < kFreeLayerCodeCount; ++index) {
            texts[index] = std::to_string(index);
        }
        return texts;
    }();
    return codes;
}

std::uint8_t KAGService::getBacklayModeAttribute(const KAGAttributeMap& attributes)
{
    const auto mode = attributes.find("backlaymode");
    return mode != attributes.end() ? static_cast<std::uint8_t>(std::atoi(mode->second.c_str())) : 0;
}

} // namespace mirel::app::krkrz
