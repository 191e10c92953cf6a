// mkarc [--chunk-size N] [--damage-chunk] [--hostile-name NAME] TREE OUT
// Writes every folder and regular file below TREE into the archive OUT, in
// name order. --damage-chunk spoils the first chunk of the first non-empty
// file; --hostile-name adds one more file entry under NAME (e.g. "../x"), for
// checking that extraction refuses it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ArchiveWriter.h"

namespace {

namespace fs = std::filesystem;

// Small enough that a chunk's packed and raw buffers fit the library pool.
constexpr std::size_t kDefaultChunkSize = 64 * 1024;
// Upper limit of --chunk-size, itself allowed: 262144 passes, 262145 is a usage error.
constexpr std::size_t kMaxChunkSize = 256 * 1024;
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int usage()
{
    std::fprintf(stderr, "usage: mkarc [--chunk-size N] [--damage-chunk] [--hostile-name NAME] TREE OUT\n");
    return kExitUsage;
}

struct Options {
    std::size_t chunkSize = kDefaultChunkSize;
    bool damageChunk = false;
    std::string hostileName;
    // Kept apart from the name so that an empty NAME still counts as given.
    bool hasHostileName = false;
    std::string tree;
    std::string out;
};

// Options may stand before, between or after the two paths. An option that lacks its value fails
// the `i + 1 < argc` test, falls through to the "--" branch and is refused there.
bool parse(int argc, char** argv, Options& options)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--damage-chunk") {
            options.damageChunk = true;
        } else if ((arg == "--chunk-size" || arg == "--hostile-name") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--hostile-name") {
                options.hostileName = value;
                options.hasHostileName = true;
                continue;
            }
            char* end = nullptr;
            const unsigned long size = std::strtoul(value.c_str(), &end, 10);
            // "64k" stops at the k and is refused; an empty value parses as 0 and is refused too.
            if (*end != '\0' || size == 0 || size > kMaxChunkSize) {
                return false;
            }
            options.chunkSize = size;
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        return false;
    }
    options.tree = positional[0];
    options.out = positional[1];
    return true;
}

// An empty file is a success with empty bytes; is_open() tells it from a file that could not be
// opened.
bool readWhole(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && in.is_open();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        return usage();
    }
    std::error_code error;
    if (!fs::is_directory(options.tree, error)) {
        std::fprintf(stderr, "mkarc: %s is not a folder\n", options.tree.c_str());
        return kExitFailed;
    }
    struct Entry {
        std::string name;
        fs::path path;
        bool directory;
    };
    std::vector<Entry> entries;
    // If the tree cannot be opened, the iterator starts at its end, the loop is skipped and the
    // check after it reports the error.
    for (const auto& item : fs::recursive_directory_iterator(options.tree, error)) {
        const std::string name = fs::relative(item.path(), options.tree).generic_string();
        // Links must be tested first: is_directory() and is_regular_file() follow them, so a link
        // would otherwise be stored as its target.
        if (item.is_symlink()) {
            std::fprintf(stderr, "mkarc: skipping link %s\n", name.c_str());
        } else if (item.is_directory()) {
            entries.push_back({name, item.path(), true});
        } else if (item.is_regular_file()) {
            entries.push_back({name, item.path(), false});
        }
    }
    if (error) {
        std::fprintf(stderr, "mkarc: cannot list %s: %s\n", options.tree.c_str(), error.message().c_str());
        return kExitFailed;
    }
    // Directory iteration has no fixed order, so sorting makes the archive repeatable. A folder
    // also comes before its contents, since "a" is a prefix of "a/b" and sorts first.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    // The count is written at once, so the extra entry added after the loop has to be included
    // here.
    mkarc::ArchiveWriter writer(std::uint32_t(entries.size() + (options.hasHostileName ? 1 : 0)));
    bool damagePending = options.damageChunk;
    for (const Entry& entry : entries) {
        if (entry.directory) {
            writer.addDirectory(entry.name);
            continue;
        }
        std::string content;
        if (!readWhole(entry.path, content)) {
            std::fprintf(stderr, "mkarc: cannot read %s\n", entry.path.c_str());
            return kExitFailed;
        }
        // An empty file has no chunk to spoil. Arming the writer on one would leave the damage
        // waiting, and with no later content it could land in the hostile entry or nowhere,
        // unnoticed by the check after the loop.
        if (damagePending && !content.empty()) {
            writer.damageNextChunk();
            damagePending = false;
        }
        writer.addFile(entry.name, content, options.chunkSize);
    }
    if (damagePending) {
        std::fprintf(stderr, "mkarc: --damage-chunk needs a non-empty file in %s\n", options.tree.c_str());
        return kExitFailed;
    }
    if (options.hasHostileName) {
        writer.addFile(options.hostileName, "written outside the destination\n", options.chunkSize);
    }
    // Opened only after every input has been read, so the failures above leave an existing OUT
    // untouched.
    std::ofstream out(options.out, std::ios::binary | std::ios::trunc);
    const std::string stream = writer.scrambled();
    out.write(stream.data(), std::streamsize(stream.size()));
    // Closing flushes the buffered bytes, so a write error that shows only then is still seen by
    // the test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "mkarc: cannot write %s\n", options.out.c_str());
        return kExitFailed;
    }
    return kExitOk;
}
