// One unattended play of the story bot in this process: the player on the
// data folder with the offscreen host, the bot's keys written into the
// game's section, every log line kept with its level and run, until the bot
// says its goal is reached or a cap is met.
#include "game_bot_play.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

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

namespace dvtool::bot {
namespace {

using mirel::app::debug::DebugStoryBot;

constexpr float kBotFrameStep = 1.0f / 60.0f;
constexpr const char* kGoalLine = "Bot Process Complete!";
// The bot only plays: a small framebuffer spares most of the drawing.
constexpr dravel::fw::platform::OffscreenSize kBotScreen{640, 360};

std::vector<config_overrides::ConfigSetting> botConfig(const BotSettings& settings)
{
    return {
        {"zym2", "enable_story_bot", "true"},
        {"zym2", "story_bot_speed_type", "5"},
        {"zym2", "story_bot_skip_movie", "true"},
        {"zym2", "story_bot_skip_staffroll", "true"},
        {"zym2", "story_bot_goal_mode", std::to_string(settings.goalMode)},
    };
}

// Lines may come from the loader's worker as well.
struct LineLog {
    std::mutex mutex;
    BotPlay* play = nullptr;
    bool closed = false;
};

LineLog& lineLog()
{
    static LineLog log;
    return log;
}

void keepLine(orlet::OlLogLevel level, const char* text)
{
    LineLog& log = lineLog();
    const std::lock_guard lock(log.mutex);
    if (log.play != nullptr && !log.closed) {
        log.play->lines.push_back({level, text, log.play->runs});
    }
}

// The stage's wait for a button ("s") is the one wait the bot does not
// pass by itself: the first button shown is pressed, as the story walk does.
class ButtonPresser final : public dravel::fw::debug::EventObserver {
public:
    void onTagRun(std::string_view name) override { waiting_ = name == "s"; }
    void pressWhileWaiting()
    {
        if (waiting_ && walk::pressShownButton()) {
            waiting_ = false;
        }
    }

private:
    bool waiting_ = false;
};

class BotApplication final : public dravel::game::Application {
public:
    BotApplication(const BotSettings& settings, BotPlay& play) : settings_(settings), play_(play) {}

    ButtonPresser& presser() { return presser_; }
    // Failed when the player ended before the goal or a cap.
    BotEnd end() const { return end_.value_or(BotEnd::Failed); }

    int onInitialize() override
    {
        const int result = Application::onInitialize();
        afterFrame();
        return result;
    }

    int onUpdate(float /*dt*/) override
    {
        const int result = Application::onUpdate(kBotFrameStep);
        followScenes();
        presser_.pressWhileWaiting();
        afterFrame();
        return result;
    }

private:
    // Each entry into the story scene is a run (the trail holds the scenes
    // the last frame went through); the one after the cap is not let play.
    void followScenes()
    {
        const mirel::app::frame::MainFrame* frame = gameFrame();
        if (frame == nullptr) {
            return;
        }
        for (const std::int32_t scene : frame->sceneTrail()) {
            const bool entered = scene == mirel::app::frame::SCENE_STORY && lastScene_ != scene;
            lastScene_ = scene;
            if (!entered || end_) {
                continue;
            }
            if (play_.runs >= settings_.maxRuns) {
                finish(BotEnd::RunCap);
            } else {
                const std::lock_guard lock(lineLog().mutex);
                ++play_.runs;
            }
        }
    }

    void afterFrame()
    {
        ++play_.frames;
        if (settings_.readAll) {
            markAllRead();
        }
        recordBranches();
        if (end_) {
            return;
        }
        bool goal = false;
        {
            const std::lock_guard lock(lineLog().mutex);
            for (; seenLines_ < play_.lines.size() && !goal; ++seenLines_) {
                goal = play_.lines[seenLines_].text.find(kGoalLine) != std::string::npos;
            }
        }
        if (goal) {
            finish(BotEnd::Goal);
        } else if (play_.frames >= settings_.maxFrames) {
            finish(BotEnd::FrameCap);
        }
    }

    // The bot takes its read marks from the system data when it is made:
    // until then every listed name is marked read there, over whatever the
    // system save brought.
    static void markAllRead()
    {
        auto* root = mirel::app::gamedata::cmn::GameDataRoot::instance();
        if (root == nullptr || DebugStoryBot::instance() != nullptr) {
            return;
        }
        for (const std::string& name : DebugStoryBot::scenarioNames()) {
            if (!root->system.readmap.find(name).value_or(false)) {
                root->system.readmap.emplace(name, true);
            }
        }
    }

    // The choice points the bot's history holds, with their latest counts.
    void recordBranches()
    {
        const DebugStoryBot* bot = DebugStoryBot::instance();
        if (bot == nullptr) {
            return;
        }
        for (const DebugStoryBot::ChoiceRecord& record : bot->choices()) {
            auto known = std::find_if(play_.branches.begin(), play_.branches.end(),
                                      [&](const auto& branch) { return branch.first == record.key; });
            if (known == play_.branches.end()) {
                play_.branches.emplace_back(record.key, record.count);
            } else {
                known->second = record.count;
            }
        }
    }

    void finish(BotEnd end)
    {
        end_ = end;
        {
            const std::lock_guard lock(lineLog().mutex);
            lineLog().closed = true;
        }
        if (dravel::fw::platform::Host* host = dravel::fw::platform::activeHost()) {
            host->requestClose();
        }
    }

    const BotSettings& settings_;
    BotPlay& play_;
    std::size_t seenLines_ = 0;
    std::int32_t lastScene_ = -1;
    std::optional<BotEnd> end_;
    ButtonPresser presser_;
};

} // namespace

BotPlay playBot(const std::string& dataDirectory, const BotSettings& settings)
{
    BotPlay play;
    const std::string configPath = config_overrides::installConfigSettings(dataDirectory, botConfig(settings));
    if (configPath.empty()) {
        return play;
    }
    dravel::fw::platform::overrideDataDirectory(dataDirectory);
    {
        const std::lock_guard lock(lineLog().mutex);
        lineLog().play = &play;
    }
    auto* sink = new orlet::OlLogSinkImpl(&keepLine);
    if (!orlet::OlLogger::getSlots().add(sink)) {
        delete sink;
    }
    // The engine reaches the application until the process ends: one play a
    // process.
    static std::optional<BotApplication> application;
    application.emplace(settings, play);
    dravel::game::applicationInstance = &*application;
    dravel::fw::debug::setEventObserver(&application->presser());
    char name[] = "dvtool";
    char* argv[] = {name, nullptr};
    const int result = dravel::fw::platform::runProcess(1, argv, dravel::fw::platform::HostKind::Offscreen, kBotScreen);
    dravel::fw::debug::setEventObserver(nullptr);
    {
        const std::lock_guard lock(lineLog().mutex);
        lineLog().play = nullptr;
    }
    ::unlink(configPath.c_str());
    play.end = result == 0 ? application->end() : BotEnd::Failed;
    return play;
}

} // namespace dvtool::bot
