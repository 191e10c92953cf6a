#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "TempDir.h"
#include "TimeLineTestSupport.h"
#include "../../../tvngui/src/file/GuiFileAccess.h"

namespace {

using dravel::test::qid;
using dravel::test::RecordingBehavior;
using dravel::test::RecordingNode;
using tvn::gui::GutDocument;

constexpr char kFixture[] = "gui/timeline/all_kinds.gut";

// Plays the fixture's two ranges frame by frame (apply, then advance) and
// returns what the node and the listener saw, one line each.
std::vector<std::string> playFixture(const std::string& path)
{
    tvn::gui::GuiFileAccess::install(nullptr);
    GutDocument document;
    EXPECT_EQ(document.load(path.c_str(), true), GutDocument::kSuccess) << path;
    RecordingNode node;
    RecordingBehavior behavior;
    tvn::gui::NodeTimeLine timeLine;
    timeLine.load(&node, document.getFirstEntry(), &timeLine, false);
    timeLine.addListener(&behavior);
    timeLine.prepare();

    std::vector<std::string> transcript;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            timeLine.applyStart();
            timeLine.applyCurrent();
            timeLine.advance(0.25f);
            char line[32];
            std::snprintf(line, sizeof line, "frame %g", timeLine.getTime());
            transcript.insert(transcript.end(), node.calls.begin(), node.calls.end());
            transcript.insert(transcript.end(), behavior.events.begin(), behavior.events.end());
            transcript.emplace_back(line);
            node.calls.clear();
            behavior.events.clear();
        }
    };
    frames(6);
    EXPECT_TRUE(timeLine.play(qid("loop")));
    frames(3);
    return transcript;
}

std::vector<std::string> firstFrame(const std::vector<std::string>& transcript)
{
    std::vector<std::string> lines;
    for (const std::string& line : transcript) {
        lines.push_back(line);
        if (line.rfind("frame", 0) == 0) {
            break;
        }
    }
    return lines;
}

TEST(TimelineFixture, AllKindsPlayTheSameFromBothForms)
{
    dravel::test::TempDir dir;
    const std::string binary = dir.file("all_kinds.gutb");
    ASSERT_EQ(dravel::test::runTool("mkgutb", {dravel::test::fixturePath(kFixture), binary}), 0);
    const std::vector<std::string> xml = playFixture(dravel::test::fixturePath(kFixture));
    EXPECT_EQ(playFixture(binary), xml);

    // Start of "in_start": every kind applies its first key; the message on
    // frame 0 goes to the listener in the late pass.
    EXPECT_EQ(firstFrame(xml),
              (std::vector<std::string>{"position 0 0", "rotation 0 0", "scale 1 1", "add 0 0 0", "mul 1 1 1",
                                        "alpha 0.2", "chip 1", "text 000000", "message Anime fade", "frame 0.25"}));
    const std::vector<std::string> milestones{// 0.5 s: the trigger; the chip index has stepped to 3.
                                              "trigger hit", "chip 3",
                                              // 1 s: the "Stop" holds the last keys, then the range ends.
                                              "frame 1", "position 100 50", "rotation 0 90", "scale 2 0.5",
                                              "add 0.5 0.25 0", "mul 0 0.5 1", "alpha 1", "text 0080ff", "end in_start",
                                              // "loop" starts at 1.5 s with its message, then jumps back at 2 s.
                                              "alpha 0", "message Effect spark", "frame 1.75", "alpha 0.125",
                                              "frame 1.5", "alpha 0", "frame 1.75"};
    std::size_t at = 0;
    for (const std::string& milestone : milestones) {
        while (at < xml.size() && xml[at] != milestone) {
            ++at;
        }
        EXPECT_LT(at, xml.size()) << milestone << " missing or out of order";
    }
}

} // namespace
