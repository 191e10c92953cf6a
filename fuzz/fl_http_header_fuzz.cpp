// A response header line from a server, any bytes, read as the URL loader
// reads it, and the same bytes as a URL whose local path the loader would
// open: a header always has a name without ":" and a value without leading
// blanks, the end of a block is only line ends, and a local path accepted
// as staying in the data path never climbs out of it once normalised.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "dravel/flcore/FLURLLoader_impl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Loader = dravel::fl::flash::net::FLURLLoader_impl;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const Loader::HeaderLine line = Loader::readHeaderLine(bytes);
    switch (line.kind) {
    case Loader::HeaderLine::Kind::End:
        if (bytes.find_first_not_of(std::string_view("\r\n\0", 3)) != std::string::npos) std::abort();
        break;
    case Loader::HeaderLine::Kind::Header:
        if (line.name.empty() || line.name.find(':') != std::string::npos) std::abort();
        if (!line.value.empty() && (line.value[0] == ' ' || line.value[0] == '\t')) std::abort();
        break;
    case Loader::HeaderLine::Kind::Ignored:
        break;
    }

    const std::string path = Loader::localPathOf(dravel::fl::FLString(bytes)).text();
    if (Loader::staysInDataPath(path)) {
        const std::string joined = std::filesystem::path("/root/" + path).lexically_normal().generic_string();
        if (joined != "/root" && joined.rfind("/root/", 0) != 0) std::abort();
    }
    return 0;
}
