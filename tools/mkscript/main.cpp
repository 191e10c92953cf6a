// mkscript: writes a generated KAG script for benchmarks and size checks.
// usage: mkscript --size SIZE [--seed N] [--crlf] --out FILE.ks
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "ScriptGenerator.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Returns the exit code so that callers can print and leave in one statement.
int usage()
{
    std::fputs("usage: mkscript --size SIZE[KB|MB] [--seed N] [--crlf] --out FILE.ks\n", stderr);
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    mkscript::ScriptOptions options;
    std::string out;
    // An option that needs a value but comes last matches no branch with hasValue and ends in the
    // usage message. When an option is repeated, the later one wins.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--crlf") {
            options.crlf = true;
        } else if (arg == "--size" && hasValue) {
            // parseSize never yields zero, so a size still at zero after the loop means that
            // --size was not given.
            const auto size = mkscript::parseSize(argv[++i]);
            if (!size) return usage();
            options.size = *size;
        } else if (arg == "--seed" && hasValue) {
            char* end = nullptr;
            options.seed = std::strtoull(argv[++i], &end, 10);
            // Characters left after the number, as in 12x, are refused.
            if (*end != '\0') return usage();
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else {
            return usage();
        }
    }
    if (options.size == 0 || out.empty()) return usage();
    const std::string script = mkscript::generateScript(options);
    // Binary mode keeps the line ends as generated, on platforms that translate them too.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(script.data(), static_cast<std::streamsize>(script.size()));
    // Closed before the test so that errors from the final flush are caught.
    file.close();
    if (!file) {
        std::fprintf(stderr, "mkscript: cannot write %s\n", out.c_str());
        return kExitFailed;
    }
    return kExitOk;
}
