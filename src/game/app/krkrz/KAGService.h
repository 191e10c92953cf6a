#pragma once
// The one KAG service object, as far as the stage model reads it: the
// runtime state manager, the name tables that layer lookups share and the
// special storage prefixes.
//
// Stand-in: the scenario runtime's KAG service (timeline builder, fixed
// contexts, command types, tag attribute helpers) plugs in here.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/KAGAttributes.h"

namespace mirel::app::krkrz {

class KAGLayer;
template <class T>
class KAGStateManager;

// The layer named by a position code: 'l' "0", 'r' "1", 'L' "2", 'R' "3",
// 'c' "4"; the empty name for any other code.
const char* positionLayerName(std::uint16_t code);

class KAGService {
public:
    static constexpr std::size_t kFreeLayerCodeCount = 40;
    // Layers showing this storage are never reused by storage or character.
    static constexpr const char* kBlackStorage = "black";
    // The story modes set by `setmirelmode` (0) and `setondrelmode` (1).
    static constexpr const char* kMirelModeName = "mirel";
    static constexpr const char* kOndrelModeName = "ondrel";
    // The letterbox bars that transitions place at the top and the bottom.
    static constexpr const char* kCinescoUpName = "cinescoU";
    static constexpr const char* kCinescoDownName = "cinescoD";

    // Made on first use; lives until the process ends.
    static KAGService& instance();

    KAGService(const KAGService&) = delete;
    KAGService& operator=(const KAGService&) = delete;
    ~KAGService();

    std::shared_ptr<KAGStateManager<KAGLayer>> stateManager() const { return stateManager_; }

    // Storage names beginning with one of these name no character. A
    // setting of the game; empty by default.
    const std::vector<std::string>& excludedStoragePrefixes() const { return excludedStoragePrefixes_; }
    void setExcludedStoragePrefixes(std::vector<std::string> prefixes);

    // The free layer codes "0" to "39" in increasing order, then one empty
    // text that ends the list.
    static const std::array<std::string, kFreeLayerCodeCount + 1>& freeLayerCodes();

    // "backlaymode" as a decimal number, its low byte; 0 when absent.
    static std::uint8_t getBacklayModeAttribute(const KAGAttributeMap& attributes);

private:
    KAGService();

    std::shared_ptr<KAGStateManager<KAGLayer>> stateManager_;
    std::vector<std::string> excludedStoragePrefixes_;
};

} // namespace mirel::app::krkrz
