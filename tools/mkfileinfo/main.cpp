// mkfileinfo: writes OUT_DIR/fileinfo_PACK.txt and OUT_DIR/PACK.dat from the
// files directly in SRC_DIR (sorted by name), for fixtures and tests.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileInfoWriter.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: mkfileinfo [options] SRC_DIR OUT_DIR PACK\n"
    "  --scale FILE=VALUE  scale cell of FILE (default 1; 0.5 = drawn at twice the pixel size)\n"
    "  --unit NAME         download unit cell of every entry (default empty)\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "mkfileinfo: %s\n", message.c_str());
    return kExitFailed;
}

bool writeFile(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    mkfileinfo::PackOptions options;
    int next = 1;
    // Options come in pairs before the folders. The loop stops at the first argument without "--",
    // so an option placed after SRC_DIR is counted as a positional and fails the test for exactly
    // three.
    for (; next + 1 < argc && argv[next][0] == '-' && argv[next][1] == '-'; next += 2) {
        const std::string option = argv[next];
        const std::string value = argv[next + 1];
        // Values become cells of the index line.
        if (value.find('\n') != std::string::npos) return usage();
        if (option == "--scale") {
            // Splits at the first equals sign: "bg.webp=0.5" gives the file "bg.webp" and the cell
            // "0.5". A repeated FILE keeps its last value.
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0) return usage();
            // Searches from the equals sign on, so only the scale cell is checked here; buildPack
            // checks the file names.
            if (value.find(':', equals) != std::string::npos) return usage();
            options.scales[value.substr(0, equals)] = value.substr(equals + 1);
        } else if (option == "--unit") {
            // Even a single colon is refused: next to the "::" separator it would make ":::" and
            // blur where the cell ends.
            if (value.find(':') != std::string::npos) return usage();
            options.unit = value;
        } else {
            return usage();
        }
    }
    if (argc - next != 3) return usage();
    const std::filesystem::path source = argv[next];
    const std::filesystem::path outDir = argv[next + 1];
    const std::string pack = argv[next + 2];
    // The pack name becomes part of both output file names, and a slash would move them out of
    // OUT_DIR.
    if (pack.empty() || pack.find('/') != std::string::npos) return usage();

    std::vector<std::filesystem::path> paths;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(source, ec)) {
        if (item.is_regular_file()) paths.push_back(item.path());
    }
    if (ec) return fail("cannot list " + source.string() + ": " + ec.message());
    // Fixes the order of index lines and offsets, which directory iteration leaves open.
    std::sort(paths.begin(), paths.end());

    std::vector<mkfileinfo::SourceFile> files;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        mkfileinfo::SourceFile file{path.filename().string(),
                                    {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
        // The iterators read the stream's buffer directly, so reaching the end does not mark the
        // stream as failed. An empty file passes and gets an index line of size 0.
        if (!in && !in.eof()) return fail("cannot read " + path.string());
        files.push_back(std::move(file));
    }
    // A plain name, not a structured binding: clang before 16 cannot capture one in a lambda.
    for (const auto& scale : options.scales) {
        const std::string& name = scale.first;
        // Without this a misspelt FILE would go unnoticed and its scale would stay at "1". The
        // match is exact, including case.
        if (std::none_of(files.begin(), files.end(), [&](const auto& f) { return f.fileName == name; })) {
            return fail("--scale names " + name + ", which is not in " + source.string());
        }
    }

    mkfileinfo::PackOutput output;
    std::string error;
    // The pack is built fully in memory first, so a refused name leaves OUT_DIR untouched.
    if (!mkfileinfo::buildPack(files, options, output, error)) return fail(error);
    // The error code is not tested here: if the folder could not be made, opening the files inside
    // it fails and is reported below.
    std::filesystem::create_directories(outDir, ec);
    if (!writeFile(outDir / ("fileinfo_" + pack + ".txt"), output.fileInfo.data(), output.fileInfo.size()) ||
        !writeFile(outDir / (pack + ".dat"), output.data.data(), output.data.size())) {
        return fail("cannot write the pack into " + outDir.string());
    }
    return kExitOk;
}
