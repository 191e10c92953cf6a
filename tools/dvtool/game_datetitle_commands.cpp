// dvtool game datetitle: one date or interlude title run frame by frame
// against a story menu that only records, printing when its state and phase
// change. No scenario runs, so an epilogue interlude stays in its wait for
// the scenario until the time limit.
#include "game_datetitle_commands.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "NumberArgs.h"
#include "RecordingStoryOverlay.h"
#include "game/app/frame/story/DateTitleController.h"
#include "game/app/menu/MenuApi.h"

namespace dvtool {
namespace {

using mirel::app::frame::story::DateTitleController;

// Simulated seconds after which a title still showing is reported as such.
constexpr double kDateTitleTimeLimit = 600.0;
constexpr float kDateTitleMaxFrameStep = 10.0f;
constexpr float kDateTitleMaxSpeed = 64.0f;

// A kind of -1 stands for a missing --kind, and an again of -1 means no second request; the parser
// accepts neither value from the command line.
struct DateTitleOptions {
    std::int32_t kind = -1;
    std::int32_t day = -1;
    std::string text;
    bool hasText = false;
    float speed = 1.0f;
    float dt = 1.0f / 60.0f;
    float again = -1.0f;
};

// Reads the arguments as name and value pairs, so an odd count is refused. An unknown name leaves
// good false and fails like a bad value. When an option is repeated, the last value wins.
bool parseDateTitleOptions(const Arguments& args, DateTitleOptions& options)
{
    if (args.size() % 2 != 0) {
        return false;
    }
    for (std::size_t at = 0; at < args.size(); at += 2) {
        const std::string& name = args[at];
        const std::string& value = args[at + 1];
        bool good = false;
        if (name == "--kind") {
            good = parseInt32(value, INT32_MIN, INT32_MAX, options.kind);
        } else if (name == "--day") {
            good = parseInt32(value, INT32_MIN, INT32_MAX, options.day);
        } else if (name == "--text") {
            options.text = value;
            options.hasText = good = true;
        } else if (name == "--speed") {
            // A NaN fails both comparisons, so it is refused along with zero and negative values.
            good = parseFloat(value, options.speed) && options.speed > 0.0f && options.speed <= kDateTitleMaxSpeed;
        } else if (name == "--dt") {
            // A dt above zero is what makes the frame loop reach its time limit.
            good = parseFloat(value, options.dt) && options.dt > 0.0f && options.dt <= kDateTitleMaxFrameStep;
        } else if (name == "--again") {
            good = parseFloat(value, options.again) && options.again >= 0.0f;
        }
        if (!good) {
            return false;
        }
    }
    // parseInt32 lets a negative kind through, and it is refused here together with a missing one.
    return options.kind >= 0 && options.hasText;
}

} // namespace

int game::datetitle(const Arguments& args)
{
    DateTitleOptions options;
    if (!parseDateTitleOptions(args, options)) {
        return kExitUsage;
    }
    attachStderrSink();
    dravel::test::RecordingStoryOverlay menu;
    DateTitleController title;
    title.setMenu(&menu);
    title.setSpeed(options.speed);
    title.show(options.kind, options.day, options.text);
    if (!title.isShowing()) {
        std::printf("idle at 0\n");
        return kExitOk;
    }
    std::int32_t state = title.state();
    std::int32_t phase = title.phase();
    bool askedAgain = false;
    // The loop has no bound of its own: it ends when the title goes idle or the time limit is
    // passed. With --dt 10, frame 60 falls on exactly 600 and still runs, and frame 61 reports
    // "showing".
    for (std::int64_t frame = 1;; ++frame) {
        // Multiplying the frame number avoids the rounding error that adding dt up would gather
        // over many frames.
        const double now = static_cast<double>(frame) * options.dt;
        if (now > kDateTitleTimeLimit) {
            std::printf("showing at %g\n", kDateTitleTimeLimit);
            return kExitOk;
        }
        // The repeat is made once, before the update of the first frame at or past its time: with
        // --dt 0.5 and --again 1.2 that is frame 3, at 1.5.
        if (!askedAgain && options.again >= 0.0f && now >= options.again) {
            askedAgain = true;
            title.show(options.kind, options.day, options.text);
        }
        title.update(options.dt);
        if (title.state() == DateTitleController::kIdle) {
            std::printf("idle at %g\n", now);
            return kExitOk;
        }
        // When state and phase change in the same update only the state is printed, but both are
        // stored below, so that phase is not reported later.
        if (title.state() != state) {
            std::printf("state %d at %g\n", static_cast<int>(title.state()), now);
        } else if (title.phase() != phase) {
            std::printf("phase %d at %g\n", static_cast<int>(title.phase()), now);
        }
        state = title.state();
        phase = title.phase();
    }
}

} // namespace dvtool
