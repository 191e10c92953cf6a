// The patch run's step machine against a loopback patch server, stepped a
// frame at a time with every dialog decided at once (no display): the
// roads the list digest chooses, the confirmation text, the retry of a
// failed archive download and the input counter at the run's end.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../menu/RecordingMenuHost.h"
#include "PatchDownloaderFixture.h"
#include "PatchTree.h"
#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/MenuObject.h"
#include "fw/frame/IdleVersionCheckerHost.h"

namespace dravel::test::patch {
namespace {

using fw::frame::PatchDownloader;
using Code = api::PatchDownloaderCode;

constexpr const char* kFirstArchive = "a.b.c/rel/win/first.dat";
constexpr const char* kSecondArchive = "a.b.c/rel/win/sub/second.dat";
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPatientFrames = 30000;

mkpatch::PatchLayout twoArchiveLayout()
{
    mkpatch::PatchLayout layout;
    layout.archives.push_back({"x/y/z/first.dat", {{"root/data/one.txt", "first file\n"}}});
    layout.archives.push_back({"x/y/z/sub/second.dat", {{"root/two.txt", "2"}}});
    return layout;
}

class PatchRun : public PatchDownloaderTest {
protected:
    PatchRun()
    {
        menuHost_.headless = true;
        fw::menu::MenuApi::setHost(&menuHost_);
        fw::menu::MenuApi::initialize();
        host_.checker = &checker_;
        downloader_.setPauseScale(0.0);
        downloader_.setCallback([this](Code code, const std::string&, std::string&) { codes_.push_back(code); });
    }
    ~PatchRun() override
    {
        downloader_.stop();
        while (fw::menu::MenuApi::terminate() == 0) {
        }
        fw::menu::MenuApi::setHost(nullptr);
    }

    // The patch information with a patch environment whose "hs" is `hs`.
    void handOver(std::shared_ptr<fw::frame::PatchInfo> info, const std::string& hs)
    {
        auto environment = std::make_shared<fw::util::ConfigFile>("patchenv");
        environment->load("pt {\n hs: " + hs + "\n}\n");
        info->environment = std::move(environment);
        downloader_.setPatchInfo(std::move(info));
    }

    // Starts a run and steps it until it is over or `frames` have passed;
    // true when it ended. The default bound is generous: a frame that waits
    // for a job sleeps a millisecond, and transfers are slow on a loaded
    // machine.
    bool run(int frames = kPatientFrames)
    {
        downloader_.requestStart();
        bool started = false;
        return stepWhile(
            [this, &started] {
                started = started || downloader_.isRunning();
                return !started || downloader_.isRunning();
            },
            frames);
    }
    // Steps while `goOn` holds after a step; true when it stopped holding
    // within `frames`.
    template <class GoOn>
    bool stepWhile(GoOn goOn, int frames = kPatientFrames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            downloader_.update(kFrame);
            noteRetryDialogs();
            if (!goOn()) {
                return true;
            }
            if (downloader_.step() != 0) {
                // Jobs run on the worker; give it a moment between frames.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return false;
    }

    // The steps in the order the log names them.
    std::vector<int> loggedSteps() const
    {
        std::vector<int> steps;
        constexpr std::string_view kPrefix = "PatchDownloader::update step = ";
        for (const std::string& text : log_.texts()) {
            if (const std::size_t at = text.find(kPrefix); at != std::string::npos) {
                steps.push_back(std::stoi(text.substr(at + kPrefix.size())));
            }
        }
        return steps;
    }

    std::size_t requestsFor(const ServedPatch& server, const std::string& name) const
    {
        const std::vector<HttpTestRequest> requests = server.requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&name](const auto& request) {
            return request.target == "/patch/app/" + name;
        }));
    }

    RecordingMenuHost menuHost_;
    fw::frame::IdleVersionCheckerHost checkerHost_;
    fw::frame::VersionChecker checker_{checkerHost_};
    std::vector<Code> codes_;
    std::vector<std::int32_t> retries_;
    mkpatch::PatchTree tree_ = mkpatch::buildPatchTree(twoArchiveLayout(), kIdentity);

private:
    void noteRetryDialogs()
    {
        for (const fw::menu::MenuObject* menu : fw::menu::MenuApi::openMenus()) {
            if (menu->errorCode != 0 && menu->id > lastRetryId_) {
                retries_.push_back(menu->errorCode);
                lastRetryId_ = menu->id;
            }
        }
    }

    std::int32_t lastRetryId_ = 0;
};

// The roads that never fetch anything: the list digest already applied,
// an offline application or patching off all end at once with code 4.
TEST_F(PatchRun, RunsWithoutAFetchEndAtOnce)
{
    struct Case {
        const char* name;
        bool offline;
        bool enabled;
        std::vector<int> steps;
    };
    const std::string current = std::string(32, '0');
    for (const Case& c :
         {Case{"current list", false, true, {0, 1, 2, 24, 25, 26}}, Case{"offline", true, true, {0, 1, 24, 25, 26}},
          Case{"patching off", false, false, {0, 1, 24, 25, 26}}}) {
        SCOPED_TRACE(c.name);
        log_.clear();
        codes_.clear();
        host_.offline = c.offline;
        host_.patchEnabled = c.enabled;
        // The checker's digest is all zero: the served one equals it.
        handOver(std::make_shared<fw::frame::PatchInfo>(), current);
        ASSERT_TRUE(run(50));
        EXPECT_EQ(loggedSteps(), c.steps);
        EXPECT_EQ(codes_, (std::vector<Code>{Code::PRESENTATION_CLOSED, Code::PATCH_NOT_NEEDED}));
        EXPECT_FALSE(checker_.locked());
        EXPECT_FALSE(std::filesystem::exists(dataPath() + "/.patch")) << "nothing was written";
    }
}

// A served digest that is not 32 hex digits is refused before the network
// is asked; after the retry dialog the run starts again from the reset.
class PatchRunBadDigest : public PatchRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(PatchRunBadDigest, RetriesFromTheReset)
{
    handOver(std::make_shared<fw::frame::PatchInfo>(), GetParam());
    EXPECT_FALSE(run(20));
    ASSERT_GE(retries_.size(), 2u);
    EXPECT_TRUE(std::all_of(retries_.begin(), retries_.end(), [](std::int32_t code) { return code == -11307; }));
    const std::vector<int> steps = loggedSteps();
    const std::vector<int> retry = {1, 2, 18, 19, 1, 2};
    EXPECT_NE(std::search(steps.begin(), steps.end(), retry.begin(), retry.end()), steps.end());
    EXPECT_TRUE(checker_.locked()) << "the run holds the checker while it retries";
}

INSTANTIATE_TEST_SUITE_P(Digests, PatchRunBadDigest,
                         ::testing::Values(std::string(31, 'a'), std::string(33, 'a'), std::string(31, 'a') + "g"));

TEST_F(PatchRun, StartWaitsWhileTheCheckerIsBusy)
{
    checker_.setLocked(true);
    handOver(std::make_shared<fw::frame::PatchInfo>(), std::string(32, '0'));
    EXPECT_FALSE(run(10));
    EXPECT_EQ(downloader_.step(), 0);
    EXPECT_FALSE(downloader_.isRunning());
    checker_.setLocked(false);
    EXPECT_TRUE(run(50));
    EXPECT_EQ(codes_.back(), Code::PATCH_NOT_NEEDED);
}

// The second archive fails twice (both tries of one job): the retry dialog
// repeats only the archive download, which skips the archive already on
// disk; the list is fetched once.
TEST_F(PatchRun, ArchiveFailureRetriesFrom14)
{
    int failures = 2;
    ServedPatch server(dataPath(), tree_.files, [&failures](const std::string& name, HttpTestResponse& response) {
        if (name == kSecondArchive && failures > 0) {
            --failures;
            response.status = 500;
            response.reason = "Internal Server Error";
            response.body.clear();
        }
    });
    handOver(server.patchInfo(), tree_.listDigest);
    ASSERT_TRUE(run());

    EXPECT_EQ(retries_, std::vector<std::int32_t>{-20500});
    const std::vector<int> steps = loggedSteps();
    const std::vector<int> retry = {14, 15, 20, 21, 14, 15, 16, 17, 22, 23, 24, 25, 26};
    EXPECT_NE(std::search(steps.begin(), steps.end(), retry.begin(), retry.end()), steps.end());
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 1), 1) << "no restart from the reset";
    EXPECT_EQ(requestsFor(server, "a.b.c/rel/win/patchinfo.dat.enc"), 1u);
    EXPECT_EQ(requestsFor(server, kFirstArchive), 1u);
    EXPECT_EQ(requestsFor(server, kSecondArchive), 3u);
    EXPECT_EQ(codes_, (std::vector<Code>{Code::FILELIST_STARTED, Code::PRESENTATION_PREPARED, Code::PRESENTATION_CLOSED,
                                         Code::PATCH_APPLIED}));
    EXPECT_EQ(dir_.read("data/root/data/one.txt"), "first file\n");
    EXPECT_EQ(dir_.read("data/root/two.txt"), "2");
    EXPECT_EQ(checker_.listDigest(), PatchDownloader::updateListDigest(dataPath() + "/.patch/", nullptr));
    EXPECT_EQ(host_.marksHidden, (std::array<bool, 3>{false, false, false}));
}

// A movie plays from the archive download on, flagged in the frame's state,
// and the run's end waits for it.
TEST_F(PatchRun, MovieRunsFromTheArchivesToItsEnd)
{
    ServedPatch server(dataPath(), tree_.files);
    writeData("patch.ogv", "movie");
    fw::frame::PatchConfig config;
    config.mode = fw::frame::PatchConfig::kMovie;
    config.movieFile = "patch.ogv";
    downloader_.setConfig(config);
    handOver(server.patchInfo(), tree_.listDigest);
    downloader_.requestStart();
    ASSERT_TRUE(stepWhile([this] { return downloader_.step() != 24; }));
    EXPECT_FALSE(stepWhile([] { return true; }, 30)) << "the run waits for the movie";
    EXPECT_EQ(downloader_.step(), 24);
    EXPECT_EQ(host_.moviePath, "patch.ogv");
    EXPECT_EQ(host_.movieOptions.first, 2);
    EXPECT_EQ(host_.movieOptions.withSubtitles, 0);
    EXPECT_EQ(host_.stateFlags, PatchDownloader::kMovieFlag);

    host_.moviePlaying = false;
    EXPECT_TRUE(stepWhile([this] { return downloader_.isRunning(); }, 20));
    EXPECT_EQ(host_.stateFlags, 0u);
    EXPECT_EQ(codes_.back(), Code::PATCH_APPLIED);
}

// An archive installs only what the list names for it. What it carries
// besides (an authority of its own, the engine's configuration beside the
// data folder, a file nobody listed) is skipped, and a list line that names
// the trust store is refused: after the patch the genuine server is still
// the one trusted.
TEST_F(PatchRun, UnlistedArchiveEntriesNotInstalled)
{
    mkpatch::PatchLayout layout;
    mkpatch::PatchArchive archive{"x/y/z/first.dat",
                                  {{"root/data/one.txt", "first file\n"}, {"root/ssl/cacert.pem", "forged authority"}}};
    archive.unlisted = {{"data/root/ssl/forged.pem", "forged authority"},
                        {"dravel.config", "dravel {\n conductor_server: elsewhere\n}\n"},
                        {"data/root/unlisted.txt", "not listed"}};
    layout.archives.push_back(archive);
    const mkpatch::PatchTree tree = mkpatch::buildPatchTree(layout, kIdentity);
    ServedPatch server(dataPath(), tree.files);
    const std::string authority = dir_.read("data/root/ssl/cacert.pem");
    ASSERT_FALSE(authority.empty());
    handOver(server.patchInfo(), tree.listDigest);
    ASSERT_TRUE(run());

    EXPECT_EQ(codes_.back(), Code::PATCH_APPLIED);
    EXPECT_EQ(dir_.read("data/root/data/one.txt"), "first file\n");
    EXPECT_EQ(dir_.read("data/root/ssl/cacert.pem"), authority);
    for (const char* absent : {"data/root/ssl/forged.pem", "dravel.config", "data/root/unlisted.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(dir_.file(absent))) << absent;
    }
    EXPECT_TRUE(log_.contains("path is in the trust store"));
    EXPECT_TRUE(log_.contains("<dravel.config> is not in the list, not installed"));
}

// A patch whose last archive holds an entry that does not inflate changes
// no installed file, not even those of the sound archive before it or the
// sound entry in front of the damaged one.
TEST_F(PatchRun, FailedEntryChangesNothing)
{
    mkpatch::PatchLayout layout = twoArchiveLayout();
    layout.archives[1].files.emplace_back("root/three.txt", std::string(5000, '3'));
    layout.archives[1].damagedFile = "root/three.txt";
    const mkpatch::PatchTree tree = mkpatch::buildPatchTree(layout, kIdentity);
    const std::vector<std::pair<std::string, std::string>> installed = {
        {"root/data/one.txt", "old one"}, {"root/two.txt", "old two"}, {"root/three.txt", "old three"}};
    for (const auto& [path, content] : installed) {
        writeData(path, content);
    }
    ServedPatch server(dataPath(), tree.files);
    handOver(server.patchInfo(), tree.listDigest);
    downloader_.requestStart();
    ASSERT_TRUE(stepWhile([this] { return retries_.empty(); }));

    EXPECT_EQ(retries_.front(), PatchDownloader::kArchiveUnpackFailed);
    for (const auto& [path, content] : installed) {
        EXPECT_EQ(dir_.read("data/" + path), content) << path;
    }
    for (const char* archive : {kFirstArchive, kSecondArchive}) {
        EXPECT_FALSE(std::filesystem::exists(dataPath() + "/.patch/" + archive + ".tmp2")) << archive;
        EXPECT_TRUE(std::filesystem::exists(dataPath() + "/.patch/" + archive)) << archive;
    }
}

// The confirmation shows sizes in MiB rounded up, and the free space only
// when it could be asked.
TEST_F(PatchRun, ConfirmTextWithoutFreeLine)
{
    ServedPatch server(dataPath(), tree_.files);
    struct Case {
        std::int64_t freeBytes;
        std::string text;
    };
    const std::string sizes = "msg_patch_cnfm\n\n  msg_patch_dlsz : 1MB\n  msg_patch_rfsp : 1MB\n";
    for (const Case& c : {Case{0, sizes}, Case{3 * 1048576 + 1, sizes + "  msg_patch_tfsp : 4MB\n"}}) {
        SCOPED_TRACE(c.freeBytes);
        // A fresh installation again; the data path keeps its CA bundle.
        for (const char* installed : {"data/root/data", "data/root/two.txt", "data/.patch"}) {
            std::filesystem::remove_all(dir_.file(installed));
        }
        checker_.setListDigest({});
        host_.freeBytes = c.freeBytes;
        std::string shown;
        downloader_.setCallback([this, &shown](Code code, const std::string&, std::string&) {
            if (code == Code::PRESENTATION_PREPARED) {
                shown = downloader_.confirmationText();
            }
        });
        handOver(server.patchInfo(), tree_.listDigest);
        ASSERT_TRUE(run());
        EXPECT_EQ(shown, c.text);
    }
}

// The sub-frame raised the counter once for the run; the run's end lowers
// it twice, never below 0.
TEST_F(PatchRun, InputCounterNeverBelowZero)
{
    for (const auto& [before, after] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{3, 1}}) {
        host_.inputLockCount = before;
        handOver(std::make_shared<fw::frame::PatchInfo>(), std::string(32, '0'));
        ASSERT_TRUE(run(50));
        EXPECT_EQ(host_.inputLockCount, after) << "from " << before;
    }
}

} // namespace
} // namespace dravel::test::patch
