// The recorder's creation: the command line, its job files and what they
// set (the capture size on the real window of the test display among them),
// and which jobs get a capture file.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fw/platform/glfw/GlfwHost.h"
#include "fw/platform/glfw/Window.h"
#include "CapturingSink.h"
#include "RecordingTimeline.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/platform/GlDriverStart.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/tool/TimelineRecorder.h"
#include "game/app/vfx/VfxManager.h"

namespace {

using Recorder = mirel::app::tool::TimelineRecorder;

namespace frame = dravel::fw::frame;

// The scenario path inside is relative to the folder of the capture file, so the same text works
// wherever a test writes it. Its single entry makes a job that is over after one captured line.
constexpr const char* kOneLineCapture =
    R"({"ks_file": "プロローグ1日目.ks", "tag_entries": [{"tag": {"thumb_line": 3}}]})";

// Joins both paths of a job into one string, so a whole job list is compared in one expectation
// and a mismatch prints input and output side by side.
std::vector<std::string> jobPaths(const std::vector<Recorder::Job>& jobs)
{
    std::vector<std::string> out;
    for (const Recorder::Job& job : jobs) {
        out.push_back(job.inputPath + " > " + job.outputDir);
    }
    return out;
}

// A root frame on the null host with its window jobs (the size requests and
// the engine timing the recorder sets land there), and the screen-effect
// manager reading a small frame for the pictures.
class TimelineRecorder : public testing::Test {
protected:
    // The root frame has to exist before its host can be handed to the main frame, and the job
    // manager must be in place before a recorder is built, as the size request goes through its
    // queue.
    void SetUp() override
    {
        root_ = dravel::test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        frame::setMainFrameInstance(root_.get());
        jobs_ = dravel::fw::thread::JobManager::createAndStart("mth_recorder", 0);
        frame::setMainFrameJobManager(jobs_);
        frame::setMainFrameWindowHost(&dravel::test::hostOf(*root_));
        jobs_->update();
        vfx_ = mirel::app::vfx::VfxManager::create();
        // Stands in for reading the screen, so pictures can be written without a graphics context.
        // The buffer holds four bytes a pixel: an 8 by 4 frame needs 128.
        vfx_->setPixelReader([](int, int, int width, int height) {
            return std::vector<std::uint8_t>(std::size_t(width * height) * 4, 90);
        });
    }
    // Everything registered here is process-wide and would reach the next test. The line watch
    // goes first, since a test may end with one still set, and the host is unregistered while
    // root_, which owns it, is still alive.
    void TearDown() override
    {
        mirel::app::krkrz::Kag::setLineWatch(-1, nullptr);
        mirel::app::vfx::VfxManager::destroy();
        frame::setMainFrameWindowHost(nullptr);
        frame::setMainFrameJobManager(nullptr);
        dravel::fw::thread::JobManager::destroyInstance(jobs_);
        frame::setMainFrameInstance(nullptr);
    }
    // A size request waits in the job queue until an update runs it, so the queue is run before
    // the host's list is read. The list keeps growing during a test; callers that build several
    // recorders compare with the count from before.
    const std::vector<frame::WindowChangeRequest>& sizeRequests()
    {
        jobs_->update();
        return dravel::test::hostOf(*root_).windowRequests();
    }

    // Declared first and so destroyed last: the root frame was given paths inside this folder.
    dravel::test::TempDir dir_;
    dravel::test::RootFramePtr root_;
    dravel::fw::thread::JobManager* jobs_ = nullptr;
    mirel::app::vfx::VfxManager* vfx_ = nullptr;
};

// The written pictures of a folder, by name.
std::vector<std::string> capturedPictures(const std::string& folder)
{
    // A folder that does not exist gives the same empty list as one without pictures. Directory
    // iteration has no fixed order, hence the sort before names are compared.
    std::vector<std::string> names;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Two job files on one command line. Single values such as the mode and the size come from the
// later file, while jobs and name lists add up over both.
TEST_F(TimelineRecorder, LaterFileModeAndSizeWin)
{
    dir_.write("a/capture.json", kOneLineCapture);
    const std::string first =
        dir_.write("a/first.json",
                   R"({"mode": 0, "capture_width": 1280, "capture_height": 720, "skip_thumbname_list": ["0001", 2],
            "args": [{"input_file": "capture.json", "output_dir": "out/one"}]})");
    const std::string second = dir_.write(
        "b/second.json", R"({"mode": 1, "capture_width": 640, "capture_height": 360, "skip_thumbname_list": ["0003"],
            "static_thumbname_list": ["0000"],
            "args": [{"input_file": "../a/capture.json", "output_dir": "out\\two"}, {"input_file": 5},
                     7, {"input_file": "x.json", "output_dir": {"dir": "y"}}]})");
    // The argument after each "TimelineRecorder" is read as a job file, and "other" between the
    // pairs is passed over. Paths are resolved against the folder of their own job file, so
    // "../a/capture.json" from b and "capture.json" from a are the same input. The backslash in
    // "out\\two" becomes a slash.
    const Recorder recorder({"mirel", "TimelineRecorder", first, "other", "TimelineRecorder", second});

    EXPECT_EQ(recorder.mode(), 1);
    EXPECT_EQ(recorder.jobPath(), second);
    EXPECT_EQ(recorder.jobDir(), dir_.file("b"));
    // The second file lists four entries but adds one job: a number as input file, a bare number
    // and an object as output folder are each dropped without spoiling the entries around them.
    EXPECT_EQ(jobPaths(recorder.jobs()),
              (std::vector<std::string>{dir_.file("a/capture.json") + " > " + dir_.file("a/out/one"),
                                        dir_.file("a/capture.json") + " > " + dir_.file("b/out/two")}));
    // The number 2 in the first skip list is ignored, as only strings count as names.
    EXPECT_EQ(recorder.skipThumbnames(), (std::vector<std::string>{"0001", "0003"}));
    EXPECT_EQ(recorder.staticThumbnames(), std::vector<std::string>{"0000"});
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(recorder.flags(), Recorder::kActive);
    EXPECT_TRUE(recorder.hasFileStep());

    const auto& requests = sizeRequests();
    // Each file with a size sends its own request in command-line order, so index 0 is the 1280 by
    // 720 one and index 1 is the size that lasts.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].width, 640);
    EXPECT_EQ(requests[1].height, 360);
    EXPECT_EQ(requests[1].x, frame::WindowChangeRequest::kUnchanged);
    EXPECT_EQ(requests[1].y, frame::WindowChangeRequest::kUnchanged);
    EXPECT_EQ(requests[1].windowMode, 0) << "a window: full screen would keep the monitor's size";
    const frame::MainFrame::FramePacing pacing = root_->framePacing();
    EXPECT_EQ(pacing.frameRateLimit, 0);
    EXPECT_FALSE(pacing.vsync);
    EXPECT_EQ(pacing.frameTimeMode, 2);
    EXPECT_NE(root_->debugDisplayMode(), 1) << "the debug text stays off the pictures";
}

TEST_F(TimelineRecorder, SettingsOfOneFile)
{
    // A missing mode, or a root that is not an object, leaves it at 1. An integer counts by its
    // low 32 bits as zero or not: 2 gives 1, while 4294967296 is 2^32 and gives 0. A string or a
    // float gives 0. A size needs two integers and no zero width; 4294968576 is 2^32 + 1280 and so
    // passes as 1280. The timing is set for any file that parses, even without usable settings.
    const struct {
        const char* text;
        std::int32_t mode;
        bool sized;
        bool timed;
    } cases[] = {
        {R"({"mode": 2})", 1, false, true},
        {R"({"mode": "1"})", 0, false, true},
        {R"({"mode": 1.0})", 0, false, true},
        {R"({"mode": 4294967296})", 0, false, true},
        {R"({"capture_width": 1280})", 1, false, true},
        {R"({"capture_width": 1280, "capture_height": "720"})", 1, false, true},
        {R"({"capture_width": 0, "capture_height": 720})", 1, false, true},
        {R"({"capture_width": 4294968576, "capture_height": 720})", 1, true, true},
        {R"([{"mode": 0}])", 1, false, true},
        {R"("mode")", 1, false, true},
        {R"({"mode": 0)", 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Puts the pacing back to a value the recorder does not set, so a frame time mode of 2
        // afterwards can only come from this case's file.
        root_->setFramePacing({60, true, 0});
        const std::size_t before = sizeRequests().size();
        const Recorder recorder({"mirel", "TimelineRecorder", dir_.write("job.json", c.text)});
        EXPECT_EQ(recorder.mode(), c.mode);
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_EQ(sizeRequests().size(), before + (c.sized ? 1 : 0));
        if (c.sized) {
            EXPECT_EQ(sizeRequests().back().width, 1280) << "the low 32 bits";
        }
        EXPECT_EQ(root_->framePacing().frameTimeMode, c.timed ? 2 : 0);
    }
}

TEST_F(TimelineRecorder, CommandLine)
{
    const std::string job = dir_.write("job.json", R"({"mode": 0})");
    dravel::test::CapturingSink sink;
    // The job file sets mode 0 and the default is 1, so the mode tells whether the file was read.
    // The name is case-sensitive and must stand before the path, and even the first argument is
    // looked at. A name followed by another name is tried as a file and fails, yet the later pair
    // still loads. A null line means that no message is checked.
    const struct {
        std::vector<std::string> arguments;
        std::int32_t mode;
        const char* line;
    } cases[] = {
        {{"mirel"}, 1, nullptr},
        {{"mirel", "TimelineRecorder"}, 1, nullptr},
        {{"mirel", job, "TimelineRecorder"}, 1, nullptr},
        {{"mirel", "timelinerecorder", job}, 1, nullptr},
        {{"TimelineRecorder", job}, 0, nullptr},
        {{"mirel", "TimelineRecorder", "TimelineRecorder", "TimelineRecorder", job},
         0,
         "\"TimelineRecorder\" load failed."},
        {{"mirel", "TimelineRecorder", dir_.file("none.json")}, 1, "load failed."},
        {{"mirel", "TimelineRecorder", std::string("\xff\xfe.json")},
         1,
         "<FileControl::path_utf8('\xff\xfe.json')> is not utf8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        sink.clear();
        const Recorder recorder(c.arguments);
        EXPECT_EQ(recorder.mode(), c.mode);
        // The job file has no "args", so even when it loads there is nothing to record and no flag
        // is set.
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_EQ(recorder.flags(), 0);
        EXPECT_TRUE(sink.contains("TimelineRecorder: current directory \""));
        if (c.line != nullptr) {
            EXPECT_TRUE(sink.contains(c.line));
        }
    }
}

TEST_F(TimelineRecorder, MissingCaptureFileSkipped)
{
    dir_.write("good.json", kOneLineCapture);
    dir_.write("broken.json", "{");
    dir_.write("empty.json", R"({"ks_file": "a.ks", "tag_entries": []})");
    // Jobs count from 0 in this order, so the good one is job 3. The three before it are passed
    // over while the recorder is being built: one is missing, one does not parse and one has no
    // lines. The last one is missing as well, which matters once job 3 is done.
    const std::string job =
        dir_.write("job.json", R"({"args": [{"input_file": "missing.json", "output_dir": "out/missing"},
                                 {"input_file": "broken.json", "output_dir": "out/broken"},
                                 {"input_file": "empty.json", "output_dir": "out/empty"},
                                 {"input_file": "good.json", "output_dir": "out/good"},
                                 {"input_file": "missing.json", "output_dir": "out/last"}]})");
    dravel::test::CapturingSink sink;
    Recorder recorder({"mirel", "TimelineRecorder", job});
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(recorder.currentJob(), 3u);
    ASSERT_NE(recorder.file(), nullptr);
    EXPECT_EQ(recorder.file()->ksPath(), dir_.file("プロローグ1日目.ks"));
    EXPECT_FALSE(sink.contains("missing.json")) << "a missing file is skipped silently";
    EXPECT_TRUE(sink.contains("Failed to parse json file \"" + dir_.file("broken.json") + "\"."));
    // Folders are made for every file that loads, with or without lines.
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out/missing")));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out/broken")));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.file("out/empty")));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.file("out/good")));
    // The mask drops the file type bits, leaving the permissions alone: the owner has full access
    // and nobody else has any.
    EXPECT_EQ(std::filesystem::status(dir_.file("out/good")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    // After the good job's line no job is left that loads: the scene restarts
    // once with nothing to record, and the recorder does not finish.
    recorder.onLineReached(*recorder.file());
    // One line needs 32 rounds, so 40 is enough to finish it, and the limit keeps a callback that
    // never clears from hanging the test.
    for (int frame = 0; frame < 40 && recorder.hasFrameCallback(); ++frame) {
        recorder.runPendingCallback();
        vfx_->onEndFrame({0, 0, 8, 4});
    }
    EXPECT_FALSE(recorder.hasFrameCallback());
    // Job 4 was still in the list when job 3 ended, so the recorder asked for a restart and only
    // then found nothing to load. That is why the restart flag stands here and not the finished
    // one.
    EXPECT_EQ(recorder.flags(), Recorder::kActive | Recorder::kRestartScene);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.file(), nullptr);
    EXPECT_FALSE(recorder.hasFileStep());

    // When no job yields a file the recorder stays inactive, timing set.
    root_->setFramePacing({60, true, 0});
    const Recorder idle(
        {"mirel", "TimelineRecorder", dir_.write("idle.json", R"({"args": [{"input_file": "missing.json",
                                                                       "output_dir": "x"}]})")});
    EXPECT_EQ(idle.flags(), 0);
    EXPECT_EQ(idle.file(), nullptr);
    EXPECT_EQ(root_->framePacing().frameTimeMode, 2);
}

TEST_F(TimelineRecorder, EmptyJobDirUsesCurrentDirectory)
{
    dir_.write("capture.json", kOneLineCapture);
    dir_.write("job.json", R"({"args": [{"input_file": "capture.json", "output_dir": "out"}]})");
    // The current directory belongs to the whole process, so it is changed only around the
    // construction. The recorder has read its files and stored full paths by then, and changing
    // back does not affect it.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    const Recorder recorder({"mirel", "TimelineRecorder", "job.json"});
    std::filesystem::current_path(previous);
    // "job.json" has no folder part, so the job folder stays empty and relative paths fall back to
    // the current directory.
    EXPECT_EQ(recorder.jobDir(), "");
    EXPECT_EQ(jobPaths(recorder.jobs()),
              std::vector<std::string>{dir_.file("capture.json") + " > " + dir_.file("out")});
    EXPECT_TRUE(recorder.isRecording());
}

// Every line takes its 30 frames and one more whatever is written; the
// name lists filter by stem, and an output folder named after a scenario
// puts its day-route label in front.
TEST_F(TimelineRecorder, StaticAndSkipLists)
{
    dir_.write("capture.json", R"({"ks_file": "プロローグ1日目.ks", "tag_entries": [{"tag": {"thumb_line": 3}},
                                   {"tag": {"thumb_line": 5}}, {"tag": {"thumb_line": 8}}]})");
    // A static list lets only its names through, and a name on both lists is skipped. Names must
    // equal the whole stem: "000", "1" and "0001.png" match nothing, and the number 1 is ignored.
    // A static list that matches nothing therefore writes nothing. With a day-route label the stem
    // includes it, so the skip entry has to carry the label too.
    const struct {
        const char* lists;
        const char* folder;
        std::vector<std::string> written;
    } cases[] = {
        {"", "a", {"0000.png", "0001.png", "0002.png"}},
        {R"("static_thumbname_list": ["0001", 1],)", "b", {"0001.png"}},
        {R"("static_thumbname_list": ["0001"], "skip_thumbname_list": ["0001"],)", "c", {}},
        {R"("skip_thumbname_list": ["0000", "0002", "000"],)", "d", {"0001.png"}},
        {R"("static_thumbname_list": ["0001.png", "1"],)", "e", {}},
        {"", "プロローグ1日目", {"01day_3route_01_0000.png", "01day_3route_01_0001.png", "01day_3route_01_0002.png"}},
        {R"("skip_thumbname_list": ["01day_3route_01_0001"],)",
         "プロローグ1日目",
         {"01day_3route_01_0000.png", "01day_3route_01_0002.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lists) + c.folder);
        // The case's position goes into the folder name, so pictures of an earlier case are not
        // counted. This matters for the two cases that share the scenario's folder name.
        const std::string folder = "out" + std::to_string(&c - cases) + "/" + c.folder;
        const std::string job =
            dir_.write("job.json", std::string("{") + c.lists +
                                       R"("args": [{"input_file": "capture.json", "output_dir": ")" + folder + "\"}]}");
        const std::string out = dir_.file(folder);
        Recorder recorder({"mirel", "TimelineRecorder", job});
        ASSERT_TRUE(recorder.isRecording());
        for (int line = 0; line < 3; ++line) {
            SCOPED_TRACE(line);
            ASSERT_NE(recorder.file(), nullptr);
            EXPECT_EQ(recorder.file()->index(), line);
            recorder.runFileStep();
            recorder.onLineReached(*recorder.file());
            int frames = 0;
            while (recorder.hasFrameCallback() && frames < 100) {
                recorder.runPendingCallback();
                // The end of the drawn frame, where the picture is taken.
                vfx_->onEndFrame({0, 0, 8, 4});
                ++frames;
            }
            EXPECT_EQ(frames, Recorder::kCaptureWaitFrames + 2);
        }
        // The last line of the last job sets the finished flag, with no restart flag beside it, as
        // no job is left to start a scene for.
        EXPECT_EQ(recorder.flags(), Recorder::kActive | Recorder::kFinished);
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_EQ(capturedPictures(out), c.written);
    }
}

// A watched line the scenario never reaches is given up after 36,000 drawn
// frames and counts as captured; a report for a file the recorder no longer
// holds changes nothing.
TEST_F(TimelineRecorder, UnreachedLineSkipped)
{
    namespace Kag = mirel::app::krkrz::Kag;
    dravel::test::RecordingTimeline timeline(1);
    Recorder& recorder = timeline.recorder();
    dravel::test::CapturingSink sink;
    recorder.runFileStep();
    ASSERT_EQ(Kag::watchLine(), 3);
    // Starting at 1 makes this one callback short of the limit, so the line must still be waiting.
    // The single call after the loop is the one that gives it up.
    for (int frame = 1; frame < Recorder::kLineWaitFrames; ++frame) {
        recorder.runPendingCallback();
    }
    EXPECT_EQ(recorder.file()->index(), 0);
    EXPECT_FALSE(sink.contains("not reached"));
    recorder.runPendingCallback();
    EXPECT_TRUE(sink.contains("TimelineRecorder: line 3 of " + recorder.file()->ksPath() + " not reached"));
    EXPECT_FALSE(Kag::lineWatch()) << "the watch is dropped";
    EXPECT_EQ(recorder.file()->index(), 1);
    EXPECT_TRUE(recorder.hasFileStep());
    EXPECT_FALSE(recorder.hasFrameCallback());

    // The stale file has the same path as the held one but is another object. The report is still
    // ignored, so it is the object that counts and not the path; the held file itself starts the
    // capture.
    const mirel::app::tool::TlFile stale(recorder.file()->path(), nullptr);
    recorder.onLineReached(stale);
    EXPECT_FALSE(recorder.hasFrameCallback());
    recorder.onLineReached(*recorder.file());
    EXPECT_TRUE(recorder.hasFrameCallback());
}

// A capture line the running scenario cannot reach (a scenario that is not
// there loads empty; a line far past its last) gives up its job with an error
// line; the recorder goes on with the next job and, done, reports the
// failure for the program's exit.
// A job the recorder cannot carry out ends with an error line and fails the
// run; the scenario's own step gives it up, and the scenario then stands
// still until the story scene has read the next scene or the finish (a
// refused or empty script would otherwise reach its end in that same step and
// the scene leave without reading it, so the player never quit).
TEST_F(TimelineRecorder, ImpossibleJobEnds)
{
    namespace Kag = mirel::app::krkrz::Kag;
    using Scenario = mirel::app::krkrz::KagScenario;
    const auto script = std::make_shared<Scenario>("a.ks", Scenario::kNoStartLine, nullptr);
    script->onLoaded("*a\ntext\n@p\n*b\n");
    const auto missing = std::make_shared<Scenario>("missing.ks", Scenario::kNoStartLine, nullptr);
    missing->onLoaded("");
    // No loose file and no loader: the load is refused and no line is there.
    const auto refused = std::make_shared<Scenario>("refused.ks", Scenario::kNoStartLine, nullptr);
    refused->load(nullptr, Scenario::kNoStartLine);
    // The first line is far beyond the four lines of a.ks, while the second could be reached.
    // Giving up the job at the first must drop the second as well.
    dir_.write("far.json", R"({"ks_file": "a.ks", "tag_entries": [{"tag": {"thumb_line": 2147483647}},
                             {"tag": {"thumb_line": 1}}]})");
    dir_.write("missing.json", R"({"ks_file": "missing.ks", "tag_entries": [{"tag": {"thumb_line": 1}}]})");
    dir_.write("refused.json", R"({"ks_file": "refused.ks", "tag_entries": [{"tag": {"thumb_line": 1}}]})");
    dir_.write("good.json", R"({"ks_file": "a.ks", "tag_entries": [{"tag": {"thumb_line": 1}}]})");
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // No picture has the stem "none", so nothing is written and the frame loop below can do
        // without the end-of-frame call that takes pictures.
        const std::string job =
            dir_.write("job.json", R"({"static_thumbname_list": ["none"], "mode": )" + std::to_string(mode) +
                                       R"(, "args": [{"input_file": "good.json", "output_dir": "out/good"},
                                {"input_file": "far.json", "output_dir": "out/far"},
                                {"input_file": "missing.json", "output_dir": "out/missing"},
                                {"input_file": "refused.json", "output_dir": "out/refused"}]})");
        Recorder recorder({"mirel", "TimelineRecorder", job});
        // The scenario's update gets no recorder passed in; it finds the one registered here.
        // Without this the update calls below would have no job to give up.
        Recorder::setInstance(&recorder);
        dravel::test::CapturingSink sink;
        // The job that can be carried out still is.
        Kag::setRunningScenario(script);
        recorder.runFileStep();
        recorder.onLineReached(*recorder.file());
        for (int frame = 0; frame < 40 && recorder.hasFrameCallback(); ++frame) {
            recorder.runPendingCallback();
        }
        // Taking a flag also clears it, which lets the next scene's scenario run. The job that
        // worked must not count as a failure.
        ASSERT_TRUE(recorder.takeFlag(Recorder::kRestartScene));
        EXPECT_FALSE(recorder.jobFailed());

        // The rows follow the job list after the good one: jobs 1, 2 and 3. The first two leave
        // another job to load and so ask for a restart, while the last leaves none and reports the
        // finish.
        const struct {
            std::shared_ptr<Scenario> running;
            const char* error;
            std::uint8_t waiting;
        } impossible[] = {{script, "a.ks has no line 2147483647 to capture; the job", Recorder::kRestartScene},
                          {missing, "missing.ks has no line 1 to capture; the job", Recorder::kRestartScene},
                          {refused, "refused.ks has no line 1 to capture; the job", Recorder::kFinished}};
        for (const auto& c : impossible) {
            SCOPED_TRACE(c.error);
            const std::size_t job = recorder.currentJob();
            Kag::setRunningScenario(c.running);
            // The first update gives the job up and the second finds the flag still unread. Both
            // must return 0, since the scene reads the flag only after them.
            EXPECT_EQ(c.running->update(nullptr), 0) << "the scenario ended before the scene read the recorder";
            EXPECT_EQ(c.running->update(nullptr), 0) << "held while the next scene waits";
            EXPECT_TRUE(sink.contains(c.error));
            EXPECT_EQ(recorder.currentJob(), job + 1) << "the rest of the job's lines are not tried";
            // The failure stays set from the first impossible job on, whatever the later ones do.
            EXPECT_TRUE(recorder.jobFailed());
            EXPECT_TRUE(recorder.takeFlag(c.waiting));
        }
        // Let go once the scene has read the finish, whose quit then ends the
        // program with a failure.
        EXPECT_FALSE(recorder.holdsScenario());
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_EQ(recorder.flags(), Recorder::kActive);
        // The recorder goes out of scope at the end of this round, so the registered pointer must
        // be dropped first. The jump request, the watch and the running scenario are shared as
        // well and would otherwise carry over into the round for mode 1.
        Recorder::setInstance(nullptr);
        Kag::clearJumpRequest();
        Kag::setLineWatch(-1, nullptr);
        Kag::setRunningScenario(nullptr);
    }
}

// A fresh copy (no window file) opens full screen; the job's size must still
// be the real window's once the size request has run.
TEST_F(TimelineRecorder, CaptureSizeOnAFreshCopy)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "window checks need an X display; the test command starts Xvfb";
    // Points the data folder into this test's own directory, where no window file exists, before
    // the host is created; that is what makes the window open full screen.
    dravel::fw::util::EnginePaths::setDataDirectory(dir_.file("data"));
    std::filesystem::create_directories(dir_.file("data"));
    // Held in an optional so that it can start before glfwInit and end right after the window is
    // open, well before the end of the test.
    std::optional<dravel::fw::platform::GlDriverStart> driverStart(std::in_place);
    ASSERT_TRUE(glfwInit());
    {
        dravel::fw::platform::GlfwHost host({});
        int width = 0;
        int height = 0;
        ASSERT_EQ(host.openWindow(width, height), 0);
        driverStart.reset();
        ASSERT_TRUE(host.currentWindowState().fullscreen) << "a copy without a window file starts full screen";
        // Replaces the fixture's null host, so the recorder's size request reaches a real window.
        frame::setMainFrameWindowHost(&host);

        dir_.write("job/capture.json", kOneLineCapture);
        const std::string job = dir_.write("job/job.json", R"({"mode": 0, "capture_width": 640, "capture_height": 360,
            "args": [{"input_file": "capture.json", "output_dir": "out"}]})");
        const Recorder recorder({"mirel", "TimelineRecorder", job});
        ASSERT_TRUE(recorder.isRecording());
        // The constructor has only queued the size request; this update carries it out.
        jobs_->update();

        // The X server resizes on its own time; the host's record follows
        // the size events a later poll delivers.
        int shownWidth = 0;
        int shownHeight = 0;
        frame::WindowStateRecord state;
        // At most 2000 rounds of 5 ms, about 10 seconds, and the loop ends as soon as the size
        // fits. Both the window and the host's record are checked, since the record can lag
        // behind; a timeout shows up in the expectations below.
        for (int i = 0; i < 2000; ++i) {
            glfwPollEvents();
            glfwGetWindowSize(dravel::fw::platform::mainWindow(), &shownWidth, &shownHeight);
            state = host.currentWindowState();
            if (shownWidth == 640 && shownHeight == 360 && state.width == 640 && !state.fullscreen) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(state.fullscreen);
        // GLFW gives no monitor for a window that is not full screen, which confirms the mode
        // independently of the host's record.
        EXPECT_EQ(glfwGetWindowMonitor(dravel::fw::platform::mainWindow()), nullptr);
        EXPECT_EQ(shownWidth, 640) << "the window itself has the job's size";
        EXPECT_EQ(shownHeight, 360);
        EXPECT_EQ(state.width, 640);
        EXPECT_EQ(state.height, 360);
        // The host is destroyed at the end of this block, so the main frame must let go of it
        // first.
        frame::setMainFrameWindowHost(nullptr);
    }
    dravel::fw::util::EnginePaths::setDataDirectory("");
}

} // namespace
