#pragma once
// The root frame as its patch downloader sees it: the data directory, the
// debug and patch settings, the version checker, the engine movie, the vfx
// slideshow background, the system GUI, the marks and the input block.
#include "fw/frame/PatchDownloader.h"

namespace dravel::fw::frame {

class MainFrameLocal;

class MainFramePatchDownloaderHost final : public PatchDownloader::Host {
public:
    explicit MainFramePatchDownloaderHost(MainFrameLocal& frame) : frame_(frame) {}

    std::string dataPath() const override;
    bool debugMode() const override;
    VersionChecker* versionChecker() override;
    void playMovie(const std::string& path, const media::MovieOptions& options) override;
    bool isMoviePlaying() const override;
    void pauseMovie() override;
    void resumeMovie() override;
    void stopMovie() override;
    void setStateFlags(unsigned bits, bool on) override;
    void showSlideshowBackground(const std::string& file) override;
    void hideSlideshowBackground() override;
    bool isOfflineApplication() const override;
    bool enablePatch() const override;
    tvn::gui::GuiManager* systemGuiManager() override;
    void setMarksHidden(bool waiting, bool networking, bool accessing) override;
    void releaseInput() override;
    std::int64_t freeDiskBytes() const override;

private:
    MainFrameLocal& frame_;
};

} // namespace dravel::fw::frame
