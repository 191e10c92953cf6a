// dvtool easing: the GUI's easing curves from the command line, as keyframe
// interpolation (progress, types numbered as in layouts) and as the free
// easing of other animations (value, curves numbered one lower).
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "../../tvngui/src/timeline/Easing.h"

namespace dvtool {
namespace {

int runEasing(const Arguments& args);

const Command kEasing{"easing", "progress TYPE X | value TYPE FROM TO X",
                      "prints an easing curve (%g): progress is the eased fraction of a key span for an "
                      "interpolation type (0 None to 16 ExponentialInOut); value is FROM + (TO - FROM) x curve(X) "
                      "with the curves numbered one lower (0 Linear to 15 ExponentialInOut)",
                      runEasing};
const RegisterCommand kRegisterEasing(kEasing);

int runEasing(const Arguments& args)
{
    std::int32_t type = 0;
    float numbers[3] = {};
    const bool progress = args.size() == 3 && args[0] == "progress";
    const bool value = args.size() == 5 && args[0] == "value";
    if ((!progress && !value) || !parseInt32(args[1], INT32_MIN, INT32_MAX, type)) {
        return usageError(kEasing);
    }
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (!parseFloat(args[i], numbers[i - 2])) {
            return usageError(kEasing);
        }
    }
    const float result = progress ? tvn::gui::easeProgress(type, numbers[0])
                                  : tvn::gui::easeValue(type, numbers[0], numbers[1], numbers[2]);
    std::printf("%g\n", result);
    return kExitOk;
}

} // namespace
} // namespace dvtool
