#pragma once
// The boot sub-frame "DEBUG-LOGO": it asks the boot logo to load, finishes
// the start-up that needs a configured environment (platform log, patch
// information, window title, analytics), sets the save database up and
// reads the system flags, plays the logo movie in the release environment
// (skippable once it shows) and waits until the boot logo's pictures are
// ready.
#include <cstdint>
#include <string>

#include "dravel/fw/db/SaveDatabaseStartup.h"
#include "dravel/fw/frame/FrameBase.h"
#include "dravel/fw/media/Movie.h"

namespace dravel::fw::frame::logo {

class LogoHost;

class SubFrameLogo final : public FrameBase, public tvn::movie::IMovieClipListener {
public:
    static constexpr const char* kMovieName = "root/logomv_h.bin";

    // `host`: null takes the root frame's at initialisation.
    explicit SubFrameLogo(LogoHost* host = nullptr) : host_(host) {}

    // True once the logo is initialised and its movie shows: from then on
    // the input dispatch turns a tap or a pad press into a skip request.
    bool acceptsSkip() const { return ready_ && movieshown_; }
    // Stops the movie at the next update.
    void requestSkip() { skip_ = true; }

    int onInitialize() override;
    int onUpdate(float dt) override;
    int onTerminate() override;
    void onTouchBegin(const int* xs, const int* ys, int count, bool& handled) override;
    void onKeyDown(int key, int modifiers, bool& handled) override;
    void onPadTrigger(unsigned mask, bool& handled) override;
    void onSkipRequest(bool flag, bool& handled) override;
    void onMoviePicture(int pixelType, const std::uint8_t* pixels, int width, int height) override;

    const std::string& movie() const { return movie_; }
    int step() const { return step_; }

private:
    // The input hooks' rule: nothing for an empty input, else a skip once
    // the movie shows.
    void takeSkipInput(bool present, bool& handled);
    // One update step: true when it moved on, false when it waits for the
    // next frame.
    bool runStep();
    void chooseMovie();
    void initAnalytics();

    LogoHost* host_;
    db::SaveDatabaseStartup database_;
    std::int8_t step_ = 0;
    bool skip_ = false;
    bool ready_ = false;
    bool movieshown_ = false;
    bool covered_ = false;
    std::int32_t frames_ = 0;
    std::string movie_;
};

} // namespace dravel::fw::frame::logo
