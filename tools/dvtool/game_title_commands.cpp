// dvtool game title: the title frame on a player data folder with its GUI
// layouts and the loader, the main menu's result, the load menu's choice and
// the load question's answer scripted. The log goes to stderr.
#include "game_title_commands.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "GuiManagerScope.h"
#include "LoaderWait.h"
#include "NumberArgs.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/title/SubFrameTitle.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/loader/Loader.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/vfx/VfxManager.h"

namespace dvtool {
namespace {

using mirel::app::frame::MainFrame;
using mirel::app::frame::title::SubFrameTitle;
using mirel::app::loader::Loader;

constexpr float kTitleFrameTime = 1.0f / 60.0f;
// Counts calls, not time: with the 200 microsecond sleep after each unfinished call, a step gets
// at least two seconds before it is given up.
constexpr int kMaxTitleStepCalls = 10000;
// At 1/60 s an update this is 20 seconds of title time. The update loop does not sleep, so real
// time is usually shorter.
constexpr int kMaxTitleUpdates = 1200;
constexpr const char* kTitleGuiRoot = "data/root/data/tolvan/release/root/resident/gui";
constexpr const char* kLoadQuestion = "string_load_data_warn";

// The defaults stand for options left out: no result bits, slot and kind -1, and button 0. If the
// load menu opens without --load having been given, it is still handed the -1 pair.
struct TitleScript {
    std::uint32_t result = 0;
    std::int32_t slot = -1;
    std::int32_t kind = -1;
    std::int32_t answer = 0;
};

template <class Step>
bool runTitleStep(Loader& loader, Step step)
{
    // Any non-zero answer ends the wait, a negative one too, and the loader is not updated after
    // it. The loader runs between calls so that loads the step waits for can progress.
    for (int call = 0; call < kMaxTitleStepCalls; ++call) {
        if (step() != 0) {
            return true;
        }
        loader.update(kTitleFrameTime);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// The open, unanswered load question; 0 when none.
std::int32_t openLoadQuestion()
{
    for (const std::int32_t id : mirel::app::menu::MenuApi::objectIds()) {
        const mirel::app::menu::MenuObject* object = mirel::app::menu::MenuApi::findObject(id);
        // A negative result marks a question still unanswered. Skipping answered and closing ones
        // keeps a question that lingers in the list from being answered twice.
        if (object->messageKey == kLoadQuestion && object->result() < 0 && !object->closeRequested()) {
            return id;
        }
    }
    return 0;
}

// One update of the title with the scripted choices applied; the title's
// result, or -1 when the refused load sent it back to the list.
std::int32_t stepTitle(SubFrameTitle& title, const TitleScript& script, bool& decided, bool& chosen)
{
    using Step = SubFrameTitle::Step;
    // The bits are written once, the first time the main menu is reached. If the title returns
    // there later, nothing is scripted.
    if (!decided && title.step() == Step::MAIN_MENU) {
        title.menuTitle().resultBits = script.result;
        decided = true;
    }
    // The choice is made before onUpdate, which has to leave LOAD_MENU in that same update.
    // Finding the title there again on a later call counts as a refusal, and -1 is returned
    // without updating the title.
    if (title.step() == Step::LOAD_MENU) {
        if (chosen) {
            return -1;
        }
        title.menuLoad().pickMade = true;
        title.menuLoad().chosenSlot = script.slot;
        title.menuLoad().chosenType = script.kind;
        chosen = true;
    }
    // Answered ahead of onUpdate, so the title can see the answer in the same update. Each
    // question with this message gets the same button, however often it opens.
    if (const std::int32_t question = openLoadQuestion(); question != 0) {
        mirel::app::menu::MenuApi::answer(question, script.answer);
    }
    if (auto* effects = mirel::app::vfx::VfxManager::instance()) {
        effects->advanceFade(kTitleFrameTime);
    }
    return title.onUpdate(kTitleFrameTime);
}

// Builds the surroundings the title needs, starts it, steps it until its code is non-zero or the
// updates run out, and then takes everything down. A zero code means still running, a positive one
// is the title's exit code and -1 is the refusal from stepTitle. These outcomes all return
// kExitOk; only a start or teardown that does not finish fails.
int runTitle(const std::string& dataDirectory, const TitleScript& script, Loader& loader)
{
    // Has to come before instance() is dereferenced below. As the first local it is also destroyed
    // last, after the title, the frame and the GUI manager.
    const GameDataRootsScope roots;
    auto& common = *mirel::app::gamedata::cmn::GameDataRoot::instance();
    const GuiNodeFactoryScope factory;
    const GuiManagerPtr gui = makeRootedGuiManager((std::filesystem::path(dataDirectory) / kTitleGuiRoot).string());
    MainFrame frame(1280, 720);
    frame.guiManager_ = gui.get();
    frame.sysMessageManager_ = mirel::app::sysmessage::SysMessageManager::create(gui.get());
    mirel::app::vfx::VfxManager::create();

    auto title = std::make_unique<SubFrameTitle>();
    gui->setBehavior(title.get());
    int result = kExitOk;
    if (!runTitleStep(loader, [&title] { return title->onInitialize(); })) {
        result = failure("the title did not start within " + std::to_string(kMaxTitleStepCalls) + " calls");
    } else {
        bool decided = false;
        bool chosen = false;
        bool requestShown = false;
        std::int32_t code = 0;
        for (int update = 0; update < kMaxTitleUpdates && code == 0; ++update) {
            code = stepTitle(*title, script, decided, chosen);
            gui->update(kTitleFrameTime);
            loader.update(kTitleFrameTime);
            // Read after the title's update, so a request written in the update that also ends the
            // title is still printed, ahead of the exit line. A negative kind means no request
            // yet, and the flag limits the line to one.
            const std::int32_t kind = mirel::app::gamedata::flowdata::continueKind(common);
            if (!requestShown && kind >= 0) {
                std::printf("load request %d %d\n", mirel::app::gamedata::flowdata::continueSlot(common), kind);
                requestShown = true;
            }
        }
        if (code < 0) {
            std::printf("back to list\n");
        } else if (code > 0) {
            std::printf("exit %d\n", code);
        } else {
            std::printf("still running after %d updates\n", kMaxTitleUpdates);
        }
    }
    // Runs even when the start timed out, so a half-started title is torn down too. A failure here
    // replaces the earlier result.
    if (!runTitleStep(loader, [&title] { return title->onTerminate(); })) {
        result = failure("the title's teardown did not finish");
    }
    // The GUI manager holds a plain pointer to the title, so it is cleared before the title is
    // deleted. The message manager was created on the same GUI manager and goes while that still
    // exists.
    gui->setBehavior(nullptr);
    title.reset();
    mirel::app::vfx::VfxManager::destroy();
    mirel::app::menu::MenuApi::initialize();
    frame.sysMessageManager_.reset();
    frame.guiManager_ = nullptr;
    return result;
}

} // namespace

int game::title(const Arguments& args)
{
    // Words that are not this command's own options are collected here in their order and left to
    // readDataFolderOptions, so both kinds may be mixed freely.
    Arguments folderArgs;
    TitleScript script;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option != "--result" && option != "--load" && option != "--answer") {
            folderArgs.push_back(option);
            continue;
        }
        if (i + 1 >= args.size()) {
            return kExitUsage;
        }
        const std::string& value = args[++i];
        std::int32_t bits = 0;
        // Only --result goes through bits; the other two write straight into the script. With
        // "--result 4 --load 2,1" the script holds result 4, slot 2, kind 1 and answer 0, while
        // "--result 256" is out of range and ends in the usage exit. A repeated option overwrites
        // the earlier value.
        const bool parsed = option == "--result" ? parseInt32(value, 0, 255, bits)
                            : option == "--load" ? parseSlotAndKind(value, script.slot, script.kind)
                                                 : parseInt32(value, 0, 1, script.answer);
        if (!parsed) {
            return kExitUsage;
        }
        if (option == "--result") {
            script.result = static_cast<std::uint32_t>(bits);
        }
    }
    DataFolderOptions data;
    std::size_t next = 0;
    // Words left over after the folder options are a usage error, found before the log sink or the
    // loader is set up.
    if (!readDataFolderOptions(folderArgs, data, next) || next != folderArgs.size()) {
        return kExitUsage;
    }
    attachStderrSink();
    applyDataFolderOptions(data);
    // Made absolute and tidied by text alone: from /home, "play/../data" becomes "/home/data". The
    // loader and the GUI root both start from this one path.
    const std::string dataDirectory = std::filesystem::absolute(data.dataDirectory).lexically_normal().string();
    return runWithLoader(dataDirectory, [&](Loader& loader) { return runTitle(dataDirectory, script, loader); });
}

} // namespace dvtool
