// dvtool patch jobs: the patch downloader's jobs in a row, on this thread,
// against a patch server: the list, the file check, the archive download,
// the extraction and the commit, each printing its outcome. The
// downloader's log goes to stderr.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "Command.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/purchase/FileUtilHooks.h"
#include "dravel/fw/util/EnginePaths.h"
#include "fw/frame/PatchDownloader.h"

namespace dvtool {
namespace {

using dravel::fw::frame::PatchDownloader;

int runPatchJobs(const Arguments& args);

const Command kPatchJobs{
    "patch jobs", "--data D --patch-url URL --app A --env ENV --platform P [--pause-scale X]",
    "runs the patch jobs over the data directory D (data path D/data) against the patch server at URL; "
    "prints \"list\", \"check\", \"download\", \"extract\" and \"commit\" lines; exits 1 at the first failed job",
    runPatchJobs};
const RegisterCommand kRegisterPatchJobs(kPatchJobs);

// A root frame without a screen: no movie, no menus, no checker.
class ToolDownloaderHost final : public PatchDownloader::Host {
public:
    explicit ToolDownloaderHost(std::string dataPath) : dataPath_(std::move(dataPath)) {}

    std::string dataPath() const override { return dataPath_; }
    bool debugMode() const override { return false; }
    dravel::fw::frame::VersionChecker* versionChecker() override { return nullptr; }
    void playMovie(const std::string&, const dravel::fw::media::MovieOptions&) override {}
    bool isMoviePlaying() const override { return false; }
    void pauseMovie() override {}
    void resumeMovie() override {}
    void stopMovie() override {}
    void setStateFlags(unsigned, bool) override {}
    void showSlideshowBackground(const std::string&) override {}
    void hideSlideshowBackground() override {}

private:
    std::string dataPath_;
};

std::string hexText(const PatchDownloader::ListDigest& digest)
{
    std::string text;
    char pair[3];
    for (const std::uint8_t byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// Runs one job from a clear result and prints "<word> <result>"; false when
// it failed.
template <class Job>
bool runJob(PatchDownloader& downloader, const char* word, Job job)
{
    downloader.setResult(0);
    (downloader.*job)({});
    std::printf("%s %d\n", word, downloader.result());
    std::fflush(stdout);
    return downloader.result() >= 0;
}

int runPatchJobs(const Arguments& args)
{
    std::map<std::string, std::string> options;
    if (args.size() % 2 != 0) {
        return usageError(kPatchJobs);
    }
    for (std::size_t i = 0; i < args.size(); i += 2) {
        options[args[i]] = args[i + 1];
    }
    for (const char* name : {"--data", "--patch-url", "--app", "--env", "--platform"}) {
        if (options[name].empty()) {
            return usageError(kPatchJobs);
        }
    }
    attachStderrSink();
    dravel::fw::util::EnginePaths::setDataDirectory(options["--data"]);
    dravel::fw::util::FileUtil::installServerClientFileHooks();
    dravel::fw::net::CurlManager::initialize();

    ToolDownloaderHost host(*dravel::fw::util::EnginePaths::dataPath());
    auto info = std::make_shared<dravel::fw::frame::PatchInfo>();
    info->shortName = options["--app"];
    info->patchUrl = options["--patch-url"];
    info->patchEnvironment = options["--env"];
    info->patchPlatform = options["--platform"];
    info->patchInfoName = info->shortName + "_" + info->patchEnvironment + "_" + info->patchPlatform + "_patchinfo";
    int exitCode = kExitFailed;
    {
        PatchDownloader downloader(host);
        if (!options["--pause-scale"].empty()) {
            downloader.setPauseScale(std::atof(options["--pause-scale"].c_str()));
        }
        dravel::fw::frame::PatchConfig config;
        config.load(host.dataPath());
        downloader.setConfig(config);
        downloader.setPatchInfo(info);
        downloader.buildFileListUrls();
        if (runJob(downloader, "list", &PatchDownloader::downloadFileList)) {
            downloader.setResult(0);
            downloader.checkFiles({});
            std::printf("check download %lld required %lld\n", static_cast<long long>(downloader.downloadBytes()),
                        static_cast<long long>(downloader.requiredBytes()));
            if (runJob(downloader, "download", &PatchDownloader::downloadArchive) &&
                runJob(downloader, "extract", &PatchDownloader::extractArchives)) {
                downloader.commitFileList({});
                std::printf("commit %s\n",
                            hexText(PatchDownloader::updateListDigest(downloader.patchDirectory(), nullptr)).c_str());
                exitCode = kExitOk;
            }
        }
    }
    dravel::fw::net::CurlManager::terminate();
    return exitCode;
}

} // namespace
} // namespace dvtool
