// dvtool userpath: the per-user data folder the engine names for a store
// client's kind, user number and id text, for finding a user's files.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "Command.h"
#include "dravel/fw/frame/UserPath.h"

namespace dvtool {
namespace {

// Declared before kUserpath, which stores its address; the body in turn refers to kUserpath for
// usage errors.
int runUserpath(const Arguments& args);

const Command kUserpath{"userpath", "--data DIR --kind KIND --number N [--text TEXT] [--hashed]",
                        "prints the user folder below the data directory DIR (DIR itself for N <= 0); exits 1 "
                        "when KIND or an unhashed TEXT is not one plain folder name",
                        runUserpath};
const RegisterCommand kRegisterUserpath(kUserpath);

// Accepts a whole signed decimal number and nothing else. Negative values and 0 are valid results,
// while empty text, trailing characters such as in "12x" and values beyond 64 bits give nullopt.
std::optional<std::int64_t> parseNumber(const std::string& text)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

int runUserpath(const Arguments& args)
{
    // Optionals keep "not given" apart from an empty text or the number 0, both of which are
    // passed on.
    std::optional<std::string> data;
    std::optional<std::string> kind;
    std::optional<std::int64_t> number;
    std::optional<std::string> text;
    bool hashed = false;
    for (std::size_t next = 0; next < args.size(); ++next) {
        if (args[next] == "--hashed") {
            hashed = true;
            continue;
        }
        if (next + 1 >= args.size()) return usageError(kUserpath);
        // After the increment, next points at the value and next - 1 at the option's name. The
        // value is taken as it stands, so "--data --hashed" names a folder called "--hashed".
        const std::string& value = args[++next];
        if (args[next - 1] == "--data") {
            data = value;
        } else if (args[next - 1] == "--kind") {
            kind = value;
        } else if (args[next - 1] == "--number") {
            number = parseNumber(value);
            if (!number) return usageError(kUserpath);
        } else if (args[next - 1] == "--text") {
            text = value;
        } else {
            return usageError(kUserpath);
        }
    }
    if (!data || !kind || !number) return usageError(kUserpath);

    attachStderrSink();
    // A missing --text is passed as a null pointer, which stays distinct from an empty TEXT.
    const std::string path =
        dravel::fw::frame::makeUserPath(*data, *kind, *number, text ? text->c_str() : nullptr, hashed);
    // An empty path is how makeUserPath's refusal shows here.
    if (path.empty()) return failure("no user folder for kind \"" + *kind + "\"");
    std::printf("%s\n", path.c_str());
    return kExitOk;
}

} // namespace
} // namespace dvtool
