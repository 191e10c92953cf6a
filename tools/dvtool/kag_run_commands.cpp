// dvtool kag run --data DIR [--frames N] [--dt S] [--trace | --attrs] SCRIPT:
// plays SCRIPT from its first line the way the story frame does (the Kag
// module's initialize, LoadScenario, one update per frame with both draws
// after each one that advanced the clock, terminate) on
// the null GL backend, over the data folder DIR that mkkagdata writes.
// Frames are N (default 600) of S seconds (default 1/60); the play stops
// early when the update ends the story.
//
// --trace prints one line per span, "<line> <command> <command>...": the
// 0-based script line and the commands run in the span, in call order, when
// the span finishes (a span still running when the frames run out is
// printed last). --attrs prints one line per command after its first call,
// "<command> key=value ..." in map order without "__line__", so that what
// a handler wrote into its attributes shows.
// --trace-layer NAME --at T,... prints "T x X" for the fore layer NAME, T ms
// after it first held a mover (kag_run_layer_trace.h).
// --seed N restarts the stage's random sequence with N before the play.
// --layers prints, when a span finishes, "span <command>" (its first
// command) and a line of the names of the stage's live layers in set order.
// --dump writes the layer dump (`Kag::dumpLayers`) to the log after the
// last frame.
// --switches prints the system mode switches after each command's first
// call (kag_run_switches.h).
// --fake-sound puts the recording sound library in place of the media
// library's: every sound has its data at once and plays until stopped.
// --sound-log implies it and prints each of its calls as a line
// ("create bgm01.fcd 4", "volume bgm01.fcd 0.5 1", "play bgm01.fcd 0x2",
// "stop bgm01.fcd 0", ...) among the other output, in call order.
// --trace-saves turns the autosave moments on and prints the saves and the
// resumes of calling files (kag_run_save_trace.h).
// --answer N answers every select and dialog the story opens with N (0 to
// 6; kag_run_answers.h).
// --trace-titles runs the story play controller and prints each date or
// interlude title shown (kag_run_title_trace.h); it goes with any output.
//
// Loads finish between frames: before each update the tool waits until the
// loader has no work left, so a run gives the same lines on any machine.
#include "kag_run_commands.h"

#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "LoaderWait.h"
#include "NumberArgs.h"
#include "kag_run_answers.h"
#include "kag_run_layer_trace.h"
#include "kag_run_save_trace.h"
#include "kag_run_switches.h"
#include "kag_run_title_trace.h"
#include "kag_script_check.h"
#include "game/app/frame/story/StoryKagHost.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/base/KagRandom.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/loader/Loader.h"

namespace dvtool {
namespace {

using mirel::app::krkrz::ScenarioData;
using mirel::app::krkrz::SubSchedule;
using mirel::app::loader::Loader;
namespace KagSound = mirel::app::krkrz::KagSound;

constexpr std::int32_t kRunDefaultFrames = 600;
constexpr float kRunDefaultFrameTime = 1.0f / 60.0f;
constexpr std::int32_t kRunMaxFrames = 1000000;

enum class RunOutput { None, Trace, Attributes };

struct RunOptions {
    DataFolderOptions data;
    std::int32_t frames = kRunDefaultFrames;
    float frameTime = kRunDefaultFrameTime;
    RunOutput output = RunOutput::None;
    bool dump = false;
    // Story sounds from the recording library; `soundLog` prints its calls.
    bool fakeSound = false;
    bool soundLog = false;
    LayerTrace layerTrace;
    // --seed and --layers.
    std::optional<std::uint32_t> seed;
    bool layers = false;
    // --switches.
    bool switches = false;
    // --trace-saves.
    bool traceSaves = false;
    // --answer: the scripted answer of the story's selects and dialogs.
    std::optional<std::int32_t> answer;
    // --trace-titles.
    bool traceTitles = false;
    std::string script;
};

bool readRunOptions(const Arguments& args, RunOptions& options)
{
    std::size_t at = 1;
    for (; at < args.size() && args[at].starts_with("--"); ++at) {
        const std::string& option = args[at];
        if (option == "--trace" || option == "--attrs") {
            if (options.output != RunOutput::None) {
                return false;
            }
            options.output = option == "--trace" ? RunOutput::Trace : RunOutput::Attributes;
            continue;
        }
        if (option == "--dump") {
            options.dump = true;
            continue;
        }
        if (option == "--layers") {
            options.layers = true;
            continue;
        }
        if (option == "--switches") {
            options.switches = true;
            continue;
        }
        if (option == "--trace-saves") {
            options.traceSaves = true;
            continue;
        }
        if (option == "--trace-titles") {
            options.traceTitles = true;
            continue;
        }
        if (option == "--seed") {
            std::int32_t seed = 0;
            if (at + 1 >= args.size() || !parseInt32(args[at + 1], 0, std::numeric_limits<std::int32_t>::max(), seed)) {
                return false;
            }
            options.seed = static_cast<std::uint32_t>(seed);
            ++at;
            continue;
        }
        if (option == "--fake-sound" || option == "--sound-log") {
            options.fakeSound = true;
            options.soundLog = options.soundLog || option == "--sound-log";
            continue;
        }
        if (at + 1 >= args.size()) {
            return false;
        }
        const std::string& value = args[++at];
        if (option == "--data") {
            options.data.dataDirectory = value;
        } else if (option == "--frames") {
            if (!parseInt32(value, 1, kRunMaxFrames, options.frames)) return false;
        } else if (option == "--trace-layer" || option == "--at") {
            if (!options.layerTrace.readOption(option, value)) return false;
        } else if (option == "--answer") {
            std::int32_t answer = 0;
            if (!parseInt32(value, 0, 6, answer)) return false;
            options.answer = answer;
        } else if (option == "--dt") {
            if (!parseFloat(value, options.frameTime) || !(options.frameTime > 0.0f && options.frameTime <= 10.0f)) {
                return false;
            }
        } else {
            return false;
        }
    }
    if (options.layerTrace.requested() && !options.layerTrace.complete()) {
        return false;
    }
    // One call observer: the layer lines do not mix with the other outputs.
    if (options.layers && options.output != RunOutput::None) {
        return false;
    }
    if (options.switches && (options.layers || options.output != RunOutput::None)) {
        return false;
    }
    if (at + 1 != args.size() || options.data.dataDirectory.empty()) {
        return false;
    }
    options.script = args[at];
    return true;
}

std::string commandAttributeText(const ScenarioData& command)
{
    std::string text = command.name;
    for (const auto& [key, value] : command.attributes()) {
        if (key != "__line__") {
            text += " " + key + "=" + value;
        }
    }
    return text;
}

// The commands of each running span, printed when the span finishes.
class SpanTrace {
public:
    void onCall(const SubSchedule& host, const ScenarioData& command, bool spanFinished)
    {
        // The first call of a schedule's run starts the span's line; a
        // schedule made at the address of a dropped one starts afresh.
        if (host.callCount() == 1) {
            finish(&host);
            open_.push_back({&host, std::to_string(host.span()->line())});
        }
        Line& line = lineOf(host);
        if (host.commandCallCount() == 1) {
            line.text += " " + command.name;
        }
        if (spanFinished) {
            finish(&host);
        }
    }

    // Spans still running when the frames ran out, in the order they started.
    void flush()
    {
        for (const Line& line : open_) {
            std::printf("%s\n", line.text.c_str());
        }
        open_.clear();
    }

private:
    struct Line {
        const SubSchedule* host;
        std::string text;
    };

    Line& lineOf(const SubSchedule& host)
    {
        for (Line& line : open_) {
            if (line.host == &host) {
                return line;
            }
        }
        // A schedule whose first call came before the observer was set.
        open_.push_back({&host, std::to_string(host.span()->line())});
        return open_.back();
    }

    void finish(const SubSchedule* host)
    {
        for (auto at = open_.begin(); at != open_.end(); ++at) {
            if (at->host == host) {
                std::printf("%s\n", at->text.c_str());
                open_.erase(at);
                return;
            }
        }
    }

    std::vector<Line> open_;
};

// "--layers": each finished span's first command and the stage's layers.
class SpanLayers {
public:
    void onCall(const SubSchedule& host, const ScenarioData& command, bool spanFinished)
    {
        if (host.callCount() == 1) {
            first_.insert_or_assign(&host, command.name);
        }
        if (!spanFinished) {
            return;
        }
        const auto at = first_.find(&host);
        std::printf("span %s\n", at != first_.end() ? at->second.c_str() : command.name.c_str());
        std::string names;
        for (const auto& layer : mirel::app::krkrz::KAGService::instance().stateManager()->layerSet()->layers()) {
            if (!layer->isDead() && !layer->name().empty()) {
                names += (names.empty() ? "" : " ") + layer->name();
            }
        }
        std::printf("%s\n", names.c_str());
        if (at != first_.end()) {
            first_.erase(at);
        }
    }

private:
    std::map<const SubSchedule*, std::string> first_;
};

void observeLayers(SpanLayers& layers)
{
    SubSchedule::setCallObserver([&layers](const SubSchedule& host, const ScenarioData& command, std::int32_t,
                                           bool spanFinished) { layers.onCall(host, command, spanFinished); });
}

void observeCalls(RunOutput output, SpanTrace& trace)
{
    if (output == RunOutput::Trace) {
        SubSchedule::setCallObserver([&trace](const SubSchedule& host, const ScenarioData& command, std::int32_t,
                                              bool spanFinished) { trace.onCall(host, command, spanFinished); });
    } else if (output == RunOutput::Attributes) {
        SubSchedule::setCallObserver([](const SubSchedule& host, const ScenarioData& command, std::int32_t, bool) {
            if (host.commandCallCount() == 1) {
                std::printf("%s\n", commandAttributeText(command).c_str());
            }
        });
    }
}

// The recording sound library while the script plays, printing its calls
// when asked; the media library's again afterwards.
class FakeSoundScope {
public:
    explicit FakeSoundScope(const RunOptions& options) : installed_(options.fakeSound)
    {
        if (!installed_) {
            return;
        }
        const bool print = options.soundLog;
        KagSound::setLibrary(KagSound::makeRecordingLibrary([print](const std::string& line) {
            if (print) {
                std::printf("%s\n", line.c_str());
            }
        }));
    }
    ~FakeSoundScope()
    {
        if (installed_) {
            KagSound::setLibrary(nullptr);
        }
    }
    FakeSoundScope(const FakeSoundScope&) = delete;
    FakeSoundScope& operator=(const FakeSoundScope&) = delete;

private:
    bool installed_;
};

// The story frame's part: the module started, the script loaded, one update
// a frame until the frames run out or the story ends, the module ended.
int playScript(RunOptions& options, Loader& loader)
{
    namespace Kag = mirel::app::krkrz::Kag;
    SpanTrace trace;
    observeCalls(options.output, trace);
    SpanLayers layers;
    if (options.layers) {
        observeLayers(layers);
    }
    SwitchReport switches;
    if (options.switches) {
        switches.observe();
    }
    if (options.seed.has_value()) {
        mirel::app::krkrz::KagRandom::seed(*options.seed);
    }
    const GameDataRootsScope roots;
    const FakeSoundScope sounds(options);
    SaveTrace saves;
    if (options.traceSaves && !saves.start()) {
        return failure("the save database for --trace-saves could not be made");
    }
    TitleTrace titles(options.traceTitles);
    Kag::initialize(mirel::app::frame::story::storyKagHost());
    Kag::LoadScenario(options.script, nullptr, 0);
    int result = kExitOk;
    for (std::int32_t frame = 0; frame < options.frames; ++frame) {
        if (!dvtool::waitForLoader([&loader] { return !loader.hasPendingWork(); })) {
            result = failure("the loader did not finish its work within 30 s");
            break;
        }
        loader.update(options.frameTime);
        if (options.answer.has_value()) {
            ScriptedAnswers(*options.answer).beforeFrame();
        }
        const std::int32_t before = Kag::now();
        const bool ended = Kag::update(options.frameTime) != 0;
        if (options.traceSaves) {
            saves.afterFrame();
        }
        titles.afterUpdate(options.frameTime);
        // As the story frame: only an update that advanced the clock is drawn.
        if (Kag::now() != before) {
            Kag::DrawGameLayer();
            Kag::DrawTextLayer();
            if (options.layerTrace.requested()) {
                options.layerTrace.afterFrame();
            }
        }
        if (ended) {
            break;
        }
    }
    if (options.dump) {
        Kag::dumpLayers();
    }
    Kag::terminate();
    SubSchedule::setCallObserver(nullptr);
    trace.flush();
    return result;
}

int runKagRun(RunOptions& options)
{
    attachStderrSink();
    applyDataFolderOptions(options.data);
    return runWithLoader(options.data.dataDirectory, [&options](Loader& loader) {
        if (!kagScriptFound(loader, options.script)) {
            return failure("the script " + options.script + " is not in " + options.data.dataDirectory);
        }
        return playScript(options, loader);
    });
}

} // namespace

std::optional<int> runKagRunCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "run") {
        return std::nullopt;
    }
    RunOptions options;
    if (!readRunOptions(args, options)) {
        return kExitUsage;
    }
    return runKagRun(options);
}

} // namespace dvtool
