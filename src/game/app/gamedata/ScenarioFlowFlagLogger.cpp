// Sections: keys | switches and replay | flag changes | JSON | file names
#include "game/app/gamedata/ScenarioFlowFlagLogger.h"

#include <cstdlib>

#include <jansson.h>

#include "game/app/gamedata/StoryScenario.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/ScenarioName.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::gamedata {

namespace {

// The warnings' source lines are fixed, so their log lines do not move with
// this file's layout.
constexpr std::int32_t kNeitherFoundLine = 67;
constexpr std::int32_t kPreviousNotFoundLine = 84;
constexpr std::int32_t kSameNameLine = 111;

using Position = std::size_t;

// The first entry whose key equals `key`, or the end; an empty key finds none.
Position findEntry(const std::vector<ScenarioFlowFlagLogger::Entry>& entries, const std::string& key)
{
    // Needed because loadJson can leave entries with an empty scenario, which an empty key would
    // otherwise match.
    if (key.empty()) {
        return entries.size();
    }
    for (Position position = 0; position < entries.size(); ++position) {
        if (entries[position].scenario == key) {
            return position;
        }
    }
    return entries.size();
}

// Builds one change from its saved form, under the short member names saveJson writes or the long
// ones. A value that is not an object gives a default change.
FlagChangeInfo changeOf(const json_t* value)
{
    FlagChangeInfo change;
    if (!json_is_object(value)) {
        return change;
    }
    change.key = stringOf(json_object_get(value, "key"));
    // Only a JSON true counts; a missing member or any other type reads as false.
    change.newvalue = json_is_true(memberOrLong(value, "boolv", "newvalue"));
    change.strvalue = stringOf(memberOrLong(value, "strv", "strvalue"));
    const json_t* number = memberOrLong(value, "intv", "intvalue");
    if (json_is_integer(number)) {
        // Going through the unsigned type keeps the low 32 bits, so 4294967295 becomes -1. A value
        // that is not an integer leaves the default.
        change.intvalue = static_cast<std::int32_t>(static_cast<std::uint32_t>(json_integer_value(number)));
    }
    return change;
}

} // namespace

// --- keys -------------------------------------------------------------------

std::string ScenarioFlowFlagLogger::makeKey(std::string_view scenarioName)
{
    // The key is built from the parsed numbers, not from the name's own spelling: route 0, day 2,
    // index 1 gives "0_2_1". A name that does not parse, or has a negative number, gives the empty
    // key, which findEntry never matches.
    std::int32_t route = -1;
    std::int32_t day = -1;
    std::int32_t index = -1;
    if (!parseScenarioNumbers(scenarioName, route, day, index) || route < 0 || day < 0 || index < 0) {
        return {};
    }
    return std::to_string(route) + "_" + std::to_string(day) + "_" + std::to_string(index);
}

// --- switches and replay ----------------------------------------------------

void ScenarioFlowFlagLogger::addScenario(std::string_view previousName, std::string_view nextName, bool replay)
{
    // readscenario is the path read so far, in order. Both positions are looked up before anything
    // changes, and the branches below compare them to tell a step along the known path from a new
    // branch or a replay.
    const std::string previousKey = makeKey(previousName);
    const std::string nextKey = makeKey(nextName);
    const Position end = readscenario.size();
    const Position previous = findEntry(readscenario, previousKey);
    const Position next = findEntry(readscenario, nextKey);

    // Starts a new branch: everything after the previous scenario is dropped together with its
    // flag changes. With A, B, C held, going from A to D leaves A, D.
    const auto cutAfterPreviousAndAppend = [&] {
        readscenario.erase(readscenario.begin() + static_cast<std::ptrdiff_t>(previous) + 1, readscenario.end());
        readscenario.push_back(Entry{nextKey, {}});
    };

    // Also the case of an empty list. Nothing is cut here; the keys that are not empty are added
    // at the end.
    if (previous == end && next == end) {
        debug::gameLog(orlet::OlLogLevel::Warn, __FILE__, kNeitherFoundLine,
                       "cannot found prev(%s) and next(%s) scenario", previousKey.c_str(), nextKey.c_str());
        if (!previousKey.empty()) {
            readscenario.push_back(Entry{previousKey, {}});
        }
        if (!nextKey.empty()) {
            readscenario.push_back(Entry{nextKey, {}});
        }
    } else if (previous == end) {
        debug::gameLog(orlet::OlLogLevel::Warn, __FILE__, kPreviousNotFoundLine, "cannot found prev(%s) scenario",
                       previousKey.c_str());
        // With the previous scenario unknown, the last entry stands in as the current position,
        // whatever `replay` says. `next` was found, so the list is not empty and end - 1 cannot
        // wrap.
        replayFlags(next, end - 1);
    } else if (next == end) {
        if (!nextKey.empty()) {
            cutAfterPreviousAndAppend();
        }
    } else if (previous == next) {
        debug::gameLog(orlet::OlLogLevel::Warn, __FILE__, kSameNameLine, "same name prev and next(%s)",
                       previousKey.c_str());
    } else if (replay) {
        // A replay moves along the path without cutting it, so the entries remain for a later move
        // the other way.
        replayFlags(next, previous);
    } else if (next != previous + 1) {
        // Reached when the next scenario is known but does not directly follow: with A, B, C held,
        // going from A to C leaves A, C, the new C without changes. A step from A to B keeps the
        // list as it is.
        cutAfterPreviousAndAppend();
    }
}

// Hands the changes recorded between two positions to the listeners, grouped by kind: the apply
// listeners when the target lies later in the list, the revert listeners when it lies earlier.
void ScenarioFlowFlagLogger::replayFlags(std::size_t target, std::size_t current)
{
    const Position end = readscenario.size();
    if (target >= end || current >= end || target == current) {
        return;
    }
    const bool forward = current < target;
    const std::map<std::string, Listener>& listeners = forward ? applyListeners : revertListeners;
    // The range takes in `first` and leaves out `last`, so both directions cover the same entries:
    // from A to C in A, B, C applies the changes of A and B, and going back from C to A reverts
    // those two.
    const Position first = forward ? current : target;
    const Position last = forward ? target : current;

    std::map<std::string, FlagChanges> changesByKind;
    for (const auto& [kind, listener] : listeners) {
        // Empty functions are left out here, so the calls at the end need no test. A change whose
        // kind has no listener is dropped in the walk below.
        if (listener) {
            changesByKind.emplace(kind, std::make_shared<std::vector<FlagChangeInfo>>());
        }
    }
    // Undo walks the same way as redo: a revert listener gets the changes
    // oldest first.
    for (Position position = first; position < last; ++position) {
        for (const FlagChangeInfo& change : readscenario[position].flaglist) {
            const auto found = changesByKind.find(change.key);
            if (found != changesByKind.end()) {
                found->second->push_back(change);
            }
        }
    }
    // Listeners run in the order of their kinds' names, each at most once with its whole list.
    // Order is kept within a kind, not between kinds.
    for (const auto& [kind, changes] : changesByKind) {
        if (!changes->empty()) {
            listeners.at(kind)(changes);
        }
    }
}

// --- flag changes -----------------------------------------------------------

void ScenarioFlowFlagLogger::addFlagChange(std::string_view scenarioName, const FlagChangeInfo& change)
{
    // The exact key: a containment test would put a change made under 0_2_1
    // on an earlier entry 0_2_10, and a change under the empty key (a name
    // outside every scenario) on the first entry.
    const Position position = findEntry(readscenario, makeKey(scenarioName));
    // A change made in a scenario that has no entry is not recorded, so addScenario has to come
    // first.
    if (position == readscenario.size()) {
        return;
    }
    std::vector<FlagChangeInfo>& flaglist = readscenario[position].flaglist;
    for (const FlagChangeInfo& held : flaglist) {
        // Compared with every held change, not just the last, so making the same change again does
        // not lengthen the list; the first one keeps its place.
        if (held == change) {
            return;
        }
    }
    flaglist.push_back(change);
}

// --- JSON -------------------------------------------------------------------

void ScenarioFlowFlagLogger::saveJson(std::string& out) const
{
    // `root` owns the whole tree. The _new calls hand over their references, so the child pointers
    // below are only borrowed and need no release.
    const JsonValue root(json_object());
    json_t* entries = json_array();
    json_object_set_new(root.get(), "readscenario", entries);
    for (const Entry& entry : readscenario) {
        json_t* object = json_object();
        setString(object, "sce", entry.scenario);
        // An entry without changes gets no "fl" member, which loadJson reads back as an empty
        // list.
        if (!entry.flaglist.empty()) {
            json_t* changes = json_array();
            for (const FlagChangeInfo& change : entry.flaglist) {
                json_t* changeObject = json_object();
                setString(changeObject, "key", change.key);
                json_object_set_new(changeObject, "boolv", json_boolean(change.newvalue));
                setString(changeObject, "strv", change.strvalue);
                json_object_set_new(changeObject, "intv", json_integer(change.intvalue));
                json_array_append_new(changes, changeObject);
            }
            json_object_set_new(object, "fl", changes);
        }
        json_array_append_new(entries, object);
    }
    out = dumpJson(root.get());
}

// Adds the saved entries after those already held, without clearing them. Text without a
// "readscenario" array changes nothing.
void ScenarioFlowFlagLogger::loadJson(const std::string& text)
{
    const JsonValue root = parseJsonObject(text);
    // A borrowed pointer, valid only while `root` lives.
    json_t* entries = root ? json_object_get(root.get(), "readscenario") : nullptr;
    if (!json_is_array(entries)) {
        return;
    }
    std::size_t at;
    json_t* element;
    json_array_foreach(entries, at, element)
    {
        const json_t* scenario = json_is_object(element) ? memberOrLong(element, "sce", "scenario") : nullptr;
        // Elements that are not objects, or that name no scenario, are skipped.
        if (scenario == nullptr) {
            continue;
        }
        // A scenario that is not a string keeps its place as an entry that
        // matches no scenario.
        Entry entry{stringOf(scenario), {}};
        const json_t* changes = memberOrLong(element, "fl", "flaglist");
        if (json_is_array(changes)) {
            std::size_t changeAt;
            json_t* change;
            json_array_foreach(changes, changeAt, change)
            {
                // An element that is not an object still adds a default change.
                entry.flaglist.push_back(changeOf(change));
            }
        }
        readscenario.push_back(std::move(entry));
    }
}

// --- file names -------------------------------------------------------------

std::vector<std::string> ScenarioFlowFlagLogger::collectSpecialScenarioNames() const
{
    std::vector<std::string> names;
    for (const Entry& entry : readscenario) {
        // Takes apart the key makeKey built: "0_2_1" gives route 0, day 2, index 1. With fewer
        // than three fields, as for an empty key, all three numbers stay -1.
        const std::vector<std::string> fields = splitStringNonEmpty(entry.scenario, '_');
        std::int32_t route = -1;
        std::int32_t day = -1;
        std::int32_t index = -1;
        if (fields.size() >= 3) {
            route = std::atoi(fields[0].c_str());
            day = std::atoi(fields[1].c_str());
            index = std::atoi(fields[2].c_str());
        }
        std::string name;
        // Entries without a special name add nothing. The names come out in reading order, and
        // repeated ones are kept.
        if (StoryScenario::getSpecialScenarioName(route, day, index, name)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

} // namespace mirel::app::gamedata
