// Pad editing of sliders: when each pad setting starts, moves and ends the
// editing and which requests it posts, the steps and bounds of each kind of
// slider, the voice-line gate, and the tab steps that wrap.
#include "game/app/view/SliderEditing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/app/view/ViewControls.h"

namespace dravel::test::sliderediting {
namespace {

namespace view = mirel::app::view;
using view::SliderEditing;
using view::SliderKind;

// The decide and cancel masks are handed to onInput as arguments, so run could use other bits here
// without changing the outcome.
constexpr std::uint32_t kDecide = 0x40;
constexpr std::uint32_t kCancel = 0x20;
// The direction masks are not passed in, so they must equal the left and right bits that onInput
// itself looks for.
constexpr std::uint32_t kLeft = 0x8;
constexpr std::uint32_t kRight = 0x2;
// The first two numbers are the start and end requests: with pad setting 1, kVolume posts 8 on
// decide and 9 on cancel. The flag decides the release under pad setting 0, where kSeek posts its
// end request 7 and kVolume posts nothing.
constexpr view::SliderRequests kSeek = {6, 7, true};
constexpr view::SliderRequests kVolume = {8, 9, false};

// One input with the outcome expected from it. A request of 0 means that none is posted; direction
// is -1 for left, 1 for right and 0 for no move.
struct Step {
    std::uint32_t held;
    std::uint32_t trigger;
    std::uint32_t release;
    std::uint32_t repeat;
    bool handled;
    std::uint8_t request;
    int direction;
    bool editingAfter;
};

// Feeds the steps to a single SliderEditing, so each row starts from the editing state its
// predecessors left. Reordering or removing a row changes what the later ones should expect.
void run(std::uint8_t padSetting, const view::SliderRequests& requests, const std::vector<Step>& steps)
{
    SliderEditing editing;
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("pad setting " + std::to_string(padSetting) + ", step " + std::to_string(n++));
        dravel::fw::view::FvInputValue value;
        value.mask1 = step.held;
        value.mask2 = step.trigger;
        value.mask3 = step.release;
        value.mask4 = step.repeat;
        const SliderEditing::Outcome outcome = editing.onInput(value, padSetting, kDecide, kCancel, requests);
        EXPECT_EQ(outcome.handled, step.handled);
        EXPECT_EQ(outcome.request, step.request);
        EXPECT_EQ(outcome.direction, step.direction);
        EXPECT_EQ(editing.editing(), step.editingAfter);
    }
}

// Under pad setting 1 editing outlasts the release of decide: the fifth row releases it and still
// expects editing, and cancel ends it. A direction bit moves the slider without being in the
// trigger mask.
TEST(SliderEditing, PadSettingsStartMoveAndEnd)
{
    // Pad setting 1: nothing moves before decide; decide and cancel post
    // the requests; while editing every input is the slider's.
    run(1, kVolume,
        {
            {0, 0, 0, kRight, false, 0, 0, false},
            {kDecide, kDecide, 0, kDecide, true, 8, 0, true},
            {kRight, 0, 0, kRight, true, 0, 1, true},
            {kLeft, 0, 0, kLeft, true, 0, -1, true},
            {0, 0, kDecide, 0, true, 0, 0, true},
            {kCancel, kCancel, 0, kCancel, true, 9, 0, false},
            {0, 0, 0, kLeft, false, 0, 0, false},
        });
    // Pad setting 0: editing while decide is held, no start request; the
    // release ends it, posting only the seek's end.
    run(0, kSeek,
        {
            {0, 0, 0, kLeft, false, 0, 0, false},
            {kDecide, kDecide, 0, kDecide, true, 0, 0, true},
            {kDecide | kLeft, 0, 0, kLeft, true, 0, -1, true},
            {0, 0, kDecide, 0, true, 7, 0, false},
            {0, kCancel, 0, kCancel, false, 0, 0, false},
        });
    // Decide and right arriving in one input start the editing and already move it by 1, so no
    // separate starting input is needed.
    run(0, kVolume,
        {
            {kDecide | kRight, kDecide, 0, kRight, true, 0, 1, true},
            {0, 0, kDecide, 0, true, 0, 0, false},
        });
}

TEST(SliderEditing, StepsStopAtTheirBounds)
{
    struct Case {
        SliderKind kind;
        std::uint8_t padSetting;
        float value;
        int direction;
        float expected;
    };
    // Steps are added, then held to the bounds: a letter speed of 2.45 plus 0.1 would be 2.55 and
    // stops at 2.5. The step of a setting slider depends on the pad setting, 0.01 for 1 and 0.1
    // for 0, so 0.5 becomes 0.51 or 0.6.
    const std::vector<Case> cases = {
        {SliderKind::seek, 1, 10.0f, 1, 11.0f},       {SliderKind::seek, 1, 0.5f, -1, 0.0f},
        {SliderKind::volume, 0, 0.5f, 1, 0.51f},      {SliderKind::volume, 1, 0.995f, 1, 1.0f},
        {SliderKind::volume, 1, 0.005f, -1, 0.0f},    {SliderKind::letterSpeed, 1, 2.45f, 1, 2.5f},
        {SliderKind::letterSpeed, 0, 1.0f, -1, 0.9f}, {SliderKind::setting, 1, 0.5f, 1, 0.51f},
        {SliderKind::setting, 0, 0.5f, 1, 0.6f},      {SliderKind::setting, 0, 0.95f, 1, 1.0f},
        {SliderKind::setting, 0, 0.05f, -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " from " + std::to_string(c.value));
        // The tolerance absorbs float rounding yet stays far below the smallest step of 0.01, so a
        // wrong step still fails.
        EXPECT_NEAR(view::steppedSliderValue(c.kind, c.value, c.direction, c.padSetting), c.expected, 1e-5f);
    }
}

TEST(SliderEditing, VoiceLineGate)
{
    struct Case {
        const char* name;
        int line;
    };
    // The number is read from the digits right after "cv_line_", wherever that stands in the name,
    // and leading zeros do not count. No digit there, no such marker or a null name gives -1. A
    // number too long for an int comes back as 1000, which is no valid line.
    const std::vector<Case> cases = {
        {"cv_line_1", 1},   {"grp_cv_line_27_a", 27},
        {"cv_line_007", 7}, {"cv_line_", -1},
        {"cv_line_x1", -1}, {"cv_01", -1},
        {nullptr, -1},      {"cv_line_99999999999", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(view::voiceLineNumber(c.name), c.line);
    }
    const std::uint64_t heard = (1ull << 1) | (1ull << 27) | (1ull << 28) | 1ull;
    EXPECT_TRUE(view::voiceLineEditable(1, heard));
    EXPECT_TRUE(view::voiceLineEditable(27, heard));
    EXPECT_FALSE(view::voiceLineEditable(2, heard)) << "not heard";
    EXPECT_FALSE(view::voiceLineEditable(0, heard)) << "below the first line";
    EXPECT_FALSE(view::voiceLineEditable(28, heard)) << "past the last line";
}

TEST(TabStep, WrapsAndSkipsUnusable)
{
    const auto every = [](std::int32_t) { return true; };
    EXPECT_EQ(view::steppedTabIndex(0, 4, -1, every), 3) << "L1 on the first wraps to the last";
    EXPECT_EQ(view::steppedTabIndex(3, 4, 1, every), 0) << "R1 on the last wraps to the first";
    EXPECT_EQ(view::steppedTabIndex(1, 4, 1, every), 2);
    EXPECT_EQ(view::steppedTabIndex(-1, 4, 1, every), 0) << "nothing selected";
    const std::set<std::int32_t> disabled = {0, 3};
    const auto enabled = [&](std::int32_t index) { return disabled.count(index) == 0; };
    // From 2 the step reaches 3, wraps to 0 and lands on 1, since a disabled tab is passed over in
    // the direction of travel.
    EXPECT_EQ(view::steppedTabIndex(2, 4, 1, enabled), 1) << "past 3 and 0";
    EXPECT_EQ(view::steppedTabIndex(1, 4, -1, enabled), 2);
    EXPECT_EQ(view::steppedTabIndex(1, 4, 1, [](std::int32_t) { return false; }), -1) << "one turn, then give up";
    // The predicate accepts any index, so the -1 comes from the count of 0 alone.
    EXPECT_EQ(view::steppedTabIndex(0, 0, 1, every), -1);
}

} // namespace
} // namespace dravel::test::sliderediting
