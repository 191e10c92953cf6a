#pragma once
// The timeline recorder: started with "TimelineRecorder" and the path of a
// JSON job file (repeatable), it plays the listed lines of the listed
// scenarios and writes one numbered PNG picture per line into each job's
// folder, moving from capture file to capture file by restarting the story
// scene, and asks the game to quit after the last picture. Without the
// switch it stays inactive and the game runs as usual.
//
// The game frames consult it (isRecording, the flags, the bound steps), the
// scenario step and some tags through the KAG runtime's `KagRecorder`; the
// story scene's draw pass runs its frame callback. Main thread only.
//
// TimelineRecorder.cpp: creation and the job files;
// TimelineRecorder_capture.cpp: the capture state, the steps and advancing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/module/KagRecorder.h"
#include "game/app/tool/TimelineJobFile.h"
#include "game/app/tool/TlFile.h"

namespace mirel::app::tool {

class TimelineRecorder final : public krkrz::KagRecorder {
public:
    // Set when a capture file was loaded at creation; never cleared.
    static constexpr std::uint8_t kActive = 0x10;
    // The last line of the last job is done: the story scene asks to quit.
    static constexpr std::uint8_t kFinished = 0x08;
    // The next job's file is loaded: the story scene ends and starts again.
    static constexpr std::uint8_t kRestartScene = 0x04;
    // Capture frames after a line is reached, before the picture is taken.
    static constexpr std::int32_t kCaptureWaitFrames = 30;
    // A line not reached within this many drawn frames (10 minutes of game
    // time) is skipped.
    static constexpr std::int32_t kLineWaitFrames = 36000;

    using Job = TimelineJob;
    using Step = std::function<bool(TimelineRecorder&)>;

    // The one recorder, made from the process's command line on first call.
    static TimelineRecorder* getInstance();
    // Puts `recorder` in the place of the one recorder (tests); null brings
    // back the command line's.
    static void setInstance(TimelineRecorder* recorder);
    // A recorder of these arguments (the whole command line, program first).
    explicit TimelineRecorder(const std::vector<std::string>& arguments);
    TimelineRecorder(const TimelineRecorder&) = delete;
    TimelineRecorder& operator=(const TimelineRecorder&) = delete;

    // Active with a job left.
    bool isRecording() const override { return (flags_ & kActive) != 0 && currentJob_ < jobs_.size(); }
    // True once for a set flag, which it clears (the story scene's reading
    // of kFinished and kRestartScene).
    bool takeFlag(std::uint8_t flag);

    // Once per drawn frame: the pending frame callback, dropped when it
    // reports true; and the count toward a line that is never reached.
    void runPendingCallback();
    // Once per scenario step: the bound capture-file step (mode 0 puts the
    // game into capture state first).
    void runFileStep() override;
    // The scenario stands still: recording in mode 0, a line is being
    // captured, or a restart or the finish waits for the story scene to take
    // it (a job given up in the scenario's step must not let the scenario
    // reach its end, and the scene leave, before the scene has read it).
    bool holdsScenario() const override
    {
        if ((flags_ & kActive) != 0 && (flags_ & (kRestartScene | kFinished)) != 0) {
            return true;
        }
        return isRecording() && (mode_ == 0 || bool(frameCallback_));
    }

    // Fast and deterministic play: the debug text off the pictures, the
    // message window hidden, no system messages, no save prompts, no
    // autosave.
    static void prepareStoryState();
    // The current job's capture file, or the next that loads; always true.
    bool loadCurrentFile();
    void bindFileStep(const std::shared_ptr<TlFile>& file);

    // Reports of a capture file's jump or watch, and of the picture's write
    // (whatever became of it).
    void onLineReached(const TlFile& file);
    void onCaptureWritten();
    // The step has started the way to a line; the wait for it begins.
    void startLineWait(const TlFile& file);
    // The file's scenario cannot reach its current line (it is not there, or
    // too short): an error line, and the job ends unrecorded.
    void giveUpJob(const TlFile& file);
    // A job was given up: the game ends with a failure once the recorder
    // has finished.
    bool jobFailed() const { return jobFailed_; }

    std::int32_t mode() const { return mode_; }
    std::uint8_t flags() const { return flags_; }
    const std::shared_ptr<TlFile>& file() const { return file_; }
    bool hasFileStep() const { return bool(fileStep_); }
    bool hasFrameCallback() const { return bool(frameCallback_); }
    const std::string& jobPath() const { return jobPath_; }
    const std::string& jobDir() const { return jobDir_; }
    const std::vector<Job>& jobs() const { return jobs_; }
    std::size_t currentJob() const { return currentJob_; }
    const std::vector<std::string>& skipThumbnames() const { return skipThumbnames_; }
    const std::vector<std::string>& staticThumbnames() const { return staticThumbnames_; }

    // The picture's name for the current entry of the current job ("%04d.png",
    // after the day-route label when the output folder names a scenario).
    std::string pictureName() const;

private:
    void readJobFile(const std::string& argument);
    bool captureStep();
    // Whether the picture of this stem is written.
    bool wanted(const std::string& stem) const;
    void requestCapture(const std::string& name);
    void advance();
    void nextJob();

    std::int32_t mode_ = 1;
    std::string jobPath_;
    std::string jobDir_;
    std::vector<Job> jobs_;
    std::shared_ptr<TlFile> file_;
    std::size_t currentJob_ = 0;
    Step fileStep_;
    Step frameCallback_;
    std::vector<std::string> skipThumbnames_;
    std::vector<std::string> staticThumbnames_;
    std::uint8_t flags_ = 0;
    // captureStep's frame counter.
    std::int32_t captureFrames_ = 0;
    // Drawn frames since the step started the way to a line; -1 while no
    // line is awaited.
    std::int32_t lineWaitFrames_ = -1;
    bool jobFailed_ = false;
};

} // namespace mirel::app::tool
