// dvtool moviefile: the opening-movie file the game opens for a movie name on
// a machine with the given memory.
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "Command.h"
#include "game/app/media/MovieFileName.h"

namespace dvtool {
namespace {

int runMovieFile(const Arguments& args);

const Command kMovieFile{"moviefile", "--memory-mb N NAME",
                         "prints the movie file the game opens for NAME with N megabytes of physical memory",
                         runMovieFile};
const RegisterCommand kRegisterMovieFile(kMovieFile);

int runMovieFile(const Arguments& args)
{
    if (args.size() != 3 || args[0] != "--memory-mb") {
        return usageError(kMovieFile);
    }
    const std::string& number = args[1];
    std::int64_t megabytes = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), megabytes);
    if (error != std::errc() || end != number.data() + number.size()) {
        return usageError(kMovieFile);
    }
    std::printf("%s\n", mirel::app::media::movieFileName(args[2], megabytes).c_str());
    return kExitOk;
}

} // namespace
} // namespace dvtool
