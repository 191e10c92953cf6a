#pragma once
// The story bot: plays the whole story unattended in a debug build. It has
// no loop of its own; the game's scene flow, the scenario runtime and the
// flow tracker consult it (through running()) and it answers from its route
// state, its copy of the read marks and its history of choice points.
//
// DebugStoryBot.cpp: creation, settings, route state and the run's start;
// DebugStoryBotNames.cpp: the fixed list of the scenario files it reads;
// DebugStoryBotChoice.cpp: the choice policy and its tables.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::debug {

class DebugStoryBot {
public:
    struct ChoiceRecord {
        std::string key;
        std::int32_t count = 0;
        // Bit i: option i has been chosen here.
        std::uint32_t taken = 0;
        // The scenario passed last when the point was first met.
        std::string scenario;
        // The last choice here was route-directed.
        bool routed = false;
    };

    // Tool hook: a tool that plays fixed paths answers a selection itself
    // (true, the position set; a negative one applies no choice); false
    // leaves it to the policy.
    using ChoiceHook =
        std::function<bool(const std::string& flow, std::int32_t node, std::int32_t count, std::int32_t& position)>;

    // The one bot, null while none exists.
    static DebugStoryBot* instance();
    // The bot while it exists and is active; null otherwise. Readers act on
    // the bot only through this.
    static DebugStoryBot* running();
    // The game frame's creation when "enable_story_bot" is on: the bot (new
    // unless one exists) with its settings, scenario list and route state,
    // active, and the root frame paced to run unlimited on a fixed 1/60 s
    // clock. Null when the key is off.
    static DebugStoryBot* create();
    // Empties the lists and deletes the bot; the global pointer becomes null.
    static void destroy();
    static void setChoiceHook(ChoiceHook hook);

    void loadSettings();
    void buildScenarioList();
    void initRouteState();

    // True: the title hands over to the story at once.
    bool continueAtTitle();
    // Where the next run starts (route, day, index of the scenario-name
    // parser; -1 from the beginning). Always true.
    bool pickStartScenario(std::int32_t& route, std::int32_t& day, std::int32_t& index);
    void passScenario(const std::string& name);
    // False: the goal was reached; the story sub-frame ends.
    bool continueInStory();
    // The option to take at node `node` of flow file `flow` with `count`
    // options (0 or negative when the tracker has none); always true.
    bool selectChoice(const std::string& flow, std::int32_t node, std::int32_t count, std::int32_t& position);

    bool isRead(const std::string& name);
    bool isRouteNearlyRead(std::string_view word);
    bool isGoalReached();
    void updateRouteState(const std::string& name);

    static std::string makeChoiceKey(std::string_view flow, std::int32_t node);
    std::int32_t findRoutePosition(const std::string& key) const;

    // The unread-skip warning: the scenes of the routes' ends that the bot
    // plays out even when it skips unread text elsewhere.
    static bool playsOutUnread(std::string_view target);
    // The 717 scenario files the bot reads, in byte order.
    static const std::vector<std::string>& scenarioNames();

    std::int32_t speedType() const { return speedtype_; }
    std::int32_t textSpeed() const { return textspeed_; }
    bool skipMovie() const { return skipmovie_; }
    bool skipStaffRoll() const { return skipstaffroll_; }
    bool skipBonus() const { return skipbonus_; }
    bool readSkip() const { return readskip_; }
    bool allSkip() const { return allskip_; }
    std::int32_t goalMode() const { return goalmode_; }
    bool isActive() const { return active_; }
    bool sameRun() const { return samerun_; }
    std::int32_t routeState() const { return routestate_; }
    const std::vector<std::string>& passed() const { return passed_; }
    const std::vector<std::string>& lastPassed() const { return lastpassed_; }
    const std::map<std::string, bool>& readMap() const { return readmap_; }
    const std::string& scenario() const { return scenario_; }
    const std::vector<ChoiceRecord>& choices() const { return choices_; }

private:
    DebugStoryBot() = default;

    bool advanceOnRead(const std::string& file, const std::string& name);
    void advance();
    ChoiceRecord* findRecord(const std::string& key);
    std::int32_t exhaustedChoice(const std::string& key, std::int32_t count) const;

    std::int32_t speedtype_ = 5;
    std::int32_t textspeed_ = 10;
    bool skipmovie_ = true;
    bool skipstaffroll_ = false;
    bool skipbonus_ = false;
    bool readskip_ = true;
    bool allskip_ = false;
    std::int32_t goalmode_ = 1;
    bool active_ = false;
    bool samerun_ = false;
    std::int32_t routestate_ = 0;
    std::vector<std::string> passed_;
    std::vector<std::string> lastpassed_;
    std::map<std::string, bool> readmap_;
    std::string scenario_;
    std::vector<ChoiceRecord> choices_;
};

} // namespace mirel::app::debug
