// dvtool patch jobs: the patch downloader's jobs in a row, on this thread,
// against a patch server: the list, the file check, the archive download,
// the extraction and the commit, each printing its outcome. The
// downloader's log goes to stderr.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Command.h"
#include "PatchToolOptions.h"
#include "dravel/fw/util/EnginePaths.h"
#include "fw/frame/PatchDownloader.h"
#include "fw/frame/PatchDownloaderToolHost.h"

namespace dvtool {
namespace {

using dravel::fw::frame::PatchDownloader;

// Declared ahead because kPatchJobs stores it and the body names kPatchJobs for usage errors.
int runPatchJobs(const Arguments& args);

const Command kPatchJobs{
    "patch jobs", "--data D --patch-url URL --app A --env ENV --platform P [--pause-scale X]",
    "runs the patch jobs over the data directory D (data path D/data) against the patch server at URL; "
    "prints \"list\", \"check\", \"download\", \"extract\" and \"commit\" lines; exits 1 at the first failed job",
    runPatchJobs};
const RegisterCommand kRegisterPatchJobs(kPatchJobs);

// Two lower-case digits per byte, padded with a zero: 0x0a gives "0a". The buffer holds one pair
// and its terminator.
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
    // Cleared first so that the value printed below belongs to this job and not to an earlier one.
    downloader.setResult(0);
    (downloader.*job)({});
    std::printf("%s %d\n", word, downloader.result());
    // Flushed so that the line appears as soon as the job ends, even when stdout is a pipe and the
    // next job runs long.
    std::fflush(stdout);
    // Negative results are failures; zero and positive ones let the sequence go on.
    return downloader.result() >= 0;
}

int runPatchJobs(const Arguments& args)
{
    PatchOptions options;
    if (!readPatchOptions(args, {"--data", "--patch-url", "--app", "--env", "--platform"}, options)) {
        return usageError(kPatchJobs);
    }
    startPatchNetwork(options);
    // The data path is dereferenced here, so it must have been set by this point.
    dravel::fw::frame::PatchDownloaderToolHost host(*dravel::fw::util::EnginePaths::dataPath());
    const std::shared_ptr<dravel::fw::frame::PatchInfo> info = makePatchInfo(options);
    // Starts as failed and changes after the commit, so a job that stops the sequence needs no
    // code of its own.
    int exitCode = kExitFailed;
    {
        // The block destroys the downloader before stopPatchNetwork() runs.
        PatchDownloader downloader(host);
        if (!options["--pause-scale"].empty()) {
            downloader.setPauseScale(std::atof(options["--pause-scale"].c_str()));
        }
        dravel::fw::frame::PatchConfig config;
        config.load(host.dataPath());
        downloader.setConfig(config);
        downloader.setPatchInfo(info);
        // Follows the configuration and patch information set above and precedes the list job,
        // which fetches from these URLs.
        downloader.buildFileListUrls();
        if (runJob(downloader, "list", &PatchDownloader::downloadFileList)) {
            // Called without runJob because its line carries two byte counts in place of a result;
            // the clearing is therefore done by hand.
            downloader.setResult(0);
            downloader.checkFiles({});
            std::printf("check download %lld required %lld\n", static_cast<long long>(downloader.downloadBytes()),
                        static_cast<long long>(downloader.requiredBytes()));
            // The && keeps extraction from running after a failed download.
            if (runJob(downloader, "download", &PatchDownloader::downloadArchive) &&
                runJob(downloader, "extract", &PatchDownloader::extractArchives)) {
                downloader.commitFileList({});
                // Computed from the patch directory after the commit, so it reflects the list as
                // it then stands there.
                std::printf("commit %s\n",
                            hexText(PatchDownloader::updateListDigest(downloader.patchDirectory(), nullptr)).c_str());
                exitCode = kExitOk;
            }
        }
    }
    // Reached after a failed job as well, since the sequence has no early return past the network
    // start.
    stopPatchNetwork();
    return exitCode;
}

} // namespace
} // namespace dvtool
