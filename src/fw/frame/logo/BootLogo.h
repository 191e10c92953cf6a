#pragma once
// The boot logo the root frame owns: on request its pictures (listed by
// "root/system/bootlogo.conf", release environment only) are read and
// decoded on a loader thread and made into textures by GL-thread tasks;
// once the root frame starts it, they show one after the other over the
// background colour while the storage mounts, and its cover fades out at the
// end. With no picture for the screen and no cover on (the logo movie leaves
// one) the display ends in the step that starts it. The end-of-frame step
// and the cover run on the GL (main) thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fw/frame/logo/BootLogoConfig.h"
#include "fw/frame/logo/BootLogoSequence.h"
#include "fw/frame/logo/GlTaskQueue.h"
#include "orlet/OlTexture.h"

namespace dravel::fw::frame::logo {

// What a load reads: the data directory the names are below, whether the
// server environment is exactly "rel", and the language code of the keys.
struct BootLogoSource {
    std::string dataDirectory;
    bool release = false;
    std::string languageCode;
};

class BootLogo {
public:
    using Clock = std::function<std::int64_t()>;

    BootLogo();
    BootLogo(const BootLogo&) = delete;
    BootLogo& operator=(const BootLogo&) = delete;
    // Waits for a loader thread still running.
    ~BootLogo();

    // The next end-of-frame step starts a load with `source`.
    void requestLoad(BootLogoSource source);
    // The display begins once the pictures are ready.
    void start() { start_ = true; }
    // The root frame's update: the running time the cover follows.
    void update(float dt) { clock_ += dt; }
    // Input while a picture is in its display phase ends it after its
    // minimum time.
    void requestSkip() { sequence_.requestSkip(); }
    bool isDisplaying() const { return sequence_.isDisplaying(); }

    // GL thread, every frame: runs the posted texture tasks, then one step
    // of the load, display and cover machine (drawing the current picture).
    void endFrameStep(int screenWidth, int screenHeight);
    // The draw pass: the background cover while one is set.
    void drawCover();
    // The cover fully on at once (the logo movie's background).
    void coverAtOnce();

    bool isReady() const { return ready_; }
    bool isDone() const { return done_; }
    bool isLoadRequested() const { return loadRequest_.load(std::memory_order_acquire) != 0; }
    int state() const { return state_; }
    int coverDirection() const { return coverDirection_; }
    const BootLogoSettings& settings() const { return settings_; }
    const BootLogoSequence& sequence() const { return sequence_; }
    std::size_t pictureCount(char orientation) const
    {
        return orientation == 'h' ? landscape_.size() : portrait_.size();
    }
    // Texture tasks whose id the main thread still waits for.
    std::size_t pendingCount() const { return pending_.size(); }

    // Tests step the display on a clock of their own.
    void setClock(Clock clock) { now_ = std::move(clock); }

private:
    using TextureList = std::vector<orlet::dw::OlRefPtr<orlet::dw::OlTexture>>;

    // The loader thread's work.
    void load();
    void loadPicture(const BootLogoPicture& picture);
    bool pendingTasksDone() const;
    void releaseTextures();
    void setCover(float start, float end, float duration, int direction);
    bool stepDisplay(int screenWidth, int screenHeight);

    Clock now_;
    GlTaskQueue glTasks_;
    std::thread loader_;
    BootLogoSource source_;
    BootLogoSettings settings_;
    // The loader thread's reading, taken over once it is joined.
    BootLogoSettings loadedSettings_;
    BootLogoSequence sequence_;
    TextureList landscape_;
    TextureList portrait_;
    std::vector<std::int64_t> pending_;
    // Set by the request, cleared by the loader thread once it has loaded.
    std::atomic<std::int32_t> loadRequest_{0};
    std::int8_t state_ = 0;
    bool ready_ = false;
    bool start_ = false;
    bool done_ = false;
    float clock_ = 0.0f;
    float coverStart_ = 0.0f;
    float coverEnd_ = 0.0f;
    float coverDuration_ = 0.0f;
    int coverDirection_ = 0;
    bool coverDone_ = false;
};

} // namespace dravel::fw::frame::logo
