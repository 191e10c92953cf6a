// hid_trace [--listeners N] TRACE
// Replays TRACE, one JSON object per line, through the HID event queue and
// prints every listener call, one line each; {"ev":"frame"} dispatches with
// dt 1/60 and prints "frame touches=<count>". Other events:
//   {"ev":"button","button":B,"pressed":BOOL}  {"ev":"cursor","x":X,"y":Y}
//   {"ev":"scroll","delta":D}  {"ev":"key","action":A,"key":K,"mods":M}
//   {"ev":"char","code":C}  {"ev":"enter"}  {"ev":"leave"}  {"ev":"cancel"}
// With N listeners (1 to 9) each line starts with "[n] ". Blank lines are
// skipped. Exit 0 done, 1 bad trace, 2 usage.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FlatJson.h"
#include "TracePrinter.h"
#include "dravel/fw/io/hid/HidSys.h"

namespace {

using dravel::fw::io::hid::HidSys;
using hid_trace::JsonObject;
using hid_trace::JsonValue;

int usage()
{
    std::fprintf(stderr, "usage: hid_trace [--listeners N] TRACE\n");
    return 2;
}

// Field readers: false with `error` set when the field is missing or of
// another type.
bool readNumber(const JsonObject& object, const char* name, double& out, std::string& error)
{
    // The type is checked before the value is taken, so a quoted "5" is refused rather than
    // converted, and `out` keeps its old value on failure.
    const auto found = object.find(name);
    if (found == object.end() || found->second.type != JsonValue::Type::Number) {
        error = std::string("\"") + name + "\" must be a number";
        return false;
    }
    out = found->second.number;
    return true;
}

bool readInt(const JsonObject& object, const char* name, int& out, std::string& error)
{
    double number = 0.0;
    if (!readNumber(object, name, number, error)) {
        return false;
    }
    // Whole numbers equal their own floor: 3.0 passes, 2.5 floors to 2 and is refused. NaN fails
    // the same test because it equals nothing, and an infinity fails the limits. The range has to
    // be checked before the cast below, since converting an out-of-range double to int is
    // undefined; 2147483648 is refused here with a 32-bit int.
    if (number != std::floor(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        error = std::string("\"") + name + "\" must be an integer";
        return false;
    }
    out = int(number);
    return true;
}

bool readBool(const JsonObject& object, const char* name, bool& out, std::string& error)
{
    const auto found = object.find(name);
    if (found == object.end() || found->second.type != JsonValue::Type::Bool) {
        error = std::string("\"") + name + "\" must be true or false";
        return false;
    }
    out = found->second.boolean;
    return true;
}

// Applies one trace event to the queue; false with `error` set when the line
// is not a known event.
bool apply(HidSys& queue, const JsonObject& object, std::string& error)
{
    // Only the fields an event needs are looked up, so extra members in the object are ignored.
    const auto kind = object.find("ev");
    if (kind == object.end() || kind->second.type != JsonValue::Type::String) {
        error = "\"ev\" must be a string";
        return false;
    }
    const std::string& ev = kind->second.text;
    if (ev == "button") {
        int button = 0;
        bool pressed = false;
        // Each branch reads its fields completely before it touches the queue, so a bad line
        // pushes nothing. The || stops at the first failure, which leaves `error` naming the first
        // bad field.
        if (!readInt(object, "button", button, error) || !readBool(object, "pressed", pressed, error)) {
            return false;
        }
        queue.pushMouseButton(button, pressed);
    } else if (ev == "cursor") {
        int x = 0;
        int y = 0;
        if (!readInt(object, "x", x, error) || !readInt(object, "y", y, error)) {
            return false;
        }
        queue.pushCursorMove(x, y);
    } else if (ev == "scroll") {
        double delta = 0.0;
        if (!readNumber(object, "delta", delta, error)) {
            return false;
        }
        queue.pushScroll(float(delta));
    } else if (ev == "key") {
        int action = 0;
        int key = 0;
        int mods = 0;
        if (!readInt(object, "action", action, error) || !readInt(object, "key", key, error) ||
            !readInt(object, "mods", mods, error)) {
            return false;
        }
        queue.pushKey(action, key, mods);
    } else if (ev == "char") {
        int code = 0;
        if (!readInt(object, "code", code, error)) {
            return false;
        }
        // Checked while the value is still signed: converted to unsigned, -1 would become a huge
        // character code instead of an error.
        if (code < 0) {
            error = "\"code\" must not be negative";
            return false;
        }
        queue.pushChar(unsigned(code));
    } else if (ev == "enter") {
        queue.pushCursorEnter();
    } else if (ev == "leave") {
        queue.pushCursorLeave();
    } else if (ev == "cancel") {
        queue.cancelTouch();
    } else if (ev == "frame") {
        // The dispatch comes before the printf, so the count is the one left after this frame, and
        // what the listeners print during the dispatch stands above the frame line.
        queue.dispatch(1.0f / 60.0f);
        std::printf("frame touches=%d\n", queue.touchCount());
    } else {
        error = "unknown event \"" + ev + "\"";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int listenerCount = 1;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A trailing --listeners without a value fails this test, then the next one because of its
        // dashes, and ends in the usage message. So does a second path, as `path` is already set
        // by then.
        if (arg == "--listeners" && i + 1 < argc) {
            const std::string value = argv[++i];
            // Exactly one character from 1 to 9 is accepted, so "0", "10" and "03" are usage
            // errors and the subtraction below gives the count directly: '4' - '0' is 4.
            if (value.size() != 1 || value[0] < '1' || value[0] > '9') {
                return usage();
            }
            listenerCount = value[0] - '0';
        } else if (path == nullptr && !arg.starts_with("--")) {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (path == nullptr) {
        return usage();
    }
    std::ifstream trace(path);
    if (!trace) {
        std::fprintf(stderr, "hid_trace: cannot open %s\n", path);
        return 1;
    }

    HidSys queue;
    // The queue is handed raw pointers while this vector owns the printers. Holding them through
    // unique_ptr keeps each printer at a fixed address when the vector grows; storing them by
    // value would leave the registered pointers dangling.
    std::vector<std::unique_ptr<hid_trace::TracePrinter>> printers;
    for (int i = 1; i <= listenerCount; ++i) {
        std::string prefix;
        if (listenerCount > 1) {
            prefix.append("[").append(std::to_string(i)).append("] ");
        }
        printers.push_back(std::make_unique<hid_trace::TracePrinter>(std::move(prefix)));
        queue.addListener(printers.back().get());
    }

    std::string line;
    // The count goes up for skipped blank lines too, so the number in an error message matches the
    // line in the trace file.
    for (int number = 1; std::getline(trace, line); ++number) {
        // The \r in the set makes the empty lines of a file with CRLF endings count as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        std::string error;
        const auto object = hid_trace::parseFlatObject(line, error);
        // The order matters: `object` is dereferenced only once parsing has succeeded. Both steps
        // report through the same `error` string.
        if (!object || !apply(queue, *object, error)) {
            // Stdout may be buffered while stderr is not, so flushing first keeps the calls
            // already printed ahead of the error when both go to one place.
            std::fflush(stdout);
            std::fprintf(stderr, "hid_trace: %s:%d: %s\n", path, number, error.c_str());
            return 1;
        }
    }
    return 0;
}
