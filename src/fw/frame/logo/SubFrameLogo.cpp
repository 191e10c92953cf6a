/*
 * Carries the start-up work behind the logo: save database, system flags, logo movie, then the
 * wait for the boot pictures. onInitialize() requests the picture load and picks the movie, so
 * both are settled before the steps run. onUpdate() drives runStep(), where true means go on at
 * once and false means try again in the next update. Input and movie callbacks leave their results
 * in skip_ and frames_, which the movie step reads.
 */
#include "fw/frame/logo/SubFrameLogo.h"

#include "dravel/fw/db/Database.h"
#include "dravel/fw/online/OnlineServices.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/StringUtil.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "fw/frame/logo/BootLogo.h"
#include "fw/frame/logo/LogoHost.h"

namespace dravel::fw::frame::logo {
namespace {

// Run in ascending order with two shortcuts: no database goes from 0 to 2, and no movie goes from
// 3 to 6.
enum Step : std::int8_t {
    kSetupDatabase = 0,
    kWaitDatabase = 1,
    kLoadFlags = 2,
    kPlayMovie = 3,
    kWaitMovieOpen = 4,
    kWatchMovie = 5,
    kLogAnalytics = 6,
    kWaitPictures = 7,
    kDone = 8,
};

// The movie's second picture is the first that surely shows.
constexpr std::int32_t kCoverAfterFrames = 1;

} // namespace

int SubFrameLogo::onInitialize()
{
    // A host that is already set is kept; otherwise the root frame's is looked up. Without either,
    // initialisation fails before anything has been started.
    if (host_ == nullptr) {
        host_ = rootLogoHost(*this);
    }
    if (host_ == nullptr) {
        return -1;
    }
    // Requested first, so the pictures can load while the database, flags and movie steps are
    // under way.
    host_->bootLogo().requestLoad(host_->bootLogoSource());
    host_->createKuvManager();
    host_->printPlatformInfo();
    host_->setupPatchInfo();
    host_->applyWindowTitle();
    chooseMovie();
    initAnalytics();
    uncoverScreen();
    ready_ = true;
    return 1;
}

void SubFrameLogo::chooseMovie()
{
    // An empty movie_ means no movie, and kPlayMovie then passes straight on. That is the result
    // outside release and when neither file exists.
    movie_.clear();
    if (!host_->isRelease()) {
        return;
    }
    std::string name = kMovieName;
    std::string path = host_->dataDirectory() + "/" + name;
    if (util::FileUtil::exists(path)) {
        movie_ = name;
        return;
    }
    int count = 0;
    path = StringUtil::replaceAll(count, path, ".bin", ".ogv");
    // The name gets the same swap as the path, because playLogoMovie() takes the name while the
    // path serves the existence test.
    name = StringUtil::replaceAll(count, name, ".bin", ".ogv");
    if (util::FileUtil::exists(path)) {
        movie_ = name;
    }
}

void SubFrameLogo::initAnalytics()
{
    online::AdManager* ads = host_->adManager();
    // A manager that is already initialised keeps the mode it has.
    if (ads == nullptr || ads->isInitialized()) {
        return;
    }
    const bool test = !host_->isRelease();
    debugPrint("AdManager init %d\n", test ? 1 : 0);
    ads->setInitialized(true);
    ads->setTestMode(test);
}

int SubFrameLogo::onUpdate(float)
{
    // A step that waits for nothing goes on to the next in the same call;
    // only another thread, the movie or the pictures end the call.
    for (;;) {
        if (!runStep()) {
            return 0;
        }
        // The step is rewound before reporting the end, so another update would begin the sequence
        // again.
        if (step_ == kDone) {
            step_ = kSetupDatabase;
            return 1;
        }
    }
}

bool SubFrameLogo::runStep()
{
    switch (step_) {
    case kSetupDatabase: {
        db::Database* database = db::Database::getInstance();
        // Without a database both of its steps are passed over.
        if (database == nullptr) {
            step_ = kLoadFlags;
            return true;
        }
        // Only 0 means still working; the same call is then repeated in the next update.
        if (database_.update(*database, host_->userDataDirectory(), host_->saveStorageReliable()) == 0) {
            return false;
        }
        step_ = kWaitDatabase;
        return true;
    }
    case kWaitDatabase:
        // The instance is fetched again instead of being kept across updates, and a null one
        // doesn't hold the boot.
        if (db::Database* database = db::Database::getInstance(); database != nullptr && database->isBusy()) {
            return false;
        }
        step_ = kLoadFlags;
        return true;
    case kLoadFlags:
        // Anything but 1 is retried in the next update, so the movie can't start before the flags
        // are read.
        if (host_->loadSystemFlags() != 1) {
            return false;
        }
        step_ = kPlayMovie;
        return true;
    case kPlayMovie:
        if (movie_.empty()) {
            step_ = kLogAnalytics;
            return true;
        }
        host_->playLogoMovie(movie_, this);
        step_ = kWaitMovieOpen;
        // Ends the call although the step has changed, so the movie is first asked about its state
        // in the next update.
        return false;
    case kWaitMovieOpen:
        if (!host_->isMovieOpened()) {
            return false;
        }
        step_ = kWatchMovie;
        return true;
    case kWatchMovie:
        // True from the second picture on, when frames_ is 2; covered_ keeps it to one time.
        if (frames_ > kCoverAfterFrames && !covered_) {
            // Behind the movie the screen turns into the boot logo's colour,
            // which stays when the movie ends.
            host_->bootLogo().coverAtOnce();
            covered_ = true;
        }
        if (host_->isMovieShowing()) {
            movieshown_ = true;
            // A skip taken before the movie shows stays in skip_ until it does. After stopMovie()
            // the step still waits for the playing flag to clear.
            if (skip_) {
                skip_ = false;
                host_->stopMovie();
            }
        }
        if (host_->isMoviePlaying()) {
            return false;
        }
        step_ = kLogAnalytics;
        return true;
    case kLogAnalytics:
        debugPrint("AdManager init %d\n", 1);
        step_ = kWaitPictures;
        return true;
    case kWaitPictures:
        // Headless runs don't wait for the pictures.
        if (!host_->isHeadless() && !host_->bootLogo().isReady()) {
            return false;
        }
        step_ = kDone;
        return true;
    // An unknown step value ends the sequence instead of looping in onUpdate().
    default:
        step_ = kDone;
        return true;
    }
}

int SubFrameLogo::onTerminate()
{
    if (vfx::VfxManager* effects = vfx::VfxManager::getInstance()) {
        // No fade may start until the mount wait has ended.
        effects->setFadeInEnabled(false);
    }
    return 1;
}

void SubFrameLogo::takeSkipInput(bool present, bool& handled)
{
    // Without real input, handled keeps the caller's value; it is written only when there was
    // something to accept or refuse.
    if (!present) {
        return;
    }
    if (acceptsSkip()) {
        skip_ = true;
        handled = true;
    } else {
        handled = false;
    }
}

void SubFrameLogo::onTouchBegin(const int*, const int*, int count, bool& handled)
{
    takeSkipInput(count > 0, handled);
}

void SubFrameLogo::onKeyDown(int key, int, bool& handled)
{
    // Key 0 counts as no input, as do an empty touch list and a zero pad mask.
    takeSkipInput(key != 0, handled);
}

void SubFrameLogo::onPadTrigger(unsigned mask, bool& handled)
{
    takeSkipInput(mask != 0, handled);
}

void SubFrameLogo::onSkipRequest(bool flag, bool& handled)
{
    takeSkipInput(flag, handled);
}

void SubFrameLogo::onMoviePicture(int, const std::uint8_t*, int, int)
{
    // Counts pictures delivered, not updates, so the cover in kWatchMovie follows the movie's
    // actual progress.
    ++frames_;
}

} // namespace dravel::fw::frame::logo
