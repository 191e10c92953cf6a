#pragma once
// A timeline recorder that records, in the place of the one recorder for a
// test's scope: a job file in a temporary folder naming `jobs` capture files
// of two lines each over "プロローグ1日目.ks", in `mode`. Its pictures are
// all filtered out, so a line finishes without a screen to capture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "game/app/tool/TimelineRecorder.h"

namespace dravel::test {

class RecordingTimeline {
public:
    using TimelineRecorder = mirel::app::tool::TimelineRecorder;

    explicit RecordingTimeline(int mode = 0, int jobs = 1) : recorder_(arguments(mode, jobs))
    {
        TimelineRecorder::setInstance(&recorder_);
    }
    ~RecordingTimeline() { TimelineRecorder::setInstance(nullptr); }
    RecordingTimeline(const RecordingTimeline&) = delete;
    RecordingTimeline& operator=(const RecordingTimeline&) = delete;

    TimelineRecorder& recorder() { return recorder_; }

    // The current line reached and its frames run: the recorder is on the
    // next line, asks for the next scene or has finished.
    void finishLine()
    {
        ASSERT_NE(recorder_.file(), nullptr);
        recorder_.onLineReached(*recorder_.file());
        for (int frame = 0; frame < 40 && recorder_.hasFrameCallback(); ++frame) {
            recorder_.runPendingCallback();
        }
        ASSERT_FALSE(recorder_.hasFrameCallback());
    }
    // Every line of every job: the recorder has finished.
    void finishAll()
    {
        while (recorder_.isRecording() && (recorder_.flags() & TimelineRecorder::kRestartScene) == 0) {
            finishLine();
        }
    }

private:
    std::vector<std::string> arguments(int mode, int jobs)
    {
        dir_.write("capture.json", R"({"ks_file": "プロローグ1日目.ks", "tag_entries": [{"tag": {"thumb_line": 3}},
                                       {"tag": {"thumb_line": 5}}]})");
        std::string args;
        for (int i = 0; i < jobs; ++i) {
            args += std::string(i > 0 ? "," : "") + R"({"input_file": "capture.json", "output_dir": "out)" +
                    std::to_string(i) + "\"}";
        }
        const std::string job = dir_.write("job.json", R"({"static_thumbname_list": ["none"], "mode": )" +
                                                           std::to_string(mode) + R"(, "args": [)" + args + "]}");
        return {"mirel", "TimelineRecorder", job};
    }

    TempDir dir_;
    TimelineRecorder recorder_;
};

} // namespace dravel::test
