// Parses arbitrary bytes as a vibration pattern file and checks what the
// table may hold: named patterns within the step cap, none started, names
// free of line feeds and zero bytes. Looks the bytes up as a sound name too.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dravel/fw/io/hid/HidSys.h"
#include "fw/io/hid/Vibration.h"

namespace Vibration = dravel::fw::io::hid::Vibration;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    dravel::fw::io::hid::VibrationTable table;
    Vibration::parsePatterns(table, bytes, size);
    for (const auto& [name, pattern] : table) {
        if (name.empty() || name.find_first_of(std::string_view("\n\0", 2)) != std::string::npos ||
            pattern.count() > Vibration::kMaxSteps || pattern.startTime.load() != 0.0f) {
            std::abort();
        }
    }

    const std::string_view soundName(bytes, size);
    const std::string_view key = Vibration::patternKey(soundName);
    if (key.empty() != soundName.empty() || key.data() < soundName.data() ||
        key.data() + key.size() > soundName.data() + soundName.size()) {
        std::abort();
    }
    return 0;
}
