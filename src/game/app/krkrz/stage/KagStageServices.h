#pragma once
// What the stage asks of the KAG service that holds it: the runtime layer
// state, the service's names of the position layers and the storage
// prefixes that name no character. The service implements this face; the
// stage sits below the compiler and sees the service through it only. Code
// that is handed neither a layer set nor a state manager reaches the
// installed service through `installed`.
#include <cstdint>
#include <string>
#include <vector>

namespace mirel::app::krkrz {

class KAGLayer;
template <class T>
class KAGStateManager;

class KagStageServices {
public:
    // The installed KAG service seen through this face.
    static KagStageServices& installed();

    // The runtime stage: the layer set, the page bases, the colour
    // condition and the story mode.
    virtual KAGStateManager<KAGLayer>& runtimeStage() const = 0;
    // The service's own text of the layer a position code names: 'l' "0",
    // 'r' "1", 'L' "2", 'R' "3", 'c' "4"; the empty name for any other code.
    virtual const char* codeLayerName(std::uint16_t code) const = 0;
    // Storage names beginning with one of these name no character.
    virtual const std::vector<std::string>& excludedStoragePrefixes() const = 0;

protected:
    KagStageServices() = default;
    ~KagStageServices() = default;
};

// The layer named by a position code, in the installed service's text.
const char* positionLayerName(std::uint16_t code);

} // namespace mirel::app::krkrz
