/*
 * Keeps the local flags of a play in step with its history. Setting a flag changes the map at once
 * and logs how it changed; the flow logger later passes such changes back to the listeners, which
 * edit the map directly and log nothing, so undo and redo add no history of their own. reset must
 * run before the logger can reach this context, and also before loadJson when the text is to
 * replace the state, because loading merges into what is there.
 */
#include "game/app/gamedata/cmn/GameDataContext.h"

#include <utility>

#include <jansson.h>

#include "game/app/gamedata/GameDataJson.h"

namespace mirel::app::gamedata::cmn {
namespace {

// The boot scenario; a name holding it anywhere never enters the history.
constexpr std::string_view kBootScenarioName = "prologue-00.ks";

// Flag arithmetic wraps in 32 bits, as the scenario's integers do.
std::int32_t addFlagValues(std::int32_t a, std::int32_t b)
{
    // Going through unsigned avoids the undefined overflow of signed addition: 2147483647 + 1
    // gives -2147483648. Subtraction wraps the same way, so taking back a wrapped difference
    // restores the exact old value.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t subtractFlagValues(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::string_view withoutBootScenario(std::string_view name)
{
    // A match drops the whole name, not just the matching part: "x/prologue-00.ks" becomes an
    // empty view. Any other name is returned as a view of the caller's text, valid only as long as
    // that text.
    return name.find(kBootScenarioName) == std::string_view::npos ? name : std::string_view();
}

} // namespace

void GameDataContext::reset()
{
    kagsavedata.clear();
    kaglocalflags.clear();
    flowlogger.readscenario.clear();
    flowlogger.revertListeners.clear();
    flowlogger.applyListeners.clear();
    // The listeners capture this context's address. Both lists were emptied above, so calling
    // reset again leaves one listener for this kind in each.
    flowlogger.revertListeners.emplace(
        kLocalFlagKind, [this](ScenarioFlowFlagLogger::FlagChanges changes) { revertLocalFlags(std::move(changes)); });
    flowlogger.applyListeners.emplace(
        kLocalFlagKind, [this](ScenarioFlowFlagLogger::FlagChanges changes) { applyLocalFlags(std::move(changes)); });
    ls_k.clear();
    ls_l = 0;
}

void GameDataContext::setLocalFlag(std::string_view scenario, const std::string& name, std::int32_t value)
{
    // Starts as the record for a flag that does not exist yet, holding the full value; an existing
    // flag gets the difference instead. Setting 3 to 10 records 7, which undo subtracts and redo
    // adds.
    FlagChangeInfo change{kLocalFlagKind, false, name, value};
    if (const auto found = kaglocalflags.find(name); found != kaglocalflags.end()) {
        // Must come before the assignment below, which overwrites the old value the difference is
        // taken from.
        change.intvalue = subtractFlagValues(value, found->second);
        found->second = value;
    } else {
        change.newvalue = true;
        kaglocalflags.emplace(name, value);
    }
    flowlogger.addFlagChange(scenario, change);
}

std::int32_t GameDataContext::getLocalFlag(const std::string& name) const
{
    const auto found = kaglocalflags.find(name);
    return found != kaglocalflags.end() ? found->second : 0;
}

void GameDataContext::recordScenarioFlow(std::string_view previous, std::string_view next, bool replay)
{
    // A switch from or to the boot scenario is still passed on, with an empty name on that side.
    flowlogger.addScenario(withoutBootScenario(previous), withoutBootScenario(next), replay);
}

// A created flag goes away again; a difference is taken back only while the
// flag still exists.
void GameDataContext::revertLocalFlags(ScenarioFlowFlagLogger::FlagChanges changes)
{
    for (const FlagChangeInfo& change : *changes) {
        const auto found = kaglocalflags.find(change.strvalue);
        // A flag created and then changed in the same list is erased by its first change, so the
        // later differences find nothing to act on.
        if (found == kaglocalflags.end()) continue;
        if (change.newvalue) {
            kaglocalflags.erase(found);
        } else {
            found->second = subtractFlagValues(found->second, change.intvalue);
        }
    }
}

void GameDataContext::applyLocalFlags(ScenarioFlowFlagLogger::FlagChanges changes)
{
    for (const FlagChangeInfo& change : *changes) {
        if (change.newvalue) {
            // Sets the starting value even if the flag exists. The list has to hold the creation
            // before its differences: created with 5 and then raised by 2, the flag ends at 7,
            // while a difference met before the creation would be lost.
            kaglocalflags.insert_or_assign(change.strvalue, change.intvalue);
        } else if (const auto found = kaglocalflags.find(change.strvalue); found != kaglocalflags.end()) {
            found->second = addFlagValues(found->second, change.intvalue);
        }
    }
}

void GameDataContext::saveJson(std::string& out) const
{
    const JsonValue root(json_object());
    std::string history;
    flowlogger.saveJson(history);
    // The history is JSON text of its own, stored here as a string rather than as a nested object,
    // and loadJson hands that string back to the logger.
    setString(root.get(), "fg", history);
    setString(root.get(), "ks", kagsavedata);
    json_t* flags = json_object();
    for (const auto& [name, value] : kaglocalflags) {
        // Refuses (and frees the value) for a name that is not valid UTF-8.
        json_object_setn_new(flags, name.data(), name.size(), json_integer(value));
    }
    // Passes ownership of the flags object to the root, which frees it with the rest.
    json_object_set_new(root.get(), "kf", flags);
    setString(root.get(), "ls_k", ls_k);
    json_object_set_new(root.get(), "ls_l", json_integer(ls_l));
    out = dumpJson(root.get());
}

void GameDataContext::loadJson(const std::string& text)
{
    const JsonValue root = parseJsonObject(text);
    if (root == nullptr) return;

    if (const json_t* history = memberOrLong(root.get(), "fg", "flowlogger"); json_is_string(history)) {
        flowlogger.loadJson(stringOf(history));
    }
    if (const json_t* saved = memberOrLong(root.get(), "ks", "kagsavedata"); json_is_string(saved)) {
        kagsavedata = stringOf(saved);
    }
    // A short key of another type hides the long one: no flags are read then.
    if (const json_t* flags = memberOrLong(root.get(), "kf", "kaglocalflags"); json_is_object(flags)) {
        // jansson iterates a mutable object only; nothing is changed.
        json_t* object = const_cast<json_t*>(flags);
        for (void* member = json_object_iter(object); member != nullptr;
             member = json_object_iter_next(object, member)) {
            const char* name = json_object_iter_key(member);
            const json_t* value = json_object_iter_value(member);
            if (name[0] == '\0') continue;
            // A flag already in the map wins: with 1 in the map and 5 in the text, it stays 1.
            // Numbers keep their low 32 bits, so 4294967301 reads as 5.
            kaglocalflags.emplace(name, static_cast<std::int32_t>(integerOrZero(value)));
        }
    }
    if (const json_t* returnScenario = json_object_get(root.get(), "ls_k"); json_is_string(returnScenario)) {
        ls_k = stringOf(returnScenario);
    }
    // Unlike the scenario name above, which is kept when the stored value is not a string, the
    // line is overwritten by any present value, and one that is not an integer gives 0.
    if (const json_t* returnLine = json_object_get(root.get(), "ls_l")) {
        ls_l = static_cast<std::int32_t>(integerOrZero(returnLine));
    }
}

} // namespace mirel::app::gamedata::cmn
