// What the user sees while the archives are fetched: a movie that may be
// skipped once the work is over, or a slideshow over the vfx background.
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/MenuObject.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/frame/PatchDownloader.h"
#include "orlet/OlQID.h"

namespace dravel::fw::frame {
namespace {

// Keeps the user occupied with a movie or a slideshow while the patch run works. The step machine
// calls prepareSlides, startPresentation and playPresentationMovie in that order, then polls
// waitMovie at the end until it returns true, and closes with endPresentation. movieShown_ and
// slideshowShown_ record which kind is active, and the later calls go by them. Touches arrive
// through noteTouch, which merely leaves a request for the next poll.
constexpr std::int32_t kMovieOption = 2;

// The movie-wait sub-states.
enum MovieWait : std::int32_t {
    kMovieBecomesSkippable = 0,
    kMovieWatching = 1,
    kMovieAskAbort = 2,
    kMovieAbortDialog = 3,
    kMovieStop = 4,
};

// Tries the format with the number 1. An empty format passes, because it means that part of the
// slide is not used.
bool checkSlideFormat(const std::string& format, const char* key)
{
    if (format.empty() || formatSlideName(format, 1)) {
        return true;
    }
    debugPrint("patch slideshow: %s <%s> is not one integer conversion in literal text\n", key, format.c_str());
    return false;
}

} // namespace

// Fills slides_ with three strings a slide: texture, title, message. Unused parts are stored empty
// to keep the positions fixed. With slideCount 3 and the second texture missing, slides 1 and 3
// remain and the list has 6 strings.
void PatchDownloader::prepareSlides()
{
    moviePath_ = config_.movieFile;
    slides_.clear();
    // Checked once up front, because the loop and slideText dereference the result of
    // formatSlideName without testing it.
    const bool formatsSafe = checkSlideFormat(config_.textureFormat, "slideshow_texture_fmt") &&
                             checkSlideFormat(config_.titleFormat, "slideshow_title_fmt") &&
                             checkSlideFormat(config_.messageFormat, "slideshow_msg_fmt");
    if (!config_.textureFolder.empty() && formatsSafe) {
        const std::string folder = host_.dataPath() + "/" + config_.textureFolder + "/";
        for (std::int32_t j = 1; j <= config_.slideCount; ++j) {
            std::string texture;
            if (!config_.textureFormat.empty()) {
                texture = folder + *formatSlideName(config_.textureFormat, j);
                if (!util::FileUtil::exists(texture)) {
                    continue;
                }
            }
            std::string title = slideText(config_.titleFormat, j);
            // A configured title without text drops the slide; an empty message does not.
            if (!config_.titleFormat.empty() && title.empty()) {
                continue;
            }
            slides_.push_back(std::move(texture));
            slides_.push_back(std::move(title));
            slides_.push_back(slideText(config_.messageFormat, j));
        }
    }
    showSeconds_ = config_.showSeconds;
    moveSeconds_ = config_.moveSeconds;
    startIndex_ = config_.startIndex;
    // The hold keeps step 14 from starting the download and step 15 from leaving, so it is
    // honoured in debug mode alone.
    if (host_.debugMode()) {
        hold_ = config_.testHold;
    }
}

// Looks the key up in the configuration first and asks the owner through the callback when it is
// not there. The text stays empty if neither supplies one.
std::string PatchDownloader::slideText(const std::string& format, std::int32_t number)
{
    std::string text;
    if (format.empty()) {
        return text;
    }
    const std::string key = *formatSlideName(format, number);
    if (!config_.findText(key, text) && callback_) {
        callback_(api::PatchDownloaderCode::TEXT_REQUEST, key, text);
    }
    return text;
}

// A missing movie file or an empty slide list leaves presentationRunning_ false, and the run
// continues without a presentation. For a movie this just records the decision; playback starts
// one step later.
void PatchDownloader::startPresentation()
{
    if (config_.mode == PatchConfig::kMovie) {
        if (util::FileUtil::exists(host_.dataPath() + "/" + config_.movieFile)) {
            movieShown_ = true;
            presentationRunning_ = true;
        }
        return;
    }
    if (config_.mode == PatchConfig::kSlideshow && !slides_.empty()) {
        slideshowId_ = menu::MenuApi::openSlideshow(slides_, showSeconds_, moveSeconds_, startIndex_);
        host_.setStateFlags(kSlideshowFlag, true);
        presentationRunning_ = true;
        slideshowShown_ = true;
        host_.showSlideshowBackground(config_.backgroundFile);
    }
}

void PatchDownloader::playPresentationMovie()
{
    if (!movieShown_) {
        return;
    }
    media::MovieOptions options;
    options.first = kMovieOption;
    options.withSubtitles = 0;
    host_.playMovie(moviePath_, options);
    host_.setStateFlags(kMovieFlag, true);
}

// Advances one state a call and returns true once the movie is over or there was none. Skipping
// becomes possible with the first call, so touches made during the download do not count.
bool PatchDownloader::waitMovie()
{
    if (!movieShown_) {
        return true;
    }
    switch (movieWaitState_) {
    case kMovieBecomesSkippable:
        movieSkippable_ = true;
        movieWaitState_ = kMovieWatching;
        return false;
    case kMovieWatching:
        // The end of the movie is tested before the skip request, so no dialog opens for a movie
        // that has already finished.
        if (!host_.isMoviePlaying()) {
            movieWaitState_ = kMovieStop;
        } else if (movieSkipRequested_) {
            movieWaitState_ = kMovieAskAbort;
        }
        return false;
    case kMovieAskAbort:
        host_.pauseMovie();
        closeDialog();
        dialogId_ = menu::MenuApi::openOkCancel(orlet::OlQID("msg_abort_cnfm"));
        movieWaitState_ = kMovieAbortDialog;
        return false;
    case kMovieAbortDialog: {
        const std::int32_t answer = menu::MenuApi::getResult(dialogId_);
        if (answer < 0) {
            return false;
        }
        // Cleared when the answer arrives and not when the dialog opens, so touches noted while it
        // was open do not bring it up again.
        movieSkipRequested_ = false;
        closeDialog();
        // Answer 0 stops the movie; any other answer resumes it where it was paused.
        if (answer == 0) {
            movieWaitState_ = kMovieStop;
        } else {
            host_.resumeMovie();
            movieWaitState_ = kMovieWatching;
        }
        return false;
    }
    default:
        host_.stopMovie();
        movieSkippable_ = false;
        // Back to the first state, ready for the next presentation.
        movieWaitState_ = kMovieBecomesSkippable;
        return true;
    }
}

void PatchDownloader::endPresentation()
{
    if (movieShown_) {
        host_.setStateFlags(kMovieFlag, false);
    }
    if (slideshowShown_) {
        host_.setStateFlags(kSlideshowFlag, false);
    }
    host_.hideSlideshowBackground();
    if (slideshowId_ > 0) {
        menu::MenuApi::closeMenu(slideshowId_);
    }
    slideshowId_ = -1;
    slideshowShown_ = false;
    movieShown_ = false;
    presentationRunning_ = false;
    closeDialog();
}

// The skip request is stored for waitMovie to act on, while a slideshow is told directly.
void PatchDownloader::noteTouch()
{
    if (movieSkippable_) {
        movieSkipRequested_ = true;
    }
    if (slideshowShown_ && slideshowId_ > 0) {
        // The slideshow menu may be gone although its id is still held, hence the lookup.
        if (menu::MenuObject* slideshow = menu::MenuApi::findMenu(slideshowId_)) {
            slideshow->touched = true;
        }
    }
}

// Harmless to call with nothing open: both 0 and the -1 set by reset mean no dialog.
void PatchDownloader::closeDialog()
{
    if (dialogId_ > 0) {
        menu::MenuApi::closeMenu(dialogId_);
    }
    dialogId_ = 0;
}

} // namespace dravel::fw::frame
