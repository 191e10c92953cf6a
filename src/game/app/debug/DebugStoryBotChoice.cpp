// The story bot's answer at a selection: the route tables steer it onto the
// route of its state, every other point is explored one untaken option a
// run, and an exhausted point takes the lowest option not known to lead
// astray.
#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/app/debug/DebugStoryBot.h"
#include "game/app/debug/DebugStoryBotNames.h"
#include "game/app/util/GameLog.h"

// A macro rather than a function, so that __LINE__ gives the line of the call that logs.
#define STORY_BOT_CHOICE_LOG(...) \
    ::mirel::app::debug::gameLog(::orlet::OlLogLevel::Error, "DebugStoryBot", __LINE__, __VA_ARGS__)

namespace mirel::app::debug {
namespace {

using namespace storybot;

// `taken` has one bit an option: options from here on count as taken.
constexpr std::int32_t kTrackedOptions = 32;
// Sizes the table array and bounds the state in findRoutePosition. A table left out of the
// initialiser would be an empty vector, so its state would direct no choice.
constexpr std::int32_t kRouteTableCount = 8;

// A table entry: route, day, node and position.
struct Entry {
    std::int32_t route;
    std::int32_t day;
    std::int32_t node;
    // Must be a single digit, 0 to 9, because positionOf reads back just the last character of the
    // text.
    std::int32_t position;
};

// "<chapter>-<node>-<position>", the form the tables match keys against.
std::vector<std::string> entryTexts(std::initializer_list<Entry> entries)
{
    std::vector<std::string> texts;
    for (const Entry& entry : entries) {
        // {K, 7, 18, 1} becomes the chapter name of route 0, day 7, followed by "-18-1". The part
        // before the position has the form makeChoiceKey gives, which is what lets a key be found
        // in it.
        texts.push_back(chapterName(entry.route, entry.day) + "-" + std::to_string(entry.node) + "-" +
                        std::to_string(entry.position));
    }
    return texts;
}

constexpr std::int32_t K = kKestle;
constexpr std::int32_t Y = kYunn;
constexpr std::int32_t P = kPelora;

const std::array<std::vector<std::string>, kRouteTableCount>& routeTables()
{
    // The index is routestate_, so the order of the tables matters. States 4 to 7 share the same
    // five K rows; 5, 6 and 7 part at node 0 of P day 5, where they take 1, 2 and 0.
    static const std::array<std::vector<std::string>, kRouteTableCount> kTables = {
        entryTexts({{K, 1, 9, 0}, {K, 2, 9, 0}, {K, 3, 3, 1}}),
        entryTexts({{K, 1, 9, 1},
                    {K, 2, 9, 0},
                    {K, 3, 3, 1},
                    {K, 4, 6, 0},
                    {K, 7, 2, 3},
                    {K, 7, 11, 1},
                    {K, 7, 18, 1},
                    {K, 9, 8, 1},
                    {K, 10, 4, 0},
                    {K, 11, 2, 2},
                    {K, 11, 6, 1}}),
        entryTexts({{K, 1, 9, 2}, {K, 2, 9, 0}, {K, 3, 3, 0}}),
        entryTexts({{K, 1, 3, 0},
                    {K, 1, 9, 2},
                    {K, 2, 9, 0},
                    {K, 3, 3, 0},
                    {Y, 3, 0, 1},
                    {Y, 3, 3, 1},
                    {Y, 5, 0, 0},
                    {Y, 7, 4, 1},
                    {Y, 8, 2, 2},
                    {Y, 10, 0, 1},
                    {Y, 14, 4, 1}}),
        entryTexts({{K, 1, 0, 0}, {K, 1, 9, 0}, {K, 2, 9, 1}, {K, 2, 13, 1}, {K, 3, 3, 1}}),
        entryTexts({{K, 1, 0, 0},
                    {K, 1, 9, 0},
                    {K, 2, 9, 1},
                    {K, 2, 13, 1},
                    {K, 3, 3, 1},
                    {P, 5, 0, 1},
                    {P, 5, 5, 0},
                    {P, 5, 9, 1},
                    {P, 5, 13, 0},
                    {P, 6, 5, 0},
                    {P, 6, 22, 2},
                    {P, 7, 6, 0},
                    {P, 16, 25, 0}}),
        entryTexts({{K, 1, 0, 0},
                    {K, 1, 9, 0},
                    {K, 2, 9, 1},
                    {K, 2, 13, 1},
                    {K, 3, 3, 1},
                    {P, 5, 0, 2},
                    {P, 5, 9, 1},
                    {P, 5, 13, 1},
                    {P, 6, 5, 0},
                    {P, 6, 22, 0},
                    {P, 13, 0, 1}}),
        entryTexts({{K, 1, 0, 0},
                    {K, 1, 9, 0},
                    {K, 2, 9, 1},
                    {K, 2, 13, 1},
                    {K, 3, 3, 1},
                    {P, 5, 0, 0},
                    {P, 5, 9, 1},
                    {P, 5, 13, 0},
                    {P, 6, 5, 0},
                    {P, 6, 6, 1},
                    {P, 6, 22, 2},
                    {P, 7, 6, 0},
                    {P, 9, 12, 0},
                    {P, 13, 0, 1}}),
    };
    return kTables;
}

const std::vector<std::string>& avoidTable()
{
    // Consulted by exhaustedChoice alone, whatever the route state. A point may have several rows,
    // and a row may name a position that a route table wants, such as {P, 13, 0, 1} in states 6
    // and 7: there the route wins, because selectChoice asks the route tables first.
    static const std::vector<std::string> kAvoid = entryTexts({
        {K, 3, 2, 0},   {K, 3, 5, 0},   {K, 4, 4, 1},   {K, 6, 5, 0},   {K, 9, 6, 0},   {K, 9, 8, 2},   {K, 10, 2, 0},
        {K, 11, 16, 0}, {K, 11, 12, 0}, {K, 13, 0, 0},  {K, 13, 2, 1},  {K, 13, 4, 0},  {K, 14, 2, 1},  {K, 15, 0, 0},
        {K, 15, 4, 0},  {K, 15, 4, 1},  {K, 15, 7, 0},  {K, 15, 7, 1},  {Y, 3, 0, 2},   {Y, 3, 1, 0},   {Y, 5, 4, 0},
        {Y, 5, 9, 0},   {Y, 8, 0, 0},   {Y, 9, 3, 0},   {Y, 11, 8, 1},  {Y, 12, 0, 1},  {Y, 12, 4, 0},  {Y, 13, 5, 2},
        {Y, 14, 12, 0}, {P, 8, 5, 1},   {P, 9, 4, 0},   {P, 9, 19, 1},  {P, 9, 23, 0},  {P, 10, 13, 0}, {P, 13, 0, 1},
        {P, 15, 0, 1},  {P, 15, 1, 0},  {P, 15, 13, 0}, {P, 15, 13, 1}, {P, 15, 16, 0}, {P, 15, 16, 1}, {P, 16, 1, 0},
        {P, 16, 5, 0},  {P, 5, 0, 2},   {P, 5, 5, 1},   {P, 5, 9, 0},   {P, 5, 13, 1},  {P, 6, 5, 1},   {P, 6, 5, 2},
        {P, 6, 22, 0},  {P, 6, 22, 1},  {P, 7, 6, 1},   {P, 7, 6, 2},
    });
    return kAvoid;
}

// An entry matches when it contains the key anywhere; its position is its
// last character.
bool matches(const std::string& entry, const std::string& key)
{
    return entry.find(key) != std::string::npos;
}

std::int32_t positionOf(const std::string& entry)
{
    return entry.back() - '0';
}

bool isTaken(std::uint32_t taken, std::int32_t option)
{
    // The range test has to come first: shifting a 32-bit value by 32 or more is undefined.
    return option >= kTrackedOptions || (taken & (std::uint32_t{1} << option)) != 0;
}

std::uint32_t bitOf(std::int32_t option)
{
    // An option without a bit gives 0, so or-ing it into a mask changes nothing.
    return option < kTrackedOptions ? std::uint32_t{1} << option : 0;
}

DebugStoryBot::ChoiceHook& choiceHook()
{
    // Held outside the bot object, so a hook can be set before a bot is created and does not
    // belong to one.
    static DebugStoryBot::ChoiceHook hook;
    return hook;
}

} // namespace

void DebugStoryBot::setChoiceHook(ChoiceHook hook)
{
    // An empty function removes the hook, since selectChoice tests it before calling.
    choiceHook() = std::move(hook);
}

std::string DebugStoryBot::makeChoiceKey(std::string_view flow, std::int32_t node)
{
    // The first non-empty piece between dots; a name of nothing but dots
    // gives none, and the key is then the node alone.
    std::string_view first;
    // Leading dots give empty pieces, which the loop steps over: ".a.ks" with node 3 yields "a-3".
    // Without a further dot the rest is the last piece, and emptying `flow` ends the loop.
    while (!flow.empty() && first.empty()) {
        const std::size_t dot = flow.find('.');
        first = flow.substr(0, dot);
        flow = dot == std::string_view::npos ? std::string_view() : flow.substr(dot + 1);
    }
    // Room for the longest case: the dash, the eleven characters of the lowest 32-bit number and
    // the terminator make 13.
    std::array<char, 16> number{};
    std::snprintf(number.data(), number.size(), "-%d", node);
    return std::string(first) + number.data();
}

std::int32_t DebugStoryBot::findRoutePosition(const std::string& key) const
{
    // A state without a table is not an error: -1 means no direction, and selectChoice goes on to
    // explore.
    if (routestate_ < 0 || routestate_ >= kRouteTableCount) {
        return -1;
    }
    // The first matching row decides, so the order within a table counts too.
    for (const std::string& entry : routeTables()[static_cast<std::size_t>(routestate_)]) {
        if (matches(entry, key)) {
            return positionOf(entry);
        }
    }
    return -1;
}

DebugStoryBot::ChoiceRecord* DebugStoryBot::findRecord(const std::string& key)
{
    // Keys stay unique because selectChoice adds a record only after this search found none. The
    // pointer goes into choices_ and holds only until the next push_back.
    for (ChoiceRecord& record : choices_) {
        if (record.key == key) {
            return &record;
        }
    }
    return nullptr;
}

std::int32_t DebugStoryBot::exhaustedChoice(const std::string& key, std::int32_t count) const
{
    std::vector<std::int32_t> avoided;
    for (const std::string& entry : avoidTable()) {
        if (matches(entry, key)) {
            avoided.push_back(positionOf(entry));
        }
    }
    // With nothing to avoid, the last option is taken, not the first.
    if (avoided.empty()) {
        STORY_BOT_CHOICE_LOG("Select lower pos(%d) on %s", count - 1, key.c_str());
        return count - 1;
    }
    // Takes the lowest option that is not listed. Node 4 of K day 15 lists 0 and 1, so with three
    // options the answer is 2; with two the loop finds none and the last one, 1, is returned
    // below.
    for (std::int32_t option = 0; option < count; ++option) {
        if (std::find(avoided.begin(), avoided.end(), option) == avoided.end()) {
            return option;
        }
    }
    return count - 1;
}

bool DebugStoryBot::selectChoice(const std::string& flow, std::int32_t node, std::int32_t count, std::int32_t& position)
{
    // A hook that answers ends the matter here: no record is made and no option is marked as
    // taken.
    if (const ChoiceHook& hook = choiceHook(); hook && hook(flow, node, count, position)) {
        return true;
    }
    const std::string key = makeChoiceKey(flow, node);
    const std::int32_t routed = findRoutePosition(key);
    ChoiceRecord* record = findRecord(key);
    if (routed >= 0) {
        if (record == nullptr) {
            STORY_BOT_CHOICE_LOG("Select first on %s", key.c_str());
            choices_.push_back({key, count, 0, scenario_, true});
            // The push may have moved the vector's storage, so the pointer is taken from the
            // vector afterwards.
            record = &choices_.back();
        }
        record->count = count;
        // A routed option counts as taken as well, so exploration passes it over if the point is
        // met later in a state that does not direct it.
        record->taken |= bitOf(routed);
        record->routed = true;
        position = routed;
        STORY_BOT_CHOICE_LOG("Select for Route pos(%d) on %s", routed, key.c_str());
        return true;
    }
    if (record == nullptr) {
        STORY_BOT_CHOICE_LOG("Select first on %s", key.c_str());
        // A first visit takes option 0 without looking at `count` or the avoid table, and marks it
        // at once so that the next visit moves on.
        choices_.push_back({key, count, bitOf(0), scenario_, false});
        position = 0;
        return true;
    }
    record->count = count;
    record->routed = false;
    // An undirected point with three options therefore answers 0, 1 and 2 on successive visits,
    // listed as avoided or not; avoidance starts only when no untaken option is left.
    for (std::int32_t option = 0; option < count; ++option) {
        if (!isTaken(record->taken, option)) {
            record->taken |= bitOf(option);
            position = option;
            STORY_BOT_CHOICE_LOG("Select not read pos(%d) on %s", option, key.c_str());
            return true;
        }
    }
    // With a count of 0 or less the loop above does nothing and the result is count - 1, a
    // negative position.
    position = exhaustedChoice(key, count);
    STORY_BOT_CHOICE_LOG("Select pos(%d) on %s", position, key.c_str());
    return true;
}

} // namespace mirel::app::debug
