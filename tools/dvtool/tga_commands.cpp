// dvtool tga-to-ppm: decodes a TGA image as the player does and writes it as
// a binary PPM (RGB, top row first) so it can be looked at or compared.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Command.h"
#include "WholeFile.h"
#include "orlet/OlTga.h"

namespace dvtool {
namespace {

int runTgaToPpm(const Arguments& args);

const Command kTgaToPpm{"tga-to-ppm", "IN OUT",
                        "decodes the uncompressed 24/32-bit TGA IN and writes its colours to OUT as PPM "
                        "(alpha is dropped); prints the size as WIDTHxHEIGHT",
                        runTgaToPpm};
const RegisterCommand kRegisterTgaToPpm(kTgaToPpm);

int runTgaToPpm(const Arguments& args)
{
    if (args.size() != 2) {
        return usageError(kTgaToPpm);
    }
    const auto bytes = readWholeFileBytes(args[0]);
    if (!bytes) {
        return kExitFailed;
    }
    const auto image = orlet::dw::OlTga::decode(bytes->data(), bytes->size());
    if (!image) {
        return failure(args[0] + " is not a complete uncompressed 24/32-bit TGA");
    }
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out << "P6\n" << image->width << ' ' << image->height << "\n255\n";
    for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
        out.write(reinterpret_cast<const char*>(&image->rgba[i]), 3);
    }
    out.close();
    if (!out) {
        return failure("cannot write " + args[1]);
    }
    std::printf("%dx%d\n", image->width, image->height);
    return kExitOk;
}

} // namespace
} // namespace dvtool
