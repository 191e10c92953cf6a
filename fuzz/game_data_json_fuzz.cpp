// Feeds the input, as a save-data section, to every reader of the game-data
// records: the system progress, the user settings, the play context and the
// reading history the context holds as a string, and the product's autosave
// settings, companion record and companion context. Each record is then
// saved, loaded into a fresh record and saved again. Whatever the bytes,
// nothing crashes, and once a record has been through one save its text is a
// fixed point: what it writes, it reads back unchanged. The system progress,
// the autosave settings and the product records write every value they load,
// so their first text is already the fixed point.
//
// The input is also restored as a stored play-state snapshot: a snapshot
// that fails leaves both play contexts as they were, and one the facade
// writes always restores.
//
// And as the call stack of a saved script position: only elements naming a
// script are restored, and saving the stack gives one element per entry.
#include <jansson.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/GameData.h"
#include "game/app/gamedata/ScenarioFlowFlagLogger.h"
#include "game/app/gamedata/cmn/GameDataAutosave.h"
#include "game/app/gamedata/cmn/GameDataConfig.h"
#include "game/app/gamedata/cmn/GameDataContext.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/cmn/GameDataSystem.h"
#include "game/app/gamedata/zym/GameDataContext.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataSystem.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"

namespace {

namespace cmn = mirel::app::gamedata::cmn;
namespace zym = mirel::app::gamedata::zym;
namespace GameData = mirel::app::gamedata::GameData;
using mirel::app::gamedata::ScenarioFlowFlagLogger;

// A fresh record as the save manager prepares one before loading into it.
template <class Record>
void prepare(Record& record)
{
    record.reset();
}

void prepare(cmn::GameDataConfig& record)
{
    record.setDefaults();
}

void prepare(cmn::GameDataAutosave& record)
{
    record.setDefaults();
}

// The history starts empty; its owner, the context, clears it.
void prepare(ScenarioFlowFlagLogger&) {}

template <class Record>
std::string loadAndSave(const std::string& text)
{
    Record record;
    prepare(record);
    record.loadJson(text);
    std::string saved;
    record.saveJson(saved);
    return saved;
}

// `firstSaveIsFixed`: the record keeps every value it reads as it reads it.
template <class Record>
void checkRecord(const std::string& input, bool firstSaveIsFixed)
{
    const std::string first = loadAndSave<Record>(input);
    const std::string second = loadAndSave<Record>(first);
    if (firstSaveIsFixed ? second != first : loadAndSave<Record>(second) != second) {
        std::abort();
    }
}

// Both play contexts as their texts.
std::string contexts(const cmn::GameDataRoot& common, const zym::GameDataRoot& product)
{
    std::string commonText;
    common.context.saveJson(commonText);
    std::string productText;
    product.context.saveJson(productText);
    return commonText + "\n" + productText;
}

// The input as the snapshot of a scenario file, restored over contexts that
// hold something of their own.
void checkSnapshot(const std::string& input)
{
    const auto commonRoot = std::make_unique<cmn::GameDataRoot>();
    const auto productRoot = std::make_unique<zym::GameDataRoot>();
    cmn::GameDataRoot& common = *commonRoot;
    zym::GameDataRoot& product = *productRoot;
    cmn::GameDataRoot* const previousCommon = cmn::GameDataRoot::instance();
    zym::GameDataRoot* const previousProduct = zym::GameDataRoot::instance();
    cmn::GameDataRoot::setInstance(&common);
    zym::GameDataRoot::setInstance(&product);

    GameData::initialize();
    common.context.setLocalFlag("a.ks", "before", 1);
    product.context.route = 7;
    const std::string before = contexts(common, product);
    common.system.contextsavemap["input.ks"] = input;
    if (!GameData::loadContext("input.ks") && contexts(common, product) != before) {
        std::abort();
    }
    GameData::saveContext("again.ks");
    if (!GameData::loadContext("again.ks")) {
        std::abort();
    }

    cmn::GameDataRoot::setInstance(previousCommon);
    zym::GameDataRoot::setInstance(previousProduct);
}

void checkCallStack(const std::string& input)
{
    using mirel::app::krkrz::KagScenario;
    namespace Kag = mirel::app::krkrz::Kag;
    json_error_t error;
    json_t* stack = json_loadb(input.data(), input.size(), JSON_DECODE_ANY, &error);
    KagScenario::restoreCallStack(stack);
    json_decref(stack);
    json_t* saved = KagScenario::saveCallStack();
    const bool sizesAgree = json_array_size(saved) == Kag::pendingScenarios().size();
    json_decref(saved);
    Kag::clearPendingScenarios();
    if (!sizesAgree) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The settings switch the engine language on load; later inputs and other
    // harnesses of the replay driver must not inherit it.
    const std::int32_t language = dravel::fw::getLanguage();

    checkRecord<cmn::GameDataSystem>(input, true);
    checkRecord<cmn::GameDataConfig>(input, false);
    checkRecord<cmn::GameDataContext>(input, false);
    checkRecord<ScenarioFlowFlagLogger>(input, false);
    checkRecord<cmn::GameDataAutosave>(input, true);
    checkRecord<zym::GameDataSystem>(input, true);
    checkRecord<zym::GameDataContext>(input, true);
    checkSnapshot(input);
    checkCallStack(input);

    dravel::fw::setLanguage(language);
    return 0;
}
