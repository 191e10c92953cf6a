/*
 * Turns the command line into the options, host choice and file lists that a probe run is started
 * with. The loop at the end handles the flags that stand alone and passes each other option with
 * its value to takeOption, which converts and range-checks it. Rules between options wait for
 * checkCombination, after the last argument, so the order on the command line does not matter to
 * them. That last pass also rewrites a shot request into steps and collects the files the steps
 * will write. The first error stops the parse, and its text goes back through the caller's string,
 * which must be empty on entry because success is judged by its being empty.
 */
#include "ProbeArguments.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>

#include "ProbeWallClock.h"
#include "game/app/frame/SceneState.h"

namespace boot_probe {
namespace {

// The whole text must be a number: "1.5" passes, while "1.5s" stops strtod at the 's' and an empty
// text leaves end at the start. The comparison also refuses NaN. Zero is accepted and sets no time
// limit.
bool parseSeconds(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= 0.0;
}

// from_chars takes a minus sign but no plus sign or leading space, and reports overflow as an
// error. Comparing the end pointer refuses trailing text such as "12a".
bool parseNumber(std::string_view text, int& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// "WxH", both positive.
bool parseWindowSize(std::string_view text, int& width, int& height)
{
    // "1280x720" splits at index 4 into "1280" and "720". A second 'x' stays in the height part,
    // where parseNumber refuses it.
    const auto x = text.find('x');
    return x != std::string_view::npos && parseNumber(text.substr(0, x), width) &&
           parseNumber(text.substr(x + 1), height) && width > 0 && height > 0;
}

// The level words and decimal numbers the engine's threshold setting takes
// (it reads any other text as the lowest level).
bool isLogLevel(const std::string& text)
{
    for (const char* word : {"debug", "info", "disp", "warn", "error", "critical"}) {
        if (text == word) {
            return true;
        }
    }
    // Nine digits at most, so the largest number, 999999999, still fits a 32-bit int.
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

bool isRegularFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts as one.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// One option with its value; false with `error` set.
bool takeOption(const std::string& arg, const std::string& value, ProbeArguments& out, std::string& shot,
                std::string& error)
{
    Options& options = out.options;
    if (arg == "--data") {
        out.dataDirectory = value;
    } else if (arg == "--script") {
        return dravel::fw::frame::parseSubFrameScripts(value, out.scripts, error);
    } else if (arg == "--stand-in") {
        const auto kind = dravel::fw::frame::subFrameKindFromName(value);
        if (!kind) {
            error = "unknown sub-frame: " + value;
            return false;
        }
        options.standIns.push_back(*kind);
    } else if (arg == "--close-after") {
        if (!parseSeconds(value.c_str(), options.closeAfterSeconds)) {
            error = "bad seconds: " + value;
        }
    } else if (arg == "--capture-debug-text") {
        options.captureFile = value;
    } else if (arg == "--set") {
        config_overrides::ConfigSetting setting;
        if (!config_overrides::parseConfigSetting(value, setting)) {
            error = "bad setting: " + value;
        }
        out.settings.push_back(setting);
    } else if (arg == "--scene") {
        if (!parseNumber(value, options.scene) || options.scene < mirel::app::frame::SCENE_BOOT ||
            options.scene > mirel::app::frame::SCENE_QUIT) {
            error = "bad scene: " + value;
        }
    } else if (arg == "--frames") {
        // Zero is refused here because in Options it stands for no limit.
        if (!parseNumber(value, options.frames) || options.frames <= 0) {
            error = "bad frame count: " + value;
        }
    } else if (arg == "--until") {
        options.until = parseCondition(value);
        if (!options.until) {
            error = "bad condition: " + value;
        }
    } else if (arg == "--steps") {
        // A value naming an existing regular file is read as a steps file; anything else, a
        // mistyped path included, is parsed as the steps themselves.
        const bool parsed =
            isRegularFile(value) ? loadStepsFile(value, options.steps, error) : parseSteps(value, options.steps, error);
        return parsed;
    } else if (arg == "--trace") {
        return parseTraceTopics(value, options.trace, error);
    } else if (arg == "--log-level") {
        if (!isLogLevel(value)) {
            error = "bad log level: " + value;
        }
        out.logLevel = value;
    } else if (arg == "--window") {
        if (!parseWindowSize(value, options.windowWidth, options.windowHeight)) {
            error = "bad window size: " + value;
        }
    } else if (arg == "--utc") {
        if (!parseUtcTime(value, out.utcStartMs)) {
            error = "bad time: " + value;
        }
    } else if (arg == "--shot") {
        shot = value;
    } else if (arg == "--golden") {
        out.goldens.push_back(value);
    } else if (arg == "--tolerance") {
        if (!parseNumber(value, out.tolerance) || out.tolerance < 0 || out.tolerance > 255) {
            error = "bad tolerance: " + value;
        }
    } else {
        error = "unknown option " + arg;
    }
    return error.empty();
}

// The options that exclude or need each other.
bool checkCombination(ProbeArguments& out, const std::string& shot, std::string& error)
{
    Options& options = out.options;
    // The checks form one chain, so only the first conflict is reported. A negative start time
    // counts as --utc not given, and a zero width as --window not given.
    if (options.frames > 0 && options.until) {
        error = "--frames and --until exclude each other";
    } else if (!options.steps.empty() && options.until) {
        error = "--steps and --until exclude each other";
    } else if (!shot.empty() && !options.until) {
        error = "--shot needs --until";
    } else if (options.windowWidth > 0 && !options.desktopWindow) {
        error = "--window needs --gl";
    } else if (out.host == dravel::fw::platform::HostKind::Window && !options.desktopWindow) {
        error = "--real-time needs --gl";
    } else if (out.host == dravel::fw::platform::HostKind::Window && out.utcStartMs >= 0) {
        error = "--utc follows the stepped clock: not with --real-time";
    } else if (out.utcStartMs < 0 && std::any_of(options.steps.begin(), options.steps.end(),
                                                 [](const Step& step) { return step.kind == Step::Kind::Utc; })) {
        error = "a utc: step sets the clock of --utc: give --utc";
    }
    if (!error.empty()) {
        return false;
    }
    // The steps are empty here: --shot needs --until, which excludes --steps, so the assignment
    // below drops nothing.
    if (!shot.empty()) {
        // The shot once the condition holds, then the close.
        Step until;
        until.kind = Step::Kind::Until;
        until.condition = *options.until;
        Step picture;
        picture.kind = Step::Kind::Shot;
        picture.file = shot;
        options.steps = {until, picture};
        // Left set, the condition would make countFrame ask for the close as soon as it held,
        // beside the steps that now wait for it. It has been copied into the first step by now.
        options.until.reset();
    }
    // Runs after the rewrite above so that the --shot file is listed too, in the order the steps
    // run.
    for (const Step& step : options.steps) {
        if (step.kind == Step::Kind::Shot) {
            out.shots.push_back(step.file);
        }
    }
    if (!out.goldens.empty() && out.shots.empty()) {
        // With three shots, one or three goldens pass and two are refused.
        error = "--golden needs a shot";
    } else if (out.goldens.size() > 1 && out.goldens.size() != out.shots.size()) {
        error = "one --golden, or one for each shot";
    }
    return error.empty();
}

} // namespace

bool parseProbeArguments(int argc, char** argv, ProbeArguments& out, std::string& error)
{
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--gl") {
            // Keeps the choice of an earlier --real-time, so both orders of the two flags end with
            // the same host.
            if (out.host != dravel::fw::platform::HostKind::Window) {
                out.host = dravel::fw::platform::HostKind::SteppedWindow;
            }
            out.options.desktopWindow = true;
            continue;
        }
        if (arg == "--real-time") {
            out.host = dravel::fw::platform::HostKind::Window;
            continue;
        }
        if (arg == "--boot") {
            out.options.bootSteps = true;
            continue;
        }
        // The flags without a value are handled above, so they may come last. Any other argument
        // needs a successor, even an unknown one, which is reported here as missing its value when
        // it is last.
        if (i + 1 >= argc) {
            error = "missing value after " + arg;
            return false;
        }
        // The increment makes the loop skip the value, which is taken as it stands even if it
        // begins with dashes.
        if (!takeOption(arg, argv[++i], out, shot, error)) {
            return false;
        }
    }
    return checkCombination(out, shot, error);
}

} // namespace boot_probe
