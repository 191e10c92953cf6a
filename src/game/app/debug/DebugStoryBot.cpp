// The story bot's life, settings, read marks, route state and where each run
// starts. Every line it writes is at level error, so a log filtered to
// errors still shows its whole progress.
#include "game/app/debug/DebugStoryBot.h"

#include <algorithm>
#include <array>
#include <utility>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/frame/MainFrame.h"
#include "game/app/debug/DebugStoryBotNames.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/ScenarioName.h"
#include "game/app/gamedata/TimelineIndex.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/util/GameLog.h"

// A macro, so that __LINE__ gives the line of each use.
#define STORY_BOT_LOG(...) \
    ::mirel::app::debug::gameLog(::orlet::OlLogLevel::Error, "DebugStoryBot", __LINE__, __VA_ARGS__)

namespace mirel::app::debug {
namespace {

using namespace storybot;
namespace DravelConfig = dravel::fw::util::DravelConfig;
using Pacing = dravel::fw::frame::MainFrame::FramePacing;

// Can be set while the bot is no longer active: after the goal is reached instance() still answers
// it, but running() answers null.
DebugStoryBot* g_bot = nullptr;

constexpr std::int32_t kMaxSpeedType = 5;
constexpr std::int32_t kMaxGoalMode = 1;
// updateRouteState handles states 0 to 7, so this is the first one with nothing left to wait for.
constexpr std::int32_t kFinalRouteState = 8;
// A route counts as nearly read with fewer unread files than this.
constexpr std::int32_t kNearlyReadUnread = 20;
constexpr std::int32_t kPrologueFiles = 3;
constexpr std::int32_t kRoutePrologue = gamedata::GameNames::kRoutePrologue;
constexpr std::int32_t kFixedStep60 = 2;
constexpr std::int32_t kMeasuredStep = 0;
constexpr std::int32_t kTitleFrameRate = 60;

// The key scenario that ends route states 1, 3, 5, 6 and 7.
struct KeyScenario {
    std::int32_t route;
    std::int32_t day;
    std::int32_t index;
};
constexpr KeyScenario kKestleLast{kKestle, 15, 24};
constexpr KeyScenario kYunnLast{kYunn, 14, 15};
constexpr KeyScenario kPeloraLast{kPelora, 16, 12};
constexpr KeyScenario kPeloraSecond{kPelora, 6, 10};
constexpr KeyScenario kPeloraThird{kPelora, 10, 21};

// A key given with an empty value counts as not given.
bool hasSetting(const char* key)
{
    const char* value = DravelConfig::getAppRawValue(key);
    return value != nullptr && value[0] != '\0';
}

// The bot's list is the whole story's; a game whose data holds fewer files would name every missing one
// as unread. Without a timeline table nothing tells, and every name is named.
bool listedByGameData(const std::string& name)
{
    const auto index = gamedata::TimelineIndex::shared();
    return index->empty() || index->findByScenarioFile(name) != nullptr;
}

std::string keyFile(const KeyScenario& key)
{
    return routeFileName(key.route, key.day, key.index);
}

// The two pelora scenes after which the next run starts at its day 5.
bool endsBeforePeloraFifthDay(const std::string& scenario)
{
    return scenario.find(chapterName(kPelora, 7) + "-05") != std::string::npos ||
           scenario.find(chapterName(kPelora, 8) + "-23") != std::string::npos;
}

} // namespace

DebugStoryBot* DebugStoryBot::instance()
{
    return g_bot;
}

DebugStoryBot* DebugStoryBot::running()
{
    return g_bot != nullptr && g_bot->active_ ? g_bot : nullptr;
}

DebugStoryBot* DebugStoryBot::create()
{
    if (!DravelConfig::getAppBool("enable_story_bot", false)) {
        return nullptr;
    }
    // An existing bot is reused: its settings and read marks are loaded afresh, while its recorded
    // choices and passed scenarios are kept.
    if (g_bot == nullptr) {
        g_bot = new DebugStoryBot();
    }
    g_bot->loadSettings();
    // Has to come before initRouteState, which works the state out from these read marks.
    g_bot->buildScenarioList();
    g_bot->initRouteState();
    g_bot->active_ = true;
    if (auto* root = dravel::fw::frame::mainFrameInstance()) {
        // The pacing is read, changed and written back whole, so fields not named here keep their
        // values. continueInStory sets these three again when the goal is reached.
        Pacing pacing = root->framePacing();
        pacing.frameRateLimit = 0;
        pacing.vsync = false;
        pacing.frameTimeMode = kFixedStep60;
        root->setFramePacing(pacing);
    }
    return g_bot;
}

void DebugStoryBot::destroy()
{
    if (g_bot == nullptr) {
        return;
    }
    g_bot->readmap_.clear();
    g_bot->choices_.clear();
    delete g_bot;
    g_bot = nullptr;
}

void DebugStoryBot::loadSettings()
{
    const auto readInt = [](const char* key, std::int32_t& field, std::int32_t max) {
        // A key that is not given leaves the field as it was, while a value out of range becomes
        // 0. For the speed type 5 is kept, but 6 or -1 gives 0.
        if (hasSetting(key)) {
            const std::int32_t value = DravelConfig::getAppInt(key, 0);
            field = value >= 0 && value <= max ? value : 0;
        }
    };
    const auto readBool = [](const char* key, bool& field) {
        if (hasSetting(key)) {
            field = DravelConfig::getAppBool(key, false);
        }
    };
    readInt("story_bot_speed_type", speedtype_, kMaxSpeedType);
    if (hasSetting("story_bot_text_speed")) {
        // Unlike the other numbers this one has no range check and is taken as given.
        textspeed_ = DravelConfig::getAppInt("story_bot_text_speed", 0);
    }
    readBool("story_bot_skip_movie", skipmovie_);
    readBool("story_bot_skip_staffroll", skipstaffroll_);
    // The key is spelled with a double p and fills skipbonus_; the configuration must use exactly
    // this spelling.
    readBool("story_bot_skipp_brummel", skipbonus_);
    readBool("story_bot_readskip", readskip_);
    readBool("story_bot_allskip", allskip_);
    readInt("story_bot_goal_mode", goalmode_, kMaxGoalMode);
}

void DebugStoryBot::buildScenarioList()
{
    // Emptied first because emplace does not overwrite an existing entry, so old marks would
    // otherwise survive.
    readmap_.clear();
    const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    for (const std::string& name : scenarioNames()) {
        // A scenario counts as unread when there is no game data or no mark for it.
        const bool read = root != nullptr && root->system.readmap.find(name).value_or(false);
        readmap_.emplace(name, read);
    }
}

void DebugStoryBot::initRouteState()
{
    // Until the kestle route is nearly read, routestate_ is left as it is.
    if (!isRouteNearlyRead(routeWord(kKestle))) {
        return;
    }
    // Finds the place in the story from the read marks: the first condition not yet met decides.
    // With the kestle and yunn routes nearly read, kKestleLast read and kYunnLast unread, the
    // state is 3. If every condition is met, -1 stays and routestate_ is not changed.
    std::int32_t state = -1;
    if (!isRead(keyFile(kKestleLast))) {
        state = 1;
    } else if (!isRouteNearlyRead(routeWord(kYunn))) {
        state = 2;
    } else if (!isRead(keyFile(kYunnLast))) {
        state = 3;
    } else if (!isRouteNearlyRead(routeWord(kPelora))) {
        state = 4;
    } else if (!isRead(keyFile(kPeloraLast))) {
        state = 5;
    } else if (!isRead(keyFile(kPeloraSecond)) || !isRead(keyFile(kPeloraThird))) {
        // Covers both remaining key files. If only the third is unread, the next updateRouteState
        // finds the second one read and moves on to 7.
        state = 6;
    }
    if (state >= 0) {
        routestate_ = state;
        STORY_BOT_LOG("route state init %d", state);
    }
}

bool DebugStoryBot::isRead(const std::string& name)
{
    if (const auto found = readmap_.find(name); found != readmap_.end()) {
        return found->second;
    }
    STORY_BOT_LOG("cannot detect scenario(%s)", name.c_str());
    // A name missing from the list counts as read, so a route state waiting for it is not held up
    // for ever.
    return true;
}

bool DebugStoryBot::isRouteNearlyRead(std::string_view word)
{
    std::int32_t unread = 0;
    for (const auto& [name, read] : readmap_) {
        if (!read && name.find(word) != std::string::npos) {
            if (listedByGameData(name)) {
                STORY_BOT_LOG("%s is not read", name.c_str());
            }
            // Counted whether or not the game data lists the file; that check decides only what is
            // logged.
            ++unread;
        }
    }
    // 19 unread files pass and 20 do not. A word that occurs in no name gives 0 and passes as
    // well.
    return unread < kNearlyReadUnread;
}

bool DebugStoryBot::isGoalReached()
{
    // Mode 0 asks for every scenario in the list to be read. Mode 1 asks only for the final route
    // state, and the files still unread are then logged without holding up the end.
    if (goalmode_ == 0) {
        return std::all_of(readmap_.begin(), readmap_.end(), [](const auto& entry) { return entry.second; });
    }
    if (routestate_ < kFinalRouteState) {
        return false;
    }
    for (const auto& [name, read] : readmap_) {
        if (!read && listedByGameData(name)) {
            STORY_BOT_LOG("%s is not read", name.c_str());
        }
    }
    return true;
}

void DebugStoryBot::advance()
{
    STORY_BOT_LOG("route state update %d -> %d", routestate_, routestate_ + 1);
    ++routestate_;
}

bool DebugStoryBot::advanceOnRead(const std::string& file, const std::string& name)
{
    // The second test accepts the scenario being passed when its name merely contains the key
    // file's name, a case the exact lookup in isRead does not cover.
    return isRead(file) || name.find(file) != std::string::npos;
}

void DebugStoryBot::updateRouteState(const std::string& name)
{
    bool next = false;
    // Moves on by one state at most per passed scenario, even if the next state's condition is
    // already met; that one is seen at the next pass.
    switch (routestate_) {
    case 0:
        // Being nearly read is not enough: the last two runs must also have passed the same
        // scenarios, so replaying the route has stopped bringing anything new. States 2 and 4 wait
        // in the same way.
        next = isRouteNearlyRead(routeWord(kKestle)) && samerun_;
        break;
    case 1:
        next = advanceOnRead(keyFile(kKestleLast), name);
        break;
    case 2:
        next = isRouteNearlyRead(routeWord(kYunn)) && samerun_;
        break;
    case 3:
        next = advanceOnRead(keyFile(kYunnLast), name);
        break;
    case 4:
        next = isRouteNearlyRead(routeWord(kPelora)) && samerun_;
        break;
    case 5:
        next = advanceOnRead(keyFile(kPeloraLast), name);
        break;
    case 6:
        // States 6 and 7 look only at the read marks and ignore the name just passed.
        next = isRead(keyFile(kPeloraSecond));
        break;
    case 7:
        next = isRead(keyFile(kPeloraThird));
        break;
    default:
        break;
    }
    if (next) {
        advance();
    }
}

void DebugStoryBot::passScenario(const std::string& name)
{
    if (const auto found = readmap_.find(name); found != readmap_.end() && !found->second) {
        STORY_BOT_LOG("Read New Scenario(%s)", name.c_str());
        found->second = true;
    }
    STORY_BOT_LOG("Pass Scenario(%s)", name.c_str());
    scenario_ = name;
    // Runs after the mark is set, so the scenario just passed already counts as read in the route
    // tests.
    updateRouteState(name);
    // Repeats are kept too, because pickStartScenario compares the whole sequence with that of the
    // run before.
    passed_.push_back(name);
}

bool DebugStoryBot::pickStartScenario(std::int32_t& route, std::int32_t& day, std::int32_t& index)
{
    if (routestate_ <= 1) {
        const auto readPrologues = std::count_if(readmap_.begin(), readmap_.end(), [](const auto& entry) {
            return entry.second && entry.first.find(gamedata::GameNames::kPrologueWord) != std::string::npos;
        });
        // With fewer than three prologue files read, the run starts at the prologue's first
        // scenario. This returns before the run comparison, so passed_ keeps growing until a later
        // call gets past this point.
        if (readPrologues < kPrologueFiles) {
            route = kRoutePrologue;
            day = 1;
            index = 1;
            return true;
        }
    }
    // Compares before passed_ is stored and emptied for the next run. Two runs of A, B in a row
    // set the flag; A, B followed by A, C clears it, and so does an empty run.
    samerun_ = !passed_.empty() && passed_ == lastpassed_;
    lastpassed_ = passed_;
    passed_.clear();
    if (choices_.empty()) {
        // With no choice recorded there is nothing to go back to, and -1 in all three values says
        // so.
        route = -1;
        day = -1;
        index = -1;
        return true;
    }
    // Tested before the recorded choices, so after one of these scenes the fixed start wins over
    // any choice still open.
    if (routestate_ >= 4 && endsBeforePeloraFifthDay(scenario_)) {
        route = kPelora;
        day = 5;
        index = 0;
        return true;
    }
    // Goes from the newest choice to the oldest, so the run returns to the latest point where an
    // option is still untried. Records marked as routed are passed over.
    for (auto record = choices_.rbegin(); record != choices_.rend(); ++record) {
        if (record->routed) {
            continue;
        }
        bool untaken = false;
        // Bit n of taken stands for option n. With count 3 and taken 5, binary 101, option 1 is
        // still open. The limit of 32 keeps the shift within the width of the mask, beyond which
        // it would be undefined.
        for (std::int32_t option = 0; option < record->count && option < 32; ++option) {
            untaken = untaken || (record->taken & (std::uint32_t{1} << option)) == 0;
        }
        std::string title;
        // A record whose scenario name cannot be parsed is skipped, and the search goes on to
        // older ones.
        if (untaken && gamedata::parseScenarioName(record->scenario, title, route, day, index)) {
            STORY_BOT_LOG("detect last scenario info (%d, %d, %d), key = %s", route, day, index, record->key.c_str());
            return true;
        }
    }
    return true;
}

bool DebugStoryBot::continueAtTitle()
{
    if (isGoalReached()) {
        STORY_BOT_LOG("Bot Process Complete!");
        active_ = false;
        return false;
    }
    if (gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance()) {
        // Set at each title pass while the bot still has work; once the goal is reached the
        // configuration is left alone.
        root->config.autotextskip = false;
        root->config.fontspeed = static_cast<float>(textspeed_);
    }
    return true;
}

bool DebugStoryBot::continueInStory()
{
    if (!isGoalReached()) {
        return true;
    }
    STORY_BOT_LOG("Bot Process Complete!");
    // Undoes the pacing create set for the run: a limit of 60, vsync on and measured frame time
    // again.
    if (auto* root = dravel::fw::frame::mainFrameInstance()) {
        Pacing pacing = root->framePacing();
        pacing.frameRateLimit = kTitleFrameRate;
        pacing.vsync = true;
        pacing.frameTimeMode = kMeasuredStep;
        root->setFramePacing(pacing);
    }
    // From here running() answers null, though the bot itself lives on until destroy.
    active_ = false;
    return false;
}

bool DebugStoryBot::playsOutUnread(std::string_view target)
{
    // Built once, on the first call, because chapterName makes its strings at run time.
    static const std::array<std::string, 6> kPlayedOut = {
        chapterName(kKestle, 15) + "-17", chapterName(kYunn, 14) + "-15",   chapterName(kYunn, 14) + "-16",
        chapterName(kPelora, 16) + "-9",  chapterName(kPelora, 16) + "-12", chapterName(kPelora, 16) + "-13",
    };
    // Searches for the scene within the target, so the target may carry more text before or after
    // the scene name.
    return std::any_of(kPlayedOut.begin(), kPlayedOut.end(),
                       [target](const std::string& scene) { return target.find(scene) != std::string_view::npos; });
}

} // namespace mirel::app::debug
