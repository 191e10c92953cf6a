// mkpack: writes a pack file from the files below a folder, for fixtures and
// tests. Options also write damaged packs for the reader's malformed inputs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "PackWriter.h"
#include "dravel/fw/util/PackFile.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: mkpack [options] SRC_DIR OUT.pack\n"
    "  --version N        format version 0, 1 or 2 (default 2)\n"
    "  --compress SUFFIX  store files whose name ends in SUFFIX as zlib streams (repeatable)\n"
    "  --compress-all     store every non-empty file as a zlib stream\n"
    "damaged packs:\n"
    "  --bad-magic        write \"KXR\" followed by 0x01\n"
    "  --index-end N      write N as the index end\n"
    "  --stored-size N    write N as the first entry's stored size\n"
    "  --unpacked-size N  write N as the first entry's unpacked size\n"
    "  --corrupt OFFSET   invert the byte at file offset OFFSET (repeatable)\n"
    "  --truncate N       keep only the first N bytes\n";

// Returns the exit status, so that main can print the help and leave in one statement.
int usage()
{
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

// Takes decimal, 0x hex and, after a leading 0, octal, as base 0 allows. `end` still at `text`
// means no digits were read, which refuses an empty argument; anything left after the digits is
// refused as well.
bool parseNumber(const char* text, std::uint64_t& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 0);
    return end != text && *end == '\0';
}

// Replaces what `out` held. An empty file succeeds with no bytes.
bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char** argv)
{
    mkpack::PackOptions options;
    std::vector<std::string> compressSuffixes;
    bool compressAll = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Each option that takes a value tests this before it steps `i`, so argv is not read past
        // its last argument.
        const bool hasValue = i + 1 < argc;
        std::uint64_t number = 0;
        if (arg == "--compress-all") {
            compressAll = true;
        } else if (arg == "--bad-magic") {
            options.badMagic = true;
        } else if (arg == "--compress" && hasValue) {
            compressSuffixes.emplace_back(argv[++i]);
        } else if (arg == "--version" && hasValue && parseNumber(argv[++i], number) && number <= 2) {
            options.version = std::uint32_t(number);
        } else if (arg == "--index-end" && hasValue && parseNumber(argv[++i], number)) {
            options.indexEnd = number;
        } else if (arg == "--stored-size" && hasValue && parseNumber(argv[++i], number)) {
            options.storedSize = number;
        } else if (arg == "--unpacked-size" && hasValue && parseNumber(argv[++i], number)) {
            options.unpackedSize = number;
        } else if (arg == "--corrupt" && hasValue && parseNumber(argv[++i], number)) {
            options.corruptOffsets.push_back(std::size_t(number));
        } else if (arg == "--truncate" && hasValue && parseNumber(argv[++i], number)) {
            options.truncateTo = std::size_t(number);
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            positional.emplace_back(arg);
        }
    }
    // Folder and target are told apart by order alone; options may stand before, between or after
    // them.
    if (positional.size() != 2) return usage();
    const std::filesystem::path source = positional[0];
    const std::string target = positional[1];

    std::error_code error;
    // With the error_code overload a missing path gives false instead of an exception.
    if (!std::filesystem::is_directory(source, error)) {
        std::fprintf(stderr, "mkpack: %s is not a folder\n", source.c_str());
        return kExitFailed;
    }
    std::vector<mkpack::PackSource> sources;
    // An error ends the loop just as the last entry does, so `error` has to be looked at
    // afterwards to tell a full listing from a broken one. The listing order is unspecified, but
    // buildPack sorts by name.
    for (auto it = std::filesystem::recursive_directory_iterator(source, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) continue;
        mkpack::PackSource file;
        // The generic form has '/' between the parts on every platform, as PackSource::name
        // requires.
        file.name = std::filesystem::relative(it->path(), source).generic_string();
        if (!readFile(it->path(), file.content)) {
            std::fprintf(stderr, "mkpack: cannot read %s\n", it->path().c_str());
            return kExitFailed;
        }
        file.compress = compressAll;
        // The suffix is compared with the whole relative name, so ".txt" matches "docs/a.txt" and
        // "docs/a.txt" matches it as well. One matching suffix is enough, and --compress-all stays
        // in force whatever the suffixes.
        for (const auto& suffix : compressSuffixes) file.compress = file.compress || file.name.ends_with(suffix);
        sources.push_back(std::move(file));
    }
    if (error) {
        std::fprintf(stderr, "mkpack: cannot list %s: %s\n", source.c_str(), error.message().c_str());
        return kExitFailed;
    }

    // buildPack scrambles with this table, so it has to be mixed first.
    dravel::fw::util::PackFile::initXorTable();
    const std::vector<std::uint8_t> pack = mkpack::buildPack(std::move(sources), options);
    // The target is opened once the whole pack is built, so a source that cannot be read leaves an
    // earlier pack in place.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pack.data()), std::streamsize(pack.size()));
    // Closing writes out the buffered rest and records a failure in the stream state, so the test
    // has to come after it.
    out.close();
    if (!out) {
        std::fprintf(stderr, "mkpack: cannot write %s\n", target.c_str());
        return kExitFailed;
    }
    return kExitOk;
}
