// Reads the input as "KAGConfig.json" and asks every getter and test of the
// configuration: whatever the bytes, nothing crashes, results stay within
// their ranges, and a root once loaded is only replaced by another parse.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/base/KAGConfig.h"

namespace {

namespace KAGConfig = mirel::app::krkrz::KAGConfig;

// Names the getters are asked about: keys of the file, and scenario names
// that the lists of a well-formed file would hold.
constexpr const char* kKeys[] = {"scenario_prologue",
                                 "scenario_brummel",
                                 "talvek_skill",
                                 "charactors",
                                 "voicekey",
                                 "rule",
                                 "fgDist",
                                 "scenario_last_episode",
                                 ""};
constexpr const char* kNames[] = {"prologue-01", "brum_h01", "brum_h40.ks", "", "a"};

void askEverything()
{
    for (const char* key : kKeys) {
        (void)KAGConfig::getString(key, "hes");
        (void)KAGConfig::getString("voicekey", key);
        for (const std::int32_t index : {-1, 0, 1, 4, 43, 1 << 30}) {
            (void)KAGConfig::getStringAt(key, index);
            (void)KAGConfig::getStringListAt(key, index);
        }
        (void)KAGConfig::getStringList(key);
        for (const char* name : kNames) {
            (void)KAGConfig::listContains(key, name);
        }
    }
    for (const char* name : kNames) {
        (void)KAGConfig::IsExistScript(name);
        (void)KAGConfig::isLastEpisode(name);
        const std::int32_t index = KAGConfig::getBrummelIndex(name);
        if (index < 0 || index > 39 || (index != 0 && !KAGConfig::isBrummelScenario(name))) {
            std::abort();
        }
        bool found = true;
        if (KAGConfig::getTextureCorrection(name, found) != 0 || found) {
            std::abort(); // no resident data is installed here
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    KAGConfig::release();
    KAGConfig::loadText(text, KAGConfig::kFileName);
    askEverything();

    // A second text that does not parse keeps the first one's root.
    const std::vector<std::string> before = KAGConfig::getStringList("charactors");
    KAGConfig::loadText("{", KAGConfig::kFileName);
    if (KAGConfig::getStringList("charactors") != before) {
        std::abort();
    }
    KAGConfig::release();
    return 0;
}
