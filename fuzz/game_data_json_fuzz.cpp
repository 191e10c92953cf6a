// Feeds the input, as a save-data section, to every reader of the game-data
// records: the system progress, the user settings, the play context and the
// reading history the context holds as a string. Each record is then saved,
// loaded into a fresh record and saved again. Whatever the bytes, nothing
// crashes, and once a record has been through one save its text is a fixed
// point: what it writes, it reads back unchanged. The system progress writes
// every value it loads, so its first text is already the fixed point.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/ScenarioFlowFlagLogger.h"
#include "game/app/gamedata/cmn/GameDataConfig.h"
#include "game/app/gamedata/cmn/GameDataContext.h"
#include "game/app/gamedata/cmn/GameDataSystem.h"

namespace {

namespace cmn = mirel::app::gamedata::cmn;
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

    dravel::fw::setLanguage(language);
    return 0;
}
