// The root frame's construction and destruction: paths, the build
// environment, the version text and the system information; the instance
// and the command line.
#include "dravel/fw/menu/MenuApi.h"
#include "fw/frame/MainFrame_local.h"

#include <charconv>
#include <cstring>
#include <mutex>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/frame/BuildMarker.h"
#include "dravel/fw/platform/ConsoleSink.h"
#include "dravel/fw/purchase/FileUtilHooks.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/PackFile.h"
#include "dravel/fw/util/PackRegistry.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::frame {
namespace {

constexpr std::string_view kPlatformName = "win";

// The file hooks and the pack scramble table are process-wide; a second root
// frame (tests, tools) must not install them again while others use them.
// The server-client library reads its files through the engine's file API,
// so packed files reach it too (the media library gets it with its manager).
// The table's once is PackFile's own: whatever else in the process read a
// pack before the first root frame has mixed it already.
void installFileAccessOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { util::FileUtil::installServerClientFileHooks(); });
    util::PackFile::ensureXorTable();
}

} // namespace

std::string mapPatchPlatform(std::string_view platform)
{
    struct Mapping {
        std::string_view from;
        std::string_view to;
    };
    static constexpr Mapping kMappings[] = {
        {"win", "win"}, {"ios", "win"},       {"android", "win"}, {"osx", "win"},
        {"air", "air"}, {"ubuntu", "ubuntu"}, {"nx", "win"},
    };
    for (const Mapping& mapping : kMappings) {
        if (mapping.from == platform) {
            return std::string(mapping.to);
        }
    }
    return "unknown";
}

int memoryLevelFromText(std::string_view videoMemory)
{
    long long megabytes = 0;
    std::from_chars(videoMemory.data(), videoMemory.data() + videoMemory.size(), megabytes);
    if (megabytes >= 2048) {
        return 0;
    }
    return megabytes >= 768 ? 1 : 2;
}

std::unique_ptr<MainFrame> MainFrame::create(platform::Host& host)
{
    return std::make_unique<MainFrameLocal>(host);
}

MainFrameLocal::MainFrameLocal(platform::Host& host) : headless_(host.isHeadless()), host_(host)
{
    installFileAccessOnce();
    serverClient_ = std::make_unique<MainFrameServerClient>(*this);
    const platform::HostEnvironment& environment = host.environment();
    setPaths(environment);
    identifyBuildEnvironment(environment.executableDirectory);
    readAppVersionText();
    buildVersionText();
    patchPlatform_ = mapPatchPlatform(kPlatformName);
    platform_ = std::string(kPlatformName);
    createOnlineServices();
    menu::MenuApi::setHost(&dialogHost_);
    platform::SystemInfo::collect(systemInfo_);
    updateMemoryLevel();
    if (host_.openWindow(screenWidth_, screenHeight_) >= 0) {
        // The graphics memory is known only once a GL context exists.
        systemInfo_.videoMemory = std::to_string(platform::getVideoMemoryMB()) + "MB";
        updateMemoryLevel();
    }
}

MainFrameLocal::~MainFrameLocal()
{
    if (menu::MenuApi::host() == &dialogHost_) {
        menu::MenuApi::setHost(nullptr);
    }
    util::DravelConfig::unload();
    releaseKuvClient();
    releaseOnlineServices();
    platform::setRootFrameCounter(0);
    // A root deleted without its timed shutdown (a failed window) still owns
    // whatever child it had, its mount thread and the packs it mounted.
    delete child_;
    child_ = nullptr;
    joinObbMountThread();
    unmountPacks();
}

void MainFrameLocal::setPaths(const platform::HostEnvironment& environment)
{
    bootDatDir_ = StringUtil::normalizePath(environment.executableDirectory);
    bootDatFile_ = bootDatDir_ + "/boot.dat";
    sbootDatFile_ = bootDatDir_ + "/dravelboot.dat";
    workDir_ = StringUtil::normalizePath(StringUtil::normalizePath(environment.dataDirectory) + "/data");
    patchDir_ = workDir_ + "/.patch/";
    patchRootDir_ = StringUtil::normalizePath(workDir_ + "/tolvan/patch/root");
    packDir_ = workDir_;
    // Logs the path itself.
    util::addFileUtilPackSharedPath(workDir_);
}

void MainFrameLocal::identifyBuildEnvironment(const std::string& executableDirectory)
{
    BuildEnvironment record;
    frame::identifyBuildEnvironment(record, executableDirectory);
    serverenv_ = record.serverenv_;
    projectname_ = record.projectname_;
    steamBuild_ = record.steamBuild_;
    updateReleaseFlag();
}

void MainFrameLocal::readAppVersionText()
{
    const std::shared_ptr<util::FileBuffer> file = util::FileUtil::readFile(bootDatDir_ + "/ver.dat", 0);
    if (file == nullptr || file->size < 1) {
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(file->data);
    appVersionText_.assign(bytes, ::strnlen(bytes, static_cast<std::size_t>(file->size)));
}

void MainFrameLocal::updateMemoryLevel()
{
    memoryLevel_ = memoryLevelFromText(systemInfo_.videoMemory);
}

std::string MainFrameLocal::effectiveServerEnvironment() const
{
    return serverClient_->environment().getServerEnv();
}

void MainFrameLocal::buildVersionText()
{
    const std::string effective = effectiveServerEnvironment();
    const bool showEffective = !effective.empty() && effective != serverenv_;
    const std::string applicationVersion = platform::getVersionText(bootDatDir_);
    if (isRelease_) {
        versionText_ = "Ver " + applicationVersion;
        if (showEffective) {
            versionText_ += " [" + effective + "]";
        }
        return;
    }
    versionText_ = serverenv_;
    if (showEffective) {
        versionText_ += "[" + effective + "]";
    }
    versionText_ += " Ver " + applicationVersion + " ( " + appVersionText_ + " )";
}

void MainFrameLocal::printServerInfo() const
{
    debugPrint("serverenv: %s", serverenv_.c_str());
    debugPrint("serverenvex: %s", effectiveServerEnvironment().c_str());
    debugPrint("appver: %s", versionText_.c_str());
}

namespace {

MainFrame* g_mainFrame = nullptr;

} // namespace

MainFrame* mainFrameInstance()
{
    return g_mainFrame;
}
void setMainFrameInstance(MainFrame* frame)
{
    g_mainFrame = frame;
}

void MainFrameLocal::setCommandLine(int argc, char** argv)
{
    commandLine_.clear();
    for (int i = 0; i < argc; ++i) {
        commandLine_.emplace_back(argv[i]);
    }
}

} // namespace dravel::fw::frame
