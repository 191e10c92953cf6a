// dvtool system marktrace: a waiting mark's fade from the command line. The
// mark reads its key:value file as the engine does (no textures: there is no
// GL context) and prints "state alpha" after each update, the alpha being
// that of its dimming layer.
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "fw/frame/WaitingMark.h"

namespace dvtool {
namespace {

int runMarkTrace(const Arguments& args);

const Command kMarkTrace{"system marktrace", "FILE [--dt SECONDS] [--events show@N,hide@N,...] [--frames N]",
                         "steps a waiting mark configured by FILE N times by SECONDS (default 1/60, 60 frames), "
                         "showing or hiding it before the updates the events name, and prints its state (0 hidden "
                         "... 5 fading out) and dimming alpha after each update",
                         runMarkTrace};
const RegisterCommand kRegisterMarkTrace(kMarkTrace);

// "show@0,hide@4" into update index → the calls before it, in order.
bool parseEvents(const std::string& text, std::multimap<int, bool>& shows)
{
    std::istringstream list(text);
    std::string event;
    while (std::getline(list, event, ',')) {
        std::string name;
        std::string index;
        std::int32_t at = 0;
        if (!splitPair(event, '@', name, index) || (name != "show" && name != "hide") ||
            !parseInt32(index, 0, 1000000, at)) {
            return false;
        }
        shows.emplace(at, name == "show");
    }
    return true;
}

int runMarkTrace(const Arguments& args)
{
    if (args.empty()) {
        return usageError(kMarkTrace);
    }
    float dt = 1.0f / 60.0f;
    std::int32_t frames = 60;
    std::multimap<int, bool> shows;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const bool hasValue = i + 1 < args.size();
        const bool ok = hasValue && ((args[i] == "--dt" && parseFloat(args[i + 1], dt)) ||
                                     (args[i] == "--frames" && parseInt32(args[i + 1], 0, 1000000, frames)) ||
                                     (args[i] == "--events" && parseEvents(args[i + 1], shows)));
        if (!ok) {
            return usageError(kMarkTrace);
        }
    }
    dravel::fw::frame::standby::WaitingMark mark("", args[0], 1280, 720);
    for (int frame = 0; frame < frames; ++frame) {
        const auto [first, last] = shows.equal_range(frame);
        for (auto event = first; event != last; ++event) {
            if (event->second) {
                mark.show();
            } else {
                mark.hide();
            }
        }
        mark.update(dt);
        std::printf("%d %.2f\n", mark.state(), static_cast<double>(mark.backAlpha()));
    }
    return kExitOk;
}

} // namespace
} // namespace dvtool
