// dvtool game ending: the ending sub-frame with the game's main frame, GUI
// manager and system message manager over a data folder, its timing keys
// from the folder's UICONST table, and no sound device: the scene is driven
// frame by frame and pressed at the given times. The log goes to stderr.
#include "game_ending_commands.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "GuiManagerScope.h"
#include "NumberArgs.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/ending/EndingTable.h"
#include "game/app/frame/ending/SubFrameEnding.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/sysmessage/SysMessageManager.h"

namespace dvtool {
namespace {

using mirel::app::frame::MainFrame;
using mirel::app::frame::ending::SubFrameEnding;
using mirel::app::gamedata::ResidentEpk;

constexpr float kEndingFrameTime = 1.0f / 30.0f;
constexpr std::int32_t kPlayedEnding = 0;
// A start or teardown that has not finished within this many calls never will.
constexpr int kMaxEndingStepCalls = 100;
// Two minutes of scene: far beyond any roll, hold and fade.
constexpr int kMaxEndingUpdates = 30 * 120;
constexpr const char* kEndingGuiRoot = "data/root/data/tolvan/release/root/resident/gui";

// The UICONST table of the data folder as the resident one, for the run.
class ResidentUiconstScope {
public:
    // Loads the table into the member and then publishes its address, so game code reaches it
    // through ResidentEpk only while this object lives.
    ResidentUiconstScope()
    {
        resident_.loadEpk("uiconst", resident_.packs().uiconst, {});
        ResidentEpk::setInstance(&resident_);
    }
    // The body runs before resident_ is destroyed, so the instance pointer is cleared while it is
    // still valid.
    ~ResidentUiconstScope() { ResidentEpk::setInstance(nullptr); }
    ResidentUiconstScope(const ResidentUiconstScope&) = delete;
    ResidentUiconstScope& operator=(const ResidentUiconstScope&) = delete;

private:
    ResidentEpk resident_;
};

// Splits the list at commas, so "1,2.5" gives 1 and 2.5, and an empty list is refused. Times are
// appended, so a second --press-at adds to the first. The order is not checked: playEnding looks
// only at the front, so in "5,2" the 2 waits until 5 has passed.
bool parsePressTimes(const std::string& list, std::deque<float>& times)
{
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        float time = 0.0f;
        if (!parseFloat(item, time) || !std::isfinite(time) || time < 0.0f) {
            return false;
        }
        times.push_back(time);
    }
    return !times.empty();
}

// Repeats a step until it returns non-zero, which means done. The GUI is updated after each
// unfinished call, so work that the step waits for there can advance.
template <class Step>
bool runEndingStep(tvn::gui::GuiManager& gui, Step step)
{
    for (int call = 0; call < kMaxEndingStepCalls; ++call) {
        if (step() != 0) {
            return true;
        }
        gui.update(kEndingFrameTime);
    }
    return false;
}

// Sets up the world the sub-frame expects, plays it and tears it down. The order of the locals
// matters: the game-data roots come first because the next lines write into them, and the GUI
// manager is declared before the main frame that borrows it.
int playEnding(const std::string& dataDirectory, bool seen, std::deque<float> pressTimes)
{
    const GameDataRootsScope roots;
    mirel::app::gamedata::flowdata::endingNumber(*mirel::app::gamedata::cmn::GameDataRoot::instance()) = kPlayedEnding;
    if (seen) {
        // This assigns the whole value, so ending 0 is the only one marked as seen.
        mirel::app::gamedata::zym::GameDataRoot::instance()->system.seeend =
            mirel::app::frame::ending::seenBit(kPlayedEnding);
    }
    const ResidentUiconstScope uiconst;
    const GuiNodeFactoryScope factory;
    const std::string guiRoot = (std::filesystem::path(dataDirectory) / kEndingGuiRoot).string();
    const GuiManagerPtr gui = makeRootedGuiManager(guiRoot);
    // The player's layer folders, as its aspect set-up names them.
    gui->setRootPath(guiRoot, "_cm");
    MainFrame frame(1280, 720);
    // The frame only borrows this pointer; gui keeps ownership.
    frame.guiManager_ = gui.get();
    frame.sysMessageManager_ = mirel::app::sysmessage::SysMessageManager::create(gui.get());

    auto ending = std::make_unique<SubFrameEnding>();
    int result = kExitOk;
    if (!runEndingStep(*gui, [&ending] { return ending->onInitialize(); })) {
        result = failure("the ending did not start within " + std::to_string(kMaxEndingStepCalls) + " calls");
    } else {
        std::string states;
        std::int32_t state = ending->updateState();
        int update = 0;
        for (; update < kMaxEndingUpdates; ++update) {
            // At most one press is made per update, before the scene advances, so two equal times
            // press in two successive updates.
            if (!pressTimes.empty() && ending->elapsed() >= pressTimes.front()) {
                pressTimes.pop_front();
                ending->onTouchBegin(nullptr, nullptr, 0, 0);
            }
            gui->update(kEndingFrameTime);
            // The update that ends the scene leaves the loop before the comparison below, so a
            // state entered in that last call is not printed.
            if (ending->onUpdate(kEndingFrameTime) != 0) {
                break;
            }
            // States are sampled once per update, and the one held after start-up is only the
            // baseline. If the scene goes from 1 to 2 and then 3 in separate updates, the line
            // reads "2 3".
            if (ending->updateState() != state) {
                state = ending->updateState();
                states += (states.empty() ? "" : " ") + std::to_string(state);
            }
        }
        std::printf("%s\n", states.c_str());
        // The counter equals the limit only if no update broke out of the loop; the states
        // gathered so far have been printed by then.
        if (update == kMaxEndingUpdates) {
            result = failure("the ending was still running after " + std::to_string(kMaxEndingUpdates) + " updates");
        }
    }
    // Teardown is run even after a failed start, and its failure replaces an earlier result.
    if (!runEndingStep(*gui, [&ending] { return ending->onTerminate(); })) {
        result = failure("the ending's teardown did not finish");
    }
    // The sub-frame goes first, then the message manager created on the GUI manager, and last the
    // borrowed pointer, all while gui is still alive.
    ending.reset();
    frame.sysMessageManager_.reset();
    frame.guiManager_ = nullptr;
    return result;
}

} // namespace

// Takes out its own two options and passes everything else, in order, to the data folder parser,
// so the two kinds can be mixed freely.
int game::ending(const Arguments& args)
{
    Arguments folderArgs;
    bool seen = false;
    std::deque<float> pressTimes;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seen") {
            seen = true;
        } else if (args[i] == "--press-at") {
            // The increment steps over the value, so that it does not end up among the folder
            // arguments.
            if (i + 1 >= args.size() || !parsePressTimes(args[++i], pressTimes)) {
                return kExitUsage;
            }
        } else {
            folderArgs.push_back(args[i]);
        }
    }
    DataFolderOptions data;
    std::size_t next = 0;
    // The parser must have used up every remaining argument; a leftover one is a usage error, as
    // is a run without press times.
    if (!readDataFolderOptions(folderArgs, data, next) || next != folderArgs.size() || pressTimes.empty()) {
        return kExitUsage;
    }
    attachStderrSink();
    applyDataFolderOptions(data);
    const std::filesystem::path dataDirectory = std::filesystem::absolute(data.dataDirectory).lexically_normal();
    return playEnding(dataDirectory.string(), seen, std::move(pressTimes));
}

} // namespace dvtool
