// mkinf MARKER [OUTPUT]
// Writes the 16-byte build marker that names MARKER ("relsteam", "rel",
// "dev", "stg" or "qa") for the application's project to OUTPUT (default
// "inf.dat"). Exit 0 written, 1 failed, 2 usage.
#include <cstdio>
#include <string>
#include <string_view>

#include "dravel/fw/frame/BuildMarker.h"
#include "dravel/fw/frame/BuildMarkerConstants.h"

namespace {

using dravel::fw::frame::kBuildMarkerTable;

int usage()
{
    std::fprintf(stderr, "usage: mkinf MARKER [OUTPUT]\n  MARKER:");
    for (const auto& row : kBuildMarkerTable) {
        std::fprintf(stderr, " %.*s", int(row.markerName.size()), row.markerName.data());
    }
    std::fprintf(stderr, "\n");
    return 2;
}

bool isKnownMarker(std::string_view marker)
{
    for (const auto& row : kBuildMarkerTable) {
        if (row.markerName == marker) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || !isKnownMarker(argv[1])) {
        return usage();
    }
    const std::string output = argc == 3 ? argv[2] : "inf.dat";
    const auto digest =
        dravel::fw::frame::computeBuildMarker(dravel::fw::frame::BuildMarkerConstants::kProjects.front(), argv[1]);
    std::FILE* file = std::fopen(output.c_str(), "wb");
    if (file == nullptr) {
        std::perror(output.c_str());
        return 1;
    }
    const bool written = std::fwrite(digest.data(), 1, digest.size(), file) == digest.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "mkinf: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
