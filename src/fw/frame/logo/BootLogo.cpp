/*
 * Loads the boot pictures on a loader thread, turns them into textures through GL tasks, and steps
 * a state machine once per end of frame. requestLoad() raises an atomic flag, the idle state
 * starts the thread, and the thread lowers the flag as its last act, after which the main thread
 * joins it and takes its results over. The pictures are timed by now_, while the cover follows
 * clock_, which update() advances. The fade out needs the draw pass too, because drawCover() is
 * what sets coverDone_.
 */
#include "fw/frame/logo/BootLogo.h"

#include <algorithm>
#include <cmath>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/draw/DrawUtil.h"
#include "dravel/fw/time/SteadyClock.h"
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlLogger.h"
#include "fw/frame/logo/BootLogoDecode.h"

namespace dravel::fw::frame::logo {
namespace {

constexpr const char* kConfigName = "root/system/bootlogo.conf";
// A cover this short is on (or off) at once.
constexpr float kInstantCover = 0.01f;

enum State : std::int8_t {
    kIdle = 0,
    kLoading = 1,
    kWaitStart = 2,
    kDisplay = 3,
    kCoverFade = 4,
    kWaitCover = 5,
    kFinish = 6,
};

// Clamps first, then truncates: 0.5 gives 127, and only a full 1.0 gives 255.
std::uint8_t toByte(float alpha)
{
    return static_cast<std::uint8_t>(static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

} // namespace

BootLogo::BootLogo() : now_(time::steadyNowNs) {}

BootLogo::~BootLogo()
{
    // Destroying a joinable std::thread terminates the program, and load() still uses the members.
    if (loader_.joinable()) {
        loader_.join();
    }
}

void BootLogo::requestLoad(BootLogoSource source)
{
    // A second request is dropped while one is outstanding, because the loader thread may be
    // reading source_.
    if (isLoadRequested()) {
        return;
    }
    source_ = std::move(source);
    loadRequest_.store(1, std::memory_order_release);
}

void BootLogo::endFrameStep(int screenWidth, int screenHeight)
{
    // Runs before the state is looked at, so uploads queued by now already count as done in this
    // step.
    glTasks_.run();
    switch (state_) {
    case kIdle:
        if (!isLoadRequested()) {
            return;
        }
        // Reset here, before the thread starts, so the main thread never
        // reads these while another thread writes them.
        releaseTextures();
        sequence_.reset();
        ready_ = start_ = done_ = false;
        pending_.clear();
        loadedSettings_ = BootLogoSettings{};
        // Assigning over a joinable thread would terminate the program; kLoading has joined the
        // previous one before the state can get back here.
        loader_ = std::thread([this] { load(); });
        state_ = kLoading;
        return;
    case kLoading:
        if (isLoadRequested()) {
            return;
        }
        if (loader_.joinable()) {
            loader_.join();
        }
        // Uploads posted after this step's run() are still queued, so the machine stays here until
        // a later step has run them.
        if (!pendingTasksDone()) {
            return;
        }
        settings_ = loadedSettings_;
        sequence_.configure(settings_);
        ready_ = true;
        // A start() made before this point is dropped; the caller has to wait for isReady() first.
        start_ = false;
        pending_.clear();
        state_ = kWaitStart;
        return;
    case kWaitStart:
        if (!start_) {
            return;
        }
        // A square screen counts as landscape, as in stepDisplay().
        if (pictureCount(screenWidth >= screenHeight ? 'h' : 'v') == 0 && coverDirection_ == 0) {
            // Nothing to show and nothing covered (a development build): a
            // cover fading over the black screen would only hold the boot.
            glTasks_.post([this] { releaseTextures(); });
            done_ = true;
            state_ = kIdle;
            return;
        }
        sequence_.begin(now_());
        // Direction +1 is what lets kCoverFade fade the cover out once the pictures have ended.
        setCover(clock_, clock_, 0.0f, +1);
        state_ = kDisplay;
        return;
    case kDisplay:
        // With an empty list but a cover left on by the movie, the first step already returns
        // false and the fade out follows.
        if (!stepDisplay(screenWidth, screenHeight)) {
            // The release runs at the start of the next step, so the textures outlive this one.
            glTasks_.post([this] { releaseTextures(); });
            state_ = kCoverFade;
        }
        return;
    case kCoverFade:
        if (coverDirection_ < 1) {
            state_ = kFinish;
            return;
        }
        // With a fade of 0.25 s begun at clock 10.0, the cover at 10.1 has t = 0.4 and alpha 0.6.
        setCover(clock_, clock_ + settings_.fadeOutSeconds, settings_.fadeOutSeconds, -1);
        state_ = kWaitCover;
        return;
    case kWaitCover:
        if (coverDone_) {
            state_ = kFinish;
        }
        return;
    case kFinish:
        // Direction 0 stops drawCover() and lets the empty-list test in kWaitStart work for a
        // later load.
        setCover(0.0f, 0.0f, 0.0f, 0);
        done_ = true;
        state_ = kIdle;
        return;
    default:
        return;
    }
}

bool BootLogo::stepDisplay(int screenWidth, int screenHeight)
{
    // Chosen anew each step: a screen that turns switches lists but keeps the index, and a shorter
    // list may end the display.
    const TextureList& list = screenWidth >= screenHeight ? landscape_ : portrait_;
    // A true result guarantees index() < list.size(), which the access below relies on.
    if (!sequence_.step(now_(), list.size())) {
        return false;
    }
    orlet::dw::OlTexture* texture = list[sequence_.index()].get();
    DrawUtil::drawScreenColor(settings_.red, settings_.green, settings_.blue, toByte(sequence_.backgroundAlpha()), true,
                              settings_.aspect);
    const DrawUtil::Rect place =
        bootLogoPictureRect(texture->getWidth(), texture->getHeight(), screenWidth, screenHeight, settings_.fitInside);
    DrawUtil::drawTexturedQuad(texture, {0.0f, 0.0f, 1.0f, 1.0f}, place, orlet::dw::Matrix44::identity().m,
                               sequence_.imageAlpha(), screenWidth, screenHeight);
    return true;
}

void BootLogo::drawCover()
{
    if (coverDirection_ == 0) {
        return;
    }
    float t = 1.0f;
    // Also keeps a zero duration out of the division; t then stays 1.
    if (std::fabs(coverDuration_) > kInstantCover) {
        t = std::clamp((clock_ - coverStart_) / coverDuration_, 0.0f, 1.0f);
    }
    coverDone_ = t >= 1.0f;
    const float alpha = coverDirection_ > 0 ? t : 1.0f - t;
    DrawUtil::drawScreenColor(settings_.red, settings_.green, settings_.blue, toByte(alpha), true, settings_.aspect);
}

void BootLogo::coverAtOnce()
{
    setCover(clock_, clock_, 0.0f, +1);
}

void BootLogo::setCover(float start, float end, float duration, int direction)
{
    coverStart_ = start;
    coverEnd_ = end;
    coverDuration_ = duration;
    coverDirection_ = direction;
    coverDone_ = false;
}

bool BootLogo::pendingTasksDone() const
{
    // True for an empty list, so a load without pictures doesn't wait.
    return std::all_of(pending_.begin(), pending_.end(), [this](std::int64_t id) { return glTasks_.isDone(id); });
}

void BootLogo::releaseTextures()
{
    landscape_.clear();
    portrait_.clear();
}

void BootLogo::load()
{
    if (source_.release) {
        util::ConfigFile file("bootlogo");
        file.setPath(source_.dataDirectory + "/" + kConfigName);
        if (file.load()) {
            loadedSettings_ = readBootLogoSettings(file);
            for (const BootLogoPicture& picture : listBootLogoPictures(file, source_.languageCode)) {
                loadPicture(picture);
            }
        } else {
            orlet::OlLogger::debug("BootLogo not config.isloaded");
        }
    }
    // Comes last on every path, even without a configuration, or kLoading would wait forever. The
    // release store pairs with the acquire in isLoadRequested().
    loadRequest_.store(0, std::memory_order_release);
}

void BootLogo::loadPicture(const BootLogoPicture& picture)
{
    std::shared_ptr<BootLogoPixels> pixels = decodeBootLogoPicture(source_.dataDirectory, picture);
    if (!pixels) {
        return;
    }
    TextureList& list = picture.orientation == 'h' ? landscape_ : portrait_;
    // The task shares ownership of the pixels, so they live until the upload. The list is a member
    // touched only on the GL thread, and tasks run in posting order, which keeps the configured
    // picture order.
    pending_.push_back(glTasks_.post([pixels, &list] {
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> made;
        orlet::dw::OlTexture::create(made, orlet::dw::kTextureRgba8888, pixels->width(), pixels->height(),
                                     pixels->data(), orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
        if (made) {
            list.push_back(made);
        }
    }));
}

} // namespace dravel::fw::frame::logo
