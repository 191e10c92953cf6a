/*
 * Supplies the surroundings a PatchDownloader needs in a test: a temporary data directory, a host
 * that stands in for the frame, and an https server with patch files. PatchDownloaderTest owns the
 * first two and builds the downloader on them. A test that needs the network adds a ServedPatch,
 * giving it the data path so that its CA bundle lands there, and hands the result of patchInfo()
 * to the run. Host fields work both ways: some record calls, others are set by the test to steer
 * the answers.
 */
#pragma once
// The patch downloader over a root frame of its own: a fresh data directory
// (data path "<dir>/data") and a host that records what the downloader asks
// of the frame.
#include <algorithm>
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/util/EnginePaths.h"
#include "fw/frame/PatchDownloader.h"

namespace dravel::test::patch {

// Nothing is really played or shown. A movie counts as playing from playMovie until stopMovie, or
// until the test clears moviePlaying to act out its natural end.
class RecordingDownloaderHost final : public fw::frame::PatchDownloader::Host {
public:
    explicit RecordingDownloaderHost(std::string dataPath) : dataPath_(std::move(dataPath)) {}

    std::string dataPath() const override { return dataPath_; }
    bool debugMode() const override { return debugMode_; }
    fw::frame::VersionChecker* versionChecker() override { return checker; }
    void playMovie(const std::string& path, const fw::media::MovieOptions& options) override
    {
        moviePath = path;
        movieOptions = options;
        moviePlaying = true;
    }
    bool isMoviePlaying() const override { return moviePlaying; }
    void pauseMovie() override { ++pauses; }
    void resumeMovie() override { ++resumes; }
    void stopMovie() override
    {
        ++stops;
        moviePlaying = false;
    }
    void setStateFlags(unsigned bits, bool on) override
    {
        // Changes only the given bits: with flags 5, switching bit 4 off leaves 1, and switching
        // bit 2 on gives 7.
        stateFlags = on ? (stateFlags | bits) : (stateFlags & ~bits);
    }
    void showSlideshowBackground(const std::string& file) override
    {
        background = file;
        backgroundShown = true;
    }
    // The file name stays in `background`, so a test can still read what was shown last.
    void hideSlideshowBackground() override { backgroundShown = false; }
    bool isOfflineApplication() const override { return offline; }
    bool enablePatch() const override { return patchEnabled; }
    tvn::gui::GuiManager* systemGuiManager() override { return nullptr; }
    void setMarksHidden(bool waiting, bool networking, bool accessing) override
    {
        marksHidden = {waiting, networking, accessing};
    }
    // Stops at 0, so a release without a matching lock doesn't push the count below zero.
    void releaseInput() override { inputLockCount = std::max(inputLockCount - 1, 0); }
    std::int64_t freeDiskBytes() const override { return freeBytes; }

    bool debugMode_ = false;
    std::string moviePath;
    fw::media::MovieOptions movieOptions;
    bool moviePlaying = false;
    int pauses = 0;
    int resumes = 0;
    int stops = 0;
    unsigned stateFlags = 0;
    std::string background;
    bool backgroundShown = false;
    // Not owned, and null until a test sets it; the checker must outlive its use by the
    // downloader.
    fw::frame::VersionChecker* checker = nullptr;
    bool offline = false;
    bool patchEnabled = true;
    std::array<bool, 3> marksHidden{};
    int inputLockCount = 0;
    // Reports no free space by default, so a test that depends on disk room has to raise it.
    std::int64_t freeBytes = 0;

private:
    std::string dataPath_;
};

class PatchDownloaderTest : public ::testing::Test {
protected:
    // Runs after all members are built, so downloader_ is constructed before the engine directory
    // is set. That directory is dir_ itself, while the host's data path is its "data"
    // subdirectory.
    PatchDownloaderTest() { fw::util::EnginePaths::setDataDirectory(dir_.path().string()); }
    // The setting is process-wide; without clearing it, later tests would keep the path of a
    // deleted directory.
    ~PatchDownloaderTest() override { fw::util::EnginePaths::clearDataDirectory(); }

    // A file of the data path.
    std::string writeData(const std::string& relative, const std::string& content)
    {
        return dir_.write("data/" + relative, content);
    }
    std::string dataPath() const { return dir_.file("data"); }

    // Declaration order matters: host_ takes its path from dir_, and downloader_ refers to host_.
    // Being last, downloader_ is destroyed first, while host, log sink and directory still exist.
    TempDir dir_;
    ScopedLogThreshold threshold_{0};
    CapturingSink log_;
    RecordingDownloaderHost host_{dir_.file("data")};
    fw::frame::PatchDownloader downloader_{host_};
};

} // namespace dravel::test::patch

#include <functional>
#include <map>

#include "HttpTestCertificate.h"
#include "HttpTestServer.h"
#include "PatchTree.h"
#include "dravel/fw/net/CurlManager.h"

namespace dravel::test::patch {

inline const mkpatch::PatchIdentity kIdentity{"a.b.c", "rel", "win"};

// A patch server tree over https on the loopback, its authority in the data
// path's CA bundle; the network runs while it lives. `answer` may change
// the answer for a name below "/patch/app/" (the tree's own answer, or 404).
class ServedPatch {
public:
    using Answer = std::function<void(const std::string& name, HttpTestResponse& response)>;

    // The server's handler captures `this` and reads files_ and answer_, which are therefore
    // declared before server_ and ready when it starts. The CA bundle is written before the
    // network is initialised.
    ServedPatch(const std::string& dataPath, std::map<std::string, std::string> files, Answer answer = {})
        : files_(std::move(files)),
          answer_(std::move(answer)),
          server_([this](const HttpTestRequest& request) { return respond(request); }, options())
    {
        certificate().writeCaBundle(dataPath);
        fw::net::CurlManager::initialize();
    }
    // The body runs before the members are destroyed, so the network is shut down while the server
    // still exists.
    ~ServedPatch() { fw::net::CurlManager::terminate(); }
    // A copy would end the network a second time, and its handler would still point at the
    // original object.
    ServedPatch(const ServedPatch&) = delete;
    ServedPatch& operator=(const ServedPatch&) = delete;

    std::string patchUrl() const { return server_.url("/patch/app"); }
    std::vector<HttpTestRequest> requests() const { return server_.requests(); }
    // The path info a run against this server gets.
    std::shared_ptr<fw::frame::PatchInfo> patchInfo() const
    {
        auto info = std::make_shared<fw::frame::PatchInfo>();
        info->shortName = kIdentity.application;
        info->patchEnvironment = kIdentity.environment;
        info->patchPlatform = kIdentity.platform;
        info->patchUrl = patchUrl();
        // Gives "a.b.c_rel_win_patchinfo". The middle part is literal, so it has to be changed
        // together with kIdentity.
        info->patchInfoName = info->shortName + "_rel_win_patchinfo";
        return info;
    }

private:
    // One certificate for the process: making one costs a key generation.
    static const HttpTestCertificate& certificate()
    {
        static const HttpTestCertificate made;
        return made;
    }
    static HttpTestServerOptions options()
    {
        HttpTestServerOptions options;
        // The options keep a bare pointer, which stays valid because the certificate is a
        // function-local static.
        options.certificate = &certificate();
        return options;
    }
    HttpTestResponse respond(const HttpTestRequest& request)
    {
        constexpr std::string_view kPrefix = "/patch/app/";
        // The target "/patch/app/x/y" becomes "x/y"; a target outside the prefix becomes the empty
        // name, which gets a 404 unless the map has an entry for it.
        const std::string name = request.target.rfind(kPrefix, 0) == 0 ? request.target.substr(kPrefix.size()) : "";
        HttpTestResponse response;
        const auto found = files_.find(name);
        if (found == files_.end()) {
            response.status = 404;
            response.reason = "Not Found";
        } else {
            response.body = found->second;
        }
        // Comes last, so the callback sees the finished answer and can replace status or body,
        // even for a name that would be a 404.
        if (answer_) {
            answer_(name, response);
        }
        return response;
    }

    std::map<std::string, std::string> files_;
    Answer answer_;
    HttpTestServer server_;
};

} // namespace dravel::test::patch
