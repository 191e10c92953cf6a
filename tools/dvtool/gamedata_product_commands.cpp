#include "gamedata_product_commands.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include <jansson.h>

#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/cmn/GameDataAutosave.h"
#include "game/app/gamedata/zym/ZymDataUtil.h"

namespace dvtool {
namespace {

namespace ZymDataUtil = mirel::app::gamedata::zym::ZymDataUtil;

// "<label> s0 s1 ..." for the numbers 0 to `last`.
void printSlots(const char* label, std::int32_t last, std::int32_t (*slotOf)(std::int32_t))
{
    std::printf("%s", label);
    for (std::int32_t number = 0; number <= last; ++number) {
        std::printf(" %d", slotOf(number));
    }
    std::printf("\n");
}

} // namespace

// The saved text lists its keys in the JSON library's own order; it is read
// back and written again with sorted keys so that the output can be compared.
int runGamedataAutosaveDefaults(const Arguments& args)
{
    if (!args.empty()) {
        std::fputs("usage: dvtool gamedata autosave-defaults\n", stderr);
        return kExitUsage;
    }
    mirel::app::gamedata::cmn::GameDataAutosave autosave;
    autosave.setDefaults();
    std::string text;
    autosave.saveJson(text);

    const mirel::app::gamedata::JsonValue root = mirel::app::gamedata::parseJsonObject(text);
    if (root == nullptr) return failure("the autosave settings did not turn into a JSON object");
    const std::string sorted = mirel::app::gamedata::dumpJson(root.get(), JSON_SORT_KEYS);
    if (sorted.empty()) return failure("cannot write the autosave settings");
    std::printf("%s\n", sorted.c_str());
    return kExitOk;
}

// Companion numbers 0 to 9 and weapon numbers 0 to 17 (the last one has no
// slot and gives the "no weapon" value).
int runGamedataSlots(const Arguments& args)
{
    if (!args.empty()) {
        std::fputs("usage: dvtool gamedata slots\n", stderr);
        return kExitUsage;
    }
    printSlots("talvek", ZymDataUtil::kTalvekSlots - 1, ZymDataUtil::talvekSlot);
    printSlots("weapon", ZymDataUtil::kNoWeaponSlot, ZymDataUtil::weaponSlot);
    return kExitOk;
}

} // namespace dvtool
