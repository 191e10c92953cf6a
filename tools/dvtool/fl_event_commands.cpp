// dvtool fl event, fl resize, fl key: the runtime's events from the command
// line: the text form of a new event and of a resize event, and the codes a
// keyboard event takes from window key numbers and modifier bits.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "dravel/flcore/FLEvent_impl.h"
#include "dravel/flcore/FLKeyboardEvent_impl.h"
#include "dravel/flcore/FLResizeEvent_impl.h"
#include "dravel/flcore/fl_shared_ptr.h"

namespace dvtool {
namespace {

using dravel::fl::FLString;
using dravel::flcore::fl_make_shared;

// Creates runtime events without a window or a dispatcher and prints their text or fields. The
// first two commands each make one event and print its own text form. The key command makes a
// single keyboard event and refills it for each argument, collecting a line each time. Arguments
// that do not parse give a usage error and no other output.
int runFlEvent(const Arguments& args);
int runFlResize(const Arguments& args);
int runFlKey(const Arguments& args);

const Command kFlEvent{"fl event", "TYPE",
                       "prints the text form of a new runtime event of TYPE that neither bubbles nor is cancelable",
                       runFlEvent};
const Command kFlResize{"fl resize", "OLD_WIDTH OLD_HEIGHT",
                        "prints the text form of a resize event from that old size", runFlResize};
const Command kFlKey{"fl key", "KEY:MODIFIERS...",
                     "prints \"keyCode charCode keyLocation shiftKey\" of a keyboard event filled from each window key "
                     "number and its modifier bits",
                     runFlKey};
const RegisterCommand registerFlEvent(kFlEvent);
const RegisterCommand registerFlResize(kFlResize);
const RegisterCommand registerFlKey(kFlKey);

int runFlEvent(const Arguments& args)
{
    if (args.size() != 1) return usageError(kFlEvent);
    const auto event = fl_make_shared<dravel::fl::flash::events::FLEvent_impl>(FLString(args[0]), false, false);
    std::printf("%s\n", event->toString().text().c_str());
    return kExitOk;
}

int runFlResize(const Arguments& args)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The count is tested first, so the two parses never index past the end. Negative sizes are
    // accepted.
    if (args.size() != 2 || !parseInt32(args[0], INT32_MIN, INT32_MAX, width) ||
        !parseInt32(args[1], INT32_MIN, INT32_MAX, height)) {
        return usageError(kFlResize);
    }
    using dravel::fl::mx::events::FLResizeEvent_impl;
    // The two flags stand for bubbling and being cancelable, as in the plain event; the old size
    // follows them.
    const auto event = fl_make_shared<FLResizeEvent_impl>(FLResizeEvent_impl::kResize, false, false, width, height);
    std::printf("%s\n", event->toString().text().c_str());
    return kExitOk;
}

int runFlKey(const Arguments& args)
{
    using dravel::fl::flash::events::FLKeyboardEvent_impl;
    if (args.empty()) return usageError(kFlKey);
    // One event serves all arguments, so its fields hold only the latest key and must be read
    // before the next setKey.
    const auto event = fl_make_shared<FLKeyboardEvent_impl>(FLKeyboardEvent_impl::kKeyDown, false, false);
    // Lines are gathered and printed after the loop, so a bad argument late in the list leaves no
    // partial output.
    std::string lines;
    for (const std::string& arg : args) {
        std::string keyText;
        std::string modifierText;
        std::int32_t key = 0;
        std::int32_t modifiers = 0;
        // Both halves must be numbers: "65:1" is key 65 with modifier bits 1. An argument without
        // a colon is refused, so a key without modifiers has to be written with a zero, as in
        // "65:0".
        if (!splitPair(arg, ':', keyText, modifierText) || !parseInt32(keyText, INT32_MIN, INT32_MAX, key) ||
            !parseInt32(modifierText, INT32_MIN, INT32_MAX, modifiers)) {
            return usageError(kFlKey);
        }
        event->setKey(key, modifiers);
        // The codes are read back from the event after setKey has derived them, not taken from the
        // argument.
        lines += std::to_string(event->keyCode) + " " + std::to_string(event->charCode) + " " +
                 std::to_string(event->keyLocation) + " " + (event->shiftKey ? "1" : "0") + "\n";
    }
    std::fputs(lines.c_str(), stdout);
    return kExitOk;
}

} // namespace
} // namespace dvtool
