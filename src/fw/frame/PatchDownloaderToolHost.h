#pragma once
// The patch downloader's host in a program without a screen (the tools, the
// fuzz harness): a data directory of its own, no movie, no GUI, no marks and
// no input to block; the run is online with patching enabled, and the version
// checker is the caller's (null: none).
#include <string>

#include "dravel/fw/platform/DiskSpace.h"
#include "fw/frame/PatchDownloader.h"

namespace dravel::fw::frame {

class PatchDownloaderToolHost final : public PatchDownloader::Host {
public:
    explicit PatchDownloaderToolHost(std::string dataPath, VersionChecker* checker = nullptr)
        : dataPath_(std::move(dataPath)), checker_(checker)
    {
    }

    std::string dataPath() const override { return dataPath_; }
    bool debugMode() const override { return false; }
    VersionChecker* versionChecker() override { return checker_; }
    void playMovie(const std::string&, const media::MovieOptions&) override {}
    bool isMoviePlaying() const override { return false; }
    void pauseMovie() override {}
    void resumeMovie() override {}
    void stopMovie() override {}
    void setStateFlags(unsigned, bool) override {}
    void showSlideshowBackground(const std::string&) override {}
    void hideSlideshowBackground() override {}
    bool isOfflineApplication() const override { return false; }
    bool enablePatch() const override { return true; }
    tvn::gui::GuiManager* systemGuiManager() override { return nullptr; }
    void setMarksHidden(bool, bool, bool) override {}
    void releaseInput() override {}
    std::int64_t freeDiskBytes() const override { return platform::freeDiskBytes(dataPath_); }

private:
    std::string dataPath_;
    VersionChecker* checker_;
};

} // namespace dravel::fw::frame
