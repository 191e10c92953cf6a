#include "game_walk_play.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string_view>

#include "ConfigOverrides.h"
#include "game_walk_button.h"
#include "dravel/fw/debug/EventTrace.h"
#include "dravel/fw/platform/AppEnvironment.h"
#include "dravel/fw/platform/Host.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "game/app/Application.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/SceneState.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "orlet/OlLogger.h"

namespace dvtool::walk {
namespace {

using mirel::app::debug::DebugStoryBot;

// The step every game frame is given, as the boot probe steps the game.
constexpr float kWalkFrameStep = 1.0f / 60.0f;
// The bot's own progress lines are error-level by design; they are no fault.
constexpr const char* kBotLogSource = "][DebugStoryBot:";
// The tag that waits until a button of the stage is pressed.
constexpr std::string_view kButtonWaitTag = "s";

// The walk only plays: a small framebuffer spares most of the drawing's
// cost, which under the sanitizers is most of a walk's.
constexpr dravel::fw::platform::OffscreenSize kWalkScreen{640, 360};

// The bot's keys of the game's section: on, the fastest play (the scenario
// clock at 1024 times), movies and staff rolls passed (their tags still run).
const std::vector<config_overrides::ConfigSetting>& walkBotSettings()
{
    static const std::vector<config_overrides::ConfigSetting> settings = {
        {"zym2", "enable_story_bot", "true"},
        {"zym2", "story_bot_speed_type", "5"},
        {"zym2", "story_bot_skip_movie", "true"},
        {"zym2", "story_bot_skip_staffroll", "true"},
    };
    return settings;
}

std::atomic<std::int32_t>& walkErrorLines()
{
    static std::atomic<std::int32_t> count{0};
    return count;
}

std::atomic<std::int32_t>& walkBotLines()
{
    static std::atomic<std::int32_t> count{0};
    return count;
}

// Log sinks may be called from the loader's worker as well. Every error-level line is counted: the bot's
// apart, so that the total says how many error lines the log holds and the errors stay the game's own.
void countErrorLine(orlet::OlLogLevel level, const char* text)
{
    if (level < orlet::OlLogLevel::Error) {
        return;
    }
    if (std::strstr(text, kBotLogSource) != nullptr) {
        walkBotLines().fetch_add(1);
    } else {
        walkErrorLines().fetch_add(1);
    }
}

class WalkObserver final : public dravel::fw::debug::EventObserver {
public:
    explicit WalkObserver(WalkRecord& record) : record_(record) {}
    void onTagRun(std::string_view name) override
    {
        record_.tags.emplace(name);
        // The wait lasts until the next tag begins.
        buttonWait_ = name == kButtonWaitTag;
    }
    // The story bot passes the staff roll by; its tag still names the ending.
    void onStaffRoll(std::int32_t ending) override { record_.endings.insert(ending); }
    void onEnding(std::int32_t number) override { record_.endings.insert(number); }

    // Once for each wait for a button, as soon as the stage shows one.
    void pressButtonWhileWaiting()
    {
        if (buttonWait_ && pressShownButton()) {
            buttonWait_ = false;
        }
    }

private:
    WalkRecord& record_;
    bool buttonWait_ = false;
};

class WalkApplication final : public dravel::game::Application {
public:
    explicit WalkApplication(std::int32_t frameBudget) : frameBudget_(frameBudget) {}

    void setObserver(WalkObserver* observer) { observer_ = observer; }

    int onInitialize() override
    {
        countFrame();
        return Application::onInitialize();
    }

    int onUpdate(float /*dt*/) override
    {
        countFrame();
        const int result = Application::onUpdate(kWalkFrameStep);
        followScenes();
        if (storySeen_ && observer_ != nullptr) {
            observer_->pressButtonWhileWaiting();
        }
        return result;
    }

    WalkRecord& record() { return record_; }
    // Failed when the player ended neither way.
    WalkEnd end() const { return end_.value_or(WalkEnd::Failed); }

private:
    void followScenes()
    {
        using namespace mirel::app::frame;
        const MainFrame* frame = gameFrame();
        if (frame == nullptr) {
            return;
        }
        for (const std::int32_t scene : frame->sceneTrail()) {
            if (scene == SCENE_STORY && !storySeen_) {
                // Once in the story the bot must not start another from the
                // title: the walk ends there.
                storySeen_ = true;
                letFastPlayReadOn();
            } else if (scene == SCENE_TITLE && storySeen_ && !end_) {
                end_ = WalkEnd::Title;
                requestClose();
            }
        }
    }

    // The reader's setting that fast play stops at text not read yet, off:
    // on a first reading every line is new, and the bot's fast play would
    // stop at each and leave the date cards and the timed waits at their
    // full length.
    static void letFastPlayReadOn()
    {
        if (mirel::app::gamedata::cmn::GameDataRoot* root = mirel::app::gamedata::cmn::GameDataRoot::instance()) {
            root->config.autotextskip = false;
        }
    }

    // Also while the game starts up, so a start-up that never ends is spent
    // as well.
    void countFrame()
    {
        if (++frames_ >= frameBudget_ && !end_) {
            end_ = WalkEnd::Budget;
            requestClose();
        }
    }

    // The same path as the window manager's close button.
    static void requestClose()
    {
        if (dravel::fw::platform::Host* host = dravel::fw::platform::activeHost()) {
            host->requestClose();
        }
    }

    WalkRecord record_;
    WalkObserver* observer_ = nullptr;
    std::int32_t frameBudget_;
    std::int32_t frames_ = 0;
    bool storySeen_ = false;
    std::optional<WalkEnd> end_;
};

// The walk's own path through the choices, through the bot's tool hook.
void scriptWalkBot(WalkRecord& record, const std::vector<std::int32_t>& picks)
{
    DebugStoryBot::setChoiceHook(
        [&record, picks](const std::string& flow, std::int32_t node, std::int32_t count, std::int32_t& position) {
            // Asked every frame until the choice shows its options.
            if (count <= 0) {
                position = -1;
                return true;
            }
            const std::size_t at = record.choices.size();
            const std::int32_t pick = at < picks.size() && picks[at] < count ? picks[at] : 0;
            record.choices.push_back({count, pick, node, flow});
            position = pick;
            return true;
        });
}

} // namespace

WalkPlay playWalk(const std::string& dataDirectory, const std::vector<std::int32_t>& picks, std::int32_t frameBudget)
{
    WalkPlay play;
    const std::string configPath = config_overrides::installConfigSettings(dataDirectory, walkBotSettings());
    if (configPath.empty()) {
        return play;
    }
    dravel::fw::platform::overrideDataDirectory(dataDirectory);
    auto* sink = new orlet::OlLogSinkImpl(&countErrorLine);
    if (!orlet::OlLogger::getSlots().add(sink)) {
        delete sink;
    }

    // The engine reaches the application until the process ends: one walk a
    // process.
    static std::optional<WalkApplication> application;
    static std::optional<WalkObserver> observer;
    application.emplace(frameBudget);
    observer.emplace(application->record());
    application->setObserver(&*observer);
    scriptWalkBot(application->record(), picks);
    dravel::game::applicationInstance = &*application;
    dravel::fw::debug::setEventObserver(&*observer);
    char name[] = "dvtool";
    char* argv[] = {name, nullptr};
    const int result =
        dravel::fw::platform::runProcess(1, argv, dravel::fw::platform::HostKind::Offscreen, kWalkScreen);
    dravel::fw::debug::setEventObserver(nullptr);
    DebugStoryBot::setChoiceHook(nullptr);
    ::unlink(configPath.c_str());

    play.record = application->record();
    play.record.errorLines = walkErrorLines().load();
    play.record.botLines = walkBotLines().load();
    play.end = result == 0 ? application->end() : WalkEnd::Failed;
    return play;
}

} // namespace dvtool::walk
