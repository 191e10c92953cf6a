#pragma once
// The state of the current play that is not the installation's progress:
// the KAG local flags, the reading history with the flag changes of each
// scenario, the scenario runtime's saved script position and the point the
// bonus hint corner returns to. It travels with every save slot and every
// play-state snapshot as one JSON text.
//
// The flow tracker changes local flags through setLocalFlag, which records
// each change in the history; moving back or forward along the history hands
// the changes in between to the two "kagLocalFlag" listeners that reset
// registers, which undo or redo them.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/app/gamedata/ScenarioFlowFlagLogger.h"

namespace mirel::app::gamedata::cmn {

struct GameDataContext {
    // The flag kind of every change this context records.
    static constexpr const char* kLocalFlagKind = "kagLocalFlag";

    GameDataContext() = default;
    // The registered listeners point back at this context.
    GameDataContext(const GameDataContext&) = delete;
    GameDataContext& operator=(const GameDataContext&) = delete;

    // Empties every member and registers the two listeners.
    void reset();
    // Sets the flag, creating it when missing, and records the change (even
    // one of 0) on the running scenario's history entry.
    void setLocalFlag(std::string_view scenario, const std::string& name, std::int32_t value);
    // 0 for a flag that does not exist; never creates one.
    std::int32_t getLocalFlag(const std::string& name) const;
    // A switch of scenario file. The boot scenario never enters the history.
    void recordScenarioFlow(std::string_view previous, std::string_view next, bool replay);

    // Replaces `out` with the context as one line of JSON.
    void saveJson(std::string& out) const;
    // Reads the members the text holds without clearing first: the history
    // is appended to and existing flags keep their values.
    void loadJson(const std::string& text);

    // The listeners reset registers; nothing else calls them.
    void revertLocalFlags(ScenarioFlowFlagLogger::FlagChanges changes);
    void applyLocalFlags(ScenarioFlowFlagLogger::FlagChanges changes);

    // The scenario runtime's script position, a JSON text only it reads.
    std::string kagsavedata;
    std::map<std::string, std::int32_t> kaglocalflags;
    ScenarioFlowFlagLogger flowlogger;
    // The hint corner's return point: scenario file and line.
    std::string ls_k;
    std::int32_t ls_l = 0;
};

} // namespace mirel::app::gamedata::cmn
