// The jobs of a patch run against a loopback patch server: the whole run,
// and how each failure ends its job with nothing installed.
#include <filesystem>
#include <string>
#include <vector>

#include "PatchDownloaderFixture.h"
#include "PatchTree.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::test::patch {
namespace {

using fw::frame::PatchDownloader;

// These two names are keys of the built tree's files and, after /patch/app/, the request targets.
// The list itself says x/y/z/arc.dat; its first three folders give way to a.b.c/rel/win when the
// archive is asked for.
constexpr const char* kListName = "a.b.c/rel/win/patchinfo.dat.enc";
constexpr const char* kArchiveName = "a.b.c/rel/win/arc.dat";

// Writes the high half of each byte first and in lower case, so that the result compares equal to
// the tree's digest text; 0xd4 becomes "d4".
std::string hexOf(const PatchDownloader::ListDigest& digest)
{
    std::string hex;
    for (const std::uint8_t byte : digest) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return hex;
}

// Both files share one archive, so a run over this layout fetches one archive, and either file
// shows whether it was installed.
mkpatch::PatchLayout sampleLayout()
{
    mkpatch::PatchLayout layout;
    layout.archives.push_back({"x/y/z/arc.dat", {{"root/data/one.txt", "first file\n"}, {"root/two.txt", "2"}}});
    return layout;
}

class PatchJobs : public PatchDownloaderTest {
protected:
    // Reaches only the fixture's own downloader; a test that builds another one has to make this
    // call on it too.
    PatchJobs() { downloader_.setPauseScale(0.0); }

    // The jobs in the step machine's order until one fails; the word of the
    // last job run and its result.
    std::pair<std::string, std::int32_t> runJobs(PatchDownloader& downloader, const ServedPatch& server)
    {
        downloader.setPatchInfo(server.patchInfo());
        downloader.buildFileListUrls();
        const std::pair<const char*, void (PatchDownloader::*)(const fw::thread::JobManager::JobStartInfo&)> jobs[] = {
            {"list", &PatchDownloader::downloadFileList},
            {"check", &PatchDownloader::checkFiles},
            {"download", &PatchDownloader::downloadArchive},
            {"extract", &PatchDownloader::extractArchives},
            {"commit", &PatchDownloader::commitFileList}};
        for (const auto& [word, job] : jobs) {
            // Clears what the job before left behind: the list job ends with 1, and a download
            // with nothing to fetch leaves the result as it finds it. Without the reset, a result
            // could be credited to the wrong job.
            downloader.setResult(0);
            (downloader.*job)({});
            // Only negative results are failures; the 1 of a good list lets the run go on.
            if (downloader.result() < 0) {
                return {word, downloader.result()};
            }
        }
        return {"commit", downloader.result()};
    }

    // Holds the served files by name and the digest of the list, both made from the same layout,
    // so the tests compare against the very bytes the server sends.
    mkpatch::PatchTree tree_ = mkpatch::buildPatchTree(sampleLayout(), kIdentity);
};

TEST_F(PatchJobs, RunInstallsFilesAndCommitsTheDigest)
{
    // Three bytes where the list says one, so this file has to be replaced, while
    // root/data/one.txt is missing and has to be created.
    writeData("root/two.txt", "old");
    ServedPatch server(dataPath(), tree_.files);
    EXPECT_EQ(runJobs(downloader_, server), (std::pair<std::string, std::int32_t>{"commit", 0}));

    EXPECT_EQ(dir_.read("data/root/data/one.txt"), "first file\n");
    EXPECT_EQ(dir_.read("data/root/two.txt"), "2");
    EXPECT_FALSE(std::filesystem::exists(dataPath() + "/.patch/a.b.c")) << "the archives go with the commit";
    EXPECT_TRUE(std::filesystem::exists(dataPath() + "/.patch/fileinfo.bin"));
    EXPECT_EQ(hexOf(PatchDownloader::updateListDigest(dataPath() + "/.patch/", nullptr)), tree_.listDigest);
    // The committed list is kept sealed, byte for byte as it was served, and not as unpacked text.
    EXPECT_EQ(dir_.read("data/.patch/fileinfo.bin"), tree_.files.at(kListName));
    // Masking with perms::all leaves just the read, write and execute bits, so a set-group bit
    // inherited from the parent folder can't upset the comparison. The folder must be 0700 and the
    // list in it 0600.
    EXPECT_EQ(std::filesystem::status(dataPath() + "/.patch").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(dataPath() + "/.patch/fileinfo.bin").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    for (const HttpTestRequest& request : server.requests()) {
        EXPECT_EQ(request.header("Content-Type"), "application/octet-stream") << request.target;
    }

    // The installation is current now: nothing to fetch.
    PatchDownloader again(host_);
    again.setPauseScale(0.0);
    // The second downloader shares only the data folder with the first, so the zero byte counts
    // below come from comparing the installed files with the list, not from remembered state.
    EXPECT_EQ(runJobs(again, server).second, 0);
    EXPECT_EQ(again.downloadBytes(), 0);
    EXPECT_EQ(again.requiredBytes(), 0);
}

// No .patch folder exists here. The expected text is the MD5 of empty input, so a missing list
// gives a valid digest instead of an error.
TEST_F(PatchJobs, MissingListDigestIsTheDigestOfNothing)
{
    EXPECT_EQ(hexOf(PatchDownloader::updateListDigest(dataPath() + "/.patch/", nullptr)),
              "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(PatchJobs, FailuresEndTheirJobWithNothingInstalled)
{
    // Sealed correctly for its name, so decryption succeeds and the unpacking is what fails. The
    // next body goes one stage further: it unpacks, but holds no .info entry to read.
    const std::string notAnArchive = mkpatch::sealForName("no list archive here", "patchinfo.dat.enc");
    const std::string listWithoutInfo =
        mkpatch::sealForName(mkpatch::archiveStream({{"info/list.txt", "x"}}), "patchinfo.dat.enc");
    // Counts answers in the last case alone. The name is compared before the increment there, so
    // the list request doesn't use up the one failure.
    int archiveAnswers = 0;
    const struct {
        const char* what;
        ServedPatch::Answer answer;
        std::pair<std::string, std::int32_t> outcome;
        int archiveRequests;
    } cases[] = {
        {"list empty",
         [](const std::string& n, HttpTestResponse& r) {
             // The callback changes a response that already holds the right body, so each case
             // spoils one thing and leaves the other files as they are.
             if (n == kListName) r.body.clear();
         },
         {"list", PatchDownloader::kEmptyBody},
         0},
        {"list flipped",
         [](const std::string& n, HttpTestResponse& r) {
             if (n == kListName) r.body[5] ^= 1;
         },
         {"list", PatchDownloader::kListDecryptFailed},
         0},
        {"list not an archive",
         [&](const std::string& n, HttpTestResponse& r) {
             if (n == kListName) r.body = notAnArchive;
         },
         {"list", PatchDownloader::kListUnpackFailed},
         0},
        {"list without .info",
         [&](const std::string& n, HttpTestResponse& r) {
             if (n == kListName) r.body = listWithoutInfo;
         },
         {"list", PatchDownloader::kListReadFailed},
         0},
        {"list server error",
         [](const std::string& n, HttpTestResponse& r) {
             // The HTTP status is subtracted from -20000, so 500 gives -20500 and 503 below gives
             // -20503. Unlike a 404, this status doesn't lead on to the second list address.
             if (n == kListName) r.status = 500;
         },
         {"list", -20500},
         0},
        {"archive flipped",
         [](const std::string& n, HttpTestResponse& r) {
             // The length stays the same, so the download accepts the body and the damage shows
             // only when the archive is decrypted. That is why the job named is "extract" and the
             // archive is asked for once.
             if (n == kArchiveName) r.body[r.body.size() / 2] ^= 1;
         },
         {"extract", PatchDownloader::kArchiveDecryptFailed},
         1},
        {"archive empty",
         [](const std::string& n, HttpTestResponse& r) {
             // An empty body ends the job at the first try, whereas the oversized body and the 503
             // below are each tried twice.
             if (n == kArchiveName) r.body.clear();
         },
         {"download", PatchDownloader::kEmptyBody},
         1},
        {"archive larger than listed",
         [](const std::string& n, HttpTestResponse& r) {
             if (n == kArchiveName) r.body += std::string(4096, 'x');
         },
         {"download", -20001},
         2},
        {"archive fails twice",
         [](const std::string& n, HttpTestResponse& r) {
             if (n == kArchiveName) r.status = 503;
         },
         {"download", -20503},
         2},
        {"archive fails once",
         [&](const std::string& n, HttpTestResponse& r) {
             // The first answer is a 500 and the second is the real archive, so a single failure
             // is absorbed within the download job and the run still commits.
             if (n == kArchiveName && archiveAnswers++ == 0) r.status = 500;
         },
         {"commit", 0},
         2},
    };
    for (const auto& c : cases) {
        TempDir data;
        // This local hides the fixture's dataPath(), which is why the server below is given
        // this->dataPath(). The folder is new for each case, so no file or archive of an earlier
        // case can influence it.
        const std::string dataPath = data.file("data");
        std::filesystem::create_directories(dataPath);
        RecordingDownloaderHost host(dataPath);
        PatchDownloader downloader(host);
        downloader.setPauseScale(0.0);
        // The authority goes where the network looks for it.
        ServedPatch server(this->dataPath(), tree_.files, c.answer);
        EXPECT_EQ(runJobs(downloader, server), c.outcome) << c.what;
        int archiveRequests = 0;
        for (const HttpTestRequest& request : server.requests()) {
            archiveRequests += request.target == "/patch/app/" + std::string(kArchiveName) ? 1 : 0;
        }
        EXPECT_EQ(archiveRequests, c.archiveRequests) << c.what;
        const bool installed = std::filesystem::exists(dataPath + "/root/two.txt");
        EXPECT_EQ(installed, c.outcome.second == 0) << c.what;
        // Checked for the successful case as well: the temporary file beside the archive must be
        // gone however the run ends.
        EXPECT_FALSE(std::filesystem::exists(dataPath + "/.patch/" + kArchiveName + ".tmp2")) << c.what;
    }
}

// The size the list gives an archive bounds its body; an archive announced
// as empty is refused, one with no size at all gets the downloader's bound.
TEST_F(PatchJobs, ListedArchiveSizeBoundsTheBody)
{
    const struct {
        const char* listed;
        std::pair<std::string, std::int32_t> outcome;
    } cases[] = {{"0", {"download", -20001}}, {"", {"commit", 0}}, {"9", {"download", -20001}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        mkpatch::PatchLayout layout = sampleLayout();
        // Alters only what the list claims, and must come before the tree is built because the
        // list is sealed there. The archive keeps its real length, which is more than 9 bytes, so
        // "9" fails with the same -20001 as an oversized body.
        layout.archives[0].listedSize = c.listed;
        const mkpatch::PatchTree tree = mkpatch::buildPatchTree(layout, kIdentity);
        TempDir data;
        RecordingDownloaderHost host(data.file("data"));
        std::filesystem::create_directories(host.dataPath());
        PatchDownloader downloader(host);
        downloader.setPauseScale(0.0);
        ServedPatch server(dataPath(), tree.files);
        EXPECT_EQ(runJobs(downloader, server), c.outcome);
        EXPECT_EQ(std::filesystem::exists(host.dataPath() + "/root/two.txt"), c.outcome.second == 0);
    }
}

TEST_F(PatchJobs, OnlyHttpsIsAsked)
{
    ServedPatch server(dataPath(), tree_.files);
    auto info = server.patchInfo();
    // Swaps the five letters of "https" for "http" and keeps the host and port, so the address
    // still points at a running server and only the scheme can be the reason for the refusal.
    info->patchUrl.replace(0, 5, "http");
    downloader_.setPatchInfo(info);
    downloader_.buildFileListUrls();
    downloader_.downloadFileList({});
    EXPECT_EQ(downloader_.result(), -29999);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(log_.contains("is not https"));
}

TEST_F(PatchJobs, RedirectToPlainHttpIsNotFollowed)
{
    // Answers with the genuine list, so following the redirect would make the download succeed and
    // the test fail.
    HttpTestServer plain([this](const HttpTestRequest& /*request*/) {
        HttpTestResponse response;
        response.body = tree_.files.at(kListName);
        return response;
    });
    const std::string target = plain.url("/patch/app/" + std::string(kListName));
    // Captures the target by reference, so the string has to be declared before the server and
    // outlive it.
    ServedPatch server(dataPath(), tree_.files, [&target](const std::string& name, HttpTestResponse& response) {
        if (name == kListName) {
            response.status = 302;
            response.reason = "Found";
            response.headers.emplace_back("Location", target);
        }
    });
    downloader_.setPatchInfo(server.patchInfo());
    downloader_.buildFileListUrls();
    downloader_.downloadFileList({});
    EXPECT_LT(downloader_.result(), 0);
    // Counts connections rather than requests, so even opening one to the plain server would fail
    // the test.
    EXPECT_EQ(plain.connections(), 0);
    EXPECT_FALSE(std::filesystem::exists(dataPath() + "/.patch/current.dat.enc"));
}

TEST_F(PatchJobs, AbortCancelsTheTransferAndEndsTheExtraction)
{
    mkpatch::PatchLayout layout = sampleLayout();
    // A second archive is needed to see extraction stop between archives; with one, an abort
    // noticed after it would leave nothing undone.
    layout.archives.push_back({"x/y/z/later.dat", {{"root/later.txt", "later"}}});
    const mkpatch::PatchTree tree = mkpatch::buildPatchTree(layout, kIdentity);
    ServedPatch server(dataPath(), tree.files);
    downloader_.setPatchInfo(server.patchInfo());
    downloader_.buildFileListUrls();
    downloader_.downloadFileList({});
    downloader_.checkFiles({});
    downloader_.downloadArchive({});
    ASSERT_EQ(downloader_.fetchList().size(), 2u);

    // Comes after both archives are on disk, so the extraction is the first job to meet the
    // request. It finishes the archive in hand before it gives up, which is why the first one's
    // file is there.
    downloader_.requestAbort();
    downloader_.setResult(0);
    downloader_.extractArchives({});
    EXPECT_EQ(downloader_.result(), PatchDownloader::kAborted);
    EXPECT_TRUE(std::filesystem::exists(dataPath() + "/root/two.txt")) << "the first archive was done";
    EXPECT_FALSE(std::filesystem::exists(dataPath() + "/root/later.txt"));
    // The abort request is still in force, as no job clears it, so this transfer ends too and its
    // result replaces kAborted.
    downloader_.downloadFileList({});
    EXPECT_EQ(downloader_.result(), -20001) << "a transfer under way is cancelled";
}

TEST_F(PatchJobs, PresentArchiveIsNotFetchedAgain)
{
    ServedPatch server(dataPath(), tree_.files);
    downloader_.setPatchInfo(server.patchInfo());
    downloader_.buildFileListUrls();
    downloader_.downloadFileList({});
    downloader_.checkFiles({});
    // Put in place after the check has listed the archive for fetching and before the download job
    // runs, in the sealed form and under the name the job would use itself.
    dir_.write("data/.patch/" + std::string(kArchiveName), tree_.files.at(kArchiveName));
    downloader_.downloadArchive({});
    EXPECT_EQ(downloader_.result(), 1) << "unchanged from the list's outcome";
    EXPECT_EQ(server.requests().size(), 1u) << "only the list was asked for";
    // An archive that is skipped still counts as progress, so the index reaches 1 without a
    // transfer.
    EXPECT_EQ(downloader_.progress().currentIndex.load(), 1);
}

} // namespace
} // namespace dravel::test::patch
