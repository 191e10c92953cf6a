// dvtool load: runs the game's resource loader over a data folder the way
// the game does (worker, decode threads, file database, loose overrides) and
// prints what one request yields.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "Command.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"

namespace dvtool {
namespace {

using mirel::app::loader::Loader;

// Reads the options, points the engine at the data folder, and takes one loader through its whole
// life: start the worker, request the name, poll until no work is pending, print, and stop the
// worker. Progress is made by calling resumable steps through waitFor, each with its own time
// limit. The folders and the language are set before the loader is created.
int runLoad(const Arguments& args);

const Command kLoad{"load", "--data DIR [--flags N] [--lang L] NAME",
                    "loads NAME with the game's resource loader over DIR/data (packs in DIR/data/pack/); "
                    "prints \"NAME WxH scale S\" for a decoded image, else the bytes",
                    runLoad};

constexpr auto kTimeout = std::chrono::seconds(30);

// Waits for a resumable step; false on time-out.
template <class Step>
bool waitFor(Step step)
{
    // The step is tried before the clock is looked at, so it runs at least once. A steady clock
    // keeps changes to the system time from altering the limit.
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!step()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// "2.0", "0.25", "1.2207": as many decimals as needed, at least one.
std::string formatScale(float scale)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(scale));
    std::string out(text);
    // Drops trailing zeros but keeps the one right after the point: "0.2500" becomes "0.25" and
    // "2.0000" stops at "2.0".
    while (out.size() > 1 && out.back() == '0' && out[out.size() - 2] != '.') {
        out.pop_back();
    }
    return out;
}

bool parseInt(const std::string& text, std::int32_t& value)
{
    char* end = nullptr;
    // Base 0 takes the prefixes of C, so "0x10" is 16 and "010" is 8.
    const long parsed = std::strtol(text.c_str(), &end, 0);
    // Empty text needs its own test, since end then points at the terminator just as after a full
    // match. Trailing characters as in "12a" are refused, and value stays unchanged.
    if (text.empty() || *end != '\0') {
        return false;
    }
    value = static_cast<std::int32_t>(parsed);
    return true;
}

int printResult(const std::string& name, const mirel::app::loader::FileImage& image)
{
    // A positive width marks a decoded image; anything else is written out as raw bytes.
    if (image.width > 0) {
        std::printf("%s %dx%d scale %s\n", image.name, image.width, image.height, formatScale(image.scale).c_str());
        return kExitOk;
    }
    if (std::fwrite(image.data.get(), 1, static_cast<std::size_t>(image.size), stdout) !=
        static_cast<std::size_t>(image.size)) {
        return failure("cannot write the bytes of " + name);
    }
    return kExitOk;
}

int load(const std::string& name, std::int32_t flags)
{
    auto loader = std::shared_ptr<Loader>(new Loader());
    Loader::setInstance(loader);
    if (!waitFor([&] { return loader->startWorker(); })) {
        return failure("the loader's worker did not start");
    }
    int result = kExitOk;
    const std::int32_t handle = loader->requestLoad(name.c_str(), "dvtool", flags);
    if (handle < 0) {
        // Failures from here on are stored, not returned, so that the worker is still stopped
        // below.
        result = failure("the request for " + name + " was refused");
    } else if (!waitFor([&] { return !loader->hasPendingWork(); })) {
        result = failure("the load of " + name + " did not finish");
    } else if (const auto entry = loader->findLoaded(handle); !entry || !entry->image) {
        result = failure(name + " could not be loaded");
    } else {
        result = printResult(name, *entry->image);
    }
    if (!waitFor([&] { return loader->stopWorker(); })) {
        return failure("the loader's worker did not stop");
    }
    // The instance is given up only after the worker has stopped.
    Loader::setInstance(nullptr);
    return result;
}

int runLoad(const Arguments& args)
{
    std::string data;
    std::int32_t flags = 0;
    std::int32_t language = 0;
    std::size_t next = 0;
    // Takes pairs while a value follows. With "--data DIR NAME" next ends at 2, leaving the name
    // as the one remaining word.
    for (; next + 1 < args.size() && args[next].starts_with("--"); next += 2) {
        const std::string& value = args[next + 1];
        if (args[next] == "--data") {
            data = value;
        } else if (args[next] == "--flags") {
            if (!parseInt(value, flags)) return usageError(kLoad);
        } else if (args[next] == "--lang") {
            // The language must lie from 0 to kLanguageCount - 1.
            if (!parseInt(value, language) || language < 0 || language >= dravel::fw::kLanguageCount) {
                return usageError(kLoad);
            }
        } else {
            return usageError(kLoad);
        }
    }
    // Exactly one word must be left for the name, and the data folder has no default.
    if (data.empty() || args.size() != next + 1) return usageError(kLoad);

    dravel::fw::util::EnginePaths::setDataDirectory(data);
    mirel::app::loader::environment::setPackFolder(data + "/data");
    dravel::fw::setLanguage(language);
    const int result = load(args[next], flags);
    dravel::fw::util::EnginePaths::clearDataDirectory();
    return result;
}

const RegisterCommand registerLoad(kLoad);

} // namespace
} // namespace dvtool
