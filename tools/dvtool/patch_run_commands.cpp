// dvtool patch run: the patch downloader's whole run as the patch sub-frame
// starts it, stepped a frame at a time without a display: the applied list's
// digest first, then the step machine with every dialog decided at once with
// OK. Prints "code N" for each outcome the downloader sends and "retry N"
// for each retry dialog; the downloader's log goes to stderr.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "Command.h"
#include "PatchToolOptions.h"
#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/frame/VersionChecker.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/MenuHost.h"
#include "dravel/fw/menu/MenuObject.h"
#include "dravel/fw/util/EnginePaths.h"
#include "fw/frame/IdleVersionCheckerHost.h"
#include "fw/frame/PatchDownloader.h"
#include "fw/frame/PatchDownloaderToolHost.h"

namespace dvtool {
namespace {

using dravel::fw::frame::PatchDownloader;

// The run was still going when the frames ran out.
constexpr int kExitRunUnfinished = 2;
constexpr int kDefaultMaxFrames = 100000;
constexpr float kRunFrame = 1.0f / 60.0f;

int runPatchRun(const Arguments& args);

const Command kPatchRun{
    "patch run", "--data D --patch-url URL --app A --env ENV --platform P --hs H [--max-frames N] [--pause-scale X]",
    "runs a whole patch run over the data directory D (data path D/data) against the patch server at URL, the "
    "patch environment's list digest being H; prints \"code N\" and \"retry N\" lines; exits 0 when the run "
    "ended, 2 when it had not after N frames",
    runPatchRun};
const RegisterCommand kRegisterPatchRun(kPatchRun);

// No display: the menus never show and every answer reads 0 (OK).
struct HeadlessMenuHost final : dravel::fw::menu::MenuHost {
    bool isHeadless() const override { return true; }
    dravel::fw::view::Service* viewService() override { return nullptr; }
    tvn::gui::GuiManager* systemGuiManager() override { return nullptr; }
    void lockDialogInput() override {}
    void unlockDialogInput() override {}
    void setSwallowInput(bool) override {}
};

// Prints the retry dialogs opened since the last call.
void printNewRetryDialogs(std::int32_t& lastId)
{
    for (const dravel::fw::menu::MenuObject* menu : dravel::fw::menu::MenuApi::openMenus()) {
        if (menu->errorCode != 0 && menu->id > lastId) {
            std::printf("retry %d\n", menu->errorCode);
            std::fflush(stdout);
            lastId = menu->id;
        }
    }
}

int stepRun(PatchDownloader& downloader, int maxFrames)
{
    std::int32_t lastRetry = 0;
    bool started = false;
    for (int frame = 0; frame < maxFrames; ++frame) {
        downloader.update(kRunFrame);
        printNewRetryDialogs(lastRetry);
        dravel::fw::menu::MenuApi::update(kRunFrame);
        started = started || downloader.isRunning();
        if (started && !downloader.isRunning()) {
            return kExitOk;
        }
        // The jobs run on the downloader's worker meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return kExitRunUnfinished;
}

int runPatchRun(const Arguments& args)
{
    PatchOptions options;
    if (!readPatchOptions(args, {"--data", "--patch-url", "--app", "--env", "--platform", "--hs"}, options)) {
        return usageError(kPatchRun);
    }
    const int maxFrames =
        options["--max-frames"].empty() ? kDefaultMaxFrames : std::atoi(options["--max-frames"].c_str());
    startPatchNetwork(options);
    HeadlessMenuHost menuHost;
    dravel::fw::menu::MenuApi::setHost(&menuHost);
    dravel::fw::menu::MenuApi::initialize();
    dravel::fw::frame::IdleVersionCheckerHost checkerHost;
    dravel::fw::frame::VersionChecker checker(checkerHost);
    dravel::fw::frame::PatchDownloaderToolHost host(*dravel::fw::util::EnginePaths::dataPath(), &checker);
    int exitCode = kExitFailed;
    {
        PatchDownloader downloader(host);
        if (!options["--pause-scale"].empty()) {
            downloader.setPauseScale(std::atof(options["--pause-scale"].c_str()));
        }
        PatchDownloader::updateListDigest(downloader.patchDirectory(), &checker);
        auto environment = std::make_shared<dravel::fw::util::ConfigFile>("patchenv");
        environment->load("pt {\n hs: " + options["--hs"] + "\n}\n");
        const std::shared_ptr<dravel::fw::frame::PatchInfo> info = makePatchInfo(options);
        info->environment = std::move(environment);
        dravel::fw::frame::PatchConfig config;
        config.load(host.dataPath());
        downloader.setConfig(config);
        downloader.setCallback([](dravel::api::PatchDownloaderCode code, const std::string&, std::string&) {
            std::printf("code %d\n", static_cast<int>(code));
            std::fflush(stdout);
        });
        downloader.setPatchInfo(info);
        downloader.requestStart();
        exitCode = stepRun(downloader, maxFrames);
        downloader.stop();
    }
    while (dravel::fw::menu::MenuApi::terminate() == 0) {
    }
    dravel::fw::menu::MenuApi::setHost(nullptr);
    stopPatchNetwork();
    return exitCode;
}

} // namespace
} // namespace dvtool
