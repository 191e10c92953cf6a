#pragma once
// The reading history of the current play: the scenarios read, oldest first,
// each with the flag changes made while it ran. When the story switches back
// or forward to a logged scenario, the changes in between go to the listeners
// of their flag kind, which undo or redo them. The play context owns the log,
// clears it and registers the listeners; the log turns itself into one JSON
// text and back.
//
// Scenarios are stored by key, "route_day_index" of the parsed file name.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::gamedata {

struct FlagChangeInfo {
    // The kind of flag, e.g. "kagLocalFlag"; it selects the listener.
    std::string key;
    // True when the change created the flag.
    bool newvalue = false;
    // The flag's name.
    std::string strvalue;
    // A created flag's value, otherwise the new value minus the old one.
    std::int32_t intvalue = 0;

    bool operator==(const FlagChangeInfo&) const = default;
};

struct ScenarioFlowFlagLogger {
    using FlagChanges = std::shared_ptr<std::vector<FlagChangeInfo>>;
    using Listener = std::function<void(FlagChanges)>;

    struct Entry {
        std::string scenario;
        std::vector<FlagChangeInfo> flaglist;
    };

    // The key of a scenario file name, or the empty text when the name does
    // not parse to a route, day and index of 0 or more.
    static std::string makeKey(std::string_view scenarioName);

    // A switch of scenario file; either name may be empty. With `replay` a
    // switch between two logged scenarios hands the changes in between to the
    // listeners instead of cutting the history.
    void addScenario(std::string_view previousName, std::string_view nextName, bool replay);
    // Records a change on the entry of the scenario that ran it; a change of
    // a scenario that is not logged (or has no key) is dropped, as is an exact
    // repeat of a change that entry holds.
    void addFlagChange(std::string_view scenarioName, const FlagChangeInfo& change);
    // Positions in `readscenario`; the entry at the far end of the move is
    // not replayed. A position of readscenario.size() means none.
    void replayFlags(std::size_t target, std::size_t current);

    // Replaces `out` with the log's JSON text.
    void saveJson(std::string& out) const;
    // Appends the entries of a text saveJson wrote (long member names too);
    // text that does not parse changes nothing.
    void loadJson(const std::string& text);

    // The file names of the entries that map back to one, oldest first.
    std::vector<std::string> collectSpecialScenarioNames() const;

    std::vector<Entry> readscenario;
    std::map<std::string, Listener> revertListeners;
    std::map<std::string, Listener> applyListeners;
};

} // namespace mirel::app::gamedata
