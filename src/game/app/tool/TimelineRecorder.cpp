/*
 * Creates the recorder from the command line and loads its work. The constructor reads each job
 * file named after the switch, adding its jobs and name lists to those already held, and then
 * loadCurrentFile looks for the first capture file with lines. Only if one is found does the
 * recorder become active. From then on currentJob_, file_ and fileStep_ belong together and are
 * set by loadCurrentFile.
 */
#include "game/app/tool/TimelineRecorder.h"

#include <string_view>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/platform/ProcessArguments.h"
#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/StringUtil.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::tool {
namespace {

namespace FileControl = dravel::fw::util::FileControl;

constexpr std::string_view kRecorderSwitch = "TimelineRecorder";
constexpr std::size_t kCurrentDirectoryLimit = 1024;

// Not owned: whoever sets it keeps the object alive until it is replaced or set back to null.
TimelineRecorder* recorderReplacement = nullptr;

// The client size, in a window: full screen keeps the monitor's mode and
// only remembers a size for later, so the pictures would not have the job's
// size. The completion needs nothing.
void requestRecorderWindowSize(std::int32_t width, std::int32_t height)
{
    dravel::fw::frame::WindowChangeRequest request;
    request.width = width;
    request.height = height;
    request.windowMode = 0;
    dravel::fw::frame::postWindowChange(request, [](const dravel::fw::frame::WindowStateRecord&) {});
}

// No frame-rate limit, no vertical sync, a fixed 1/60 s per frame.
void setRecorderTiming()
{
    if (dravel::fw::frame::MainFrame* root = dravel::fw::frame::mainFrameInstance()) {
        root->setFramePacing({0, false, 2});
    }
}

// Appends instead of assigning, so the values of several job files add up in command-line order.
template <class T>
void appendJobFileValues(std::vector<T>& to, std::vector<T>&& from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

} // namespace

TimelineRecorder* TimelineRecorder::getInstance()
{
    // Tested before the static below, so while a replacement is set the first call does not read
    // the command line.
    if (recorderReplacement != nullptr) {
        return recorderReplacement;
    }
    // Code run by this constructor must not come back to this line, as re-entering the
    // initialization of a static local is undefined.
    static TimelineRecorder recorder(dravel::fw::platform::processArguments());
    return &recorder;
}

void TimelineRecorder::setInstance(TimelineRecorder* recorder)
{
    recorderReplacement = recorder;
}

TimelineRecorder::TimelineRecorder(const std::vector<std::string>& arguments)
{
    MIREL_LOG_INFO("TimelineRecorder: current directory \"%s\"",
                   dravel::fw::platform::currentDirectory(kCurrentDirectoryLimit).c_str());
    // The bound leaves room for a path, so a switch in last place is ignored. The inner increment
    // steps over the path: in "game TimelineRecorder a.json TimelineRecorder b.json" the files at
    // 2 and 4 are read.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == kRecorderSwitch) {
            ++i;
            readJobFile(arguments[i]);
        }
    }
    currentJob_ = 0;
    loadCurrentFile();
    // loadCurrentFile returns true even when nothing loads, so the index tells: it equals the job
    // count when no usable file was found.
    if (currentJob_ < jobs_.size()) {
        flags_ |= kActive;
        prepareStoryState();
    }
}

void TimelineRecorder::readJobFile(const std::string& argument)
{
    bool isAscii = false;
    // A name that is not UTF-8 is only logged; the path is still tried.
    if (!dravel::fw::StringUtil::isUtf8(argument, isAscii)) {
        MIREL_LOG_ERROR("<FileControl::path_utf8('%s')> is not utf8", argument.c_str());
    }
    jobPath_ = argument;
    // Separators are unified before dirname splits the path, and the resulting folder is the base
    // for the job's relative paths.
    dravel::fw::StringUtil::normalizeSeparators(jobPath_);
    jobDir_ = FileControl::dirname(jobPath_);
    krkrz::JsonValue root;
    switch (readTimelineJson(jobPath_, root)) {
    case TimelineJsonRead::unreadable:
        MIREL_LOG_INFO("TimelineRecorder: \"%s\" load failed.", jobPath_.c_str());
        return;
    case TimelineJsonRead::notJson:
        return;
    case TimelineJsonRead::parsed:
        break;
    }
    JobFileSettings settings = readJobSettings(root.get(), jobDir_);
    appendJobFileValues(jobs_, std::move(settings.jobs));
    if (settings.hasCaptureSize()) {
        requestRecorderWindowSize(settings.captureWidth, settings.captureHeight);
    }
    appendJobFileValues(skipThumbnames_, std::move(settings.skipThumbnames));
    appendJobFileValues(staticThumbnames_, std::move(settings.staticThumbnames));
    // A later job file with a mode overrides an earlier one; without one the value stays, 1 at the
    // start.
    if (settings.mode) {
        mode_ = *settings.mode;
    }
    setRecorderTiming();
}

// With flags 0x18, taking 0x08 returns true and leaves 0x10; taking it again returns false.
bool TimelineRecorder::takeFlag(std::uint8_t flag)
{
    const bool set = (flags_ & flag) != 0;
    flags_ = static_cast<std::uint8_t>(flags_ & ~flag);
    return set;
}

bool TimelineRecorder::loadCurrentFile()
{
    // Starts at currentJob_ itself, so a caller that wants the next job has to advance the index
    // first. Running off the end makes isRecording false.
    for (; currentJob_ < jobs_.size(); ++currentJob_) {
        const Job& job = jobs_[currentJob_];
        std::shared_ptr<TlFile> file = TlFile::load(job.inputPath);
        if (!file) {
            continue;
        }
        // A folder that cannot be made shows in the picture's write.
        FileControl::mkdirs(job.outputDir, 0700);
        // A file without lines has nothing to wait for: the next job.
        if (file->entries().empty()) {
            continue;
        }
        // Rewound before the step is bound, so the first step starts from the file's beginning.
        file->rewind();
        file_ = std::move(file);
        bindFileStep(file_);
        return true;
    }
    // With no job left, both holders are cleared, because the bound step keeps its own share of
    // the last file.
    file_.reset();
    fileStep_ = nullptr;
    return true;
}

void TimelineRecorder::bindFileStep(const std::shared_ptr<TlFile>& file)
{
    // The shared pointer is captured by value, so the file lives as long as the step is bound,
    // even if file_ changes.
    fileStep_ = [file](TimelineRecorder& recorder) { return file->step(recorder); };
}

} // namespace mirel::app::tool

namespace mirel::app::krkrz {

// Defined here so that the KAG runtime reaches the recorder through its base class alone.
// getInstance gives a non-null pointer on both of its paths, so no test is needed.
KagRecorder& KagRecorder::installed()
{
    return *tool::TimelineRecorder::getInstance();
}

} // namespace mirel::app::krkrz
