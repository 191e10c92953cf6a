#pragma once
// A patch server's tree in memory: the sealed patch list under its two
// names and the sealed archives of the files it lists, as the patch
// downloader fetches them. Shared by mkpatch and the downloader's tests.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mkpatch {

struct PatchArchive {
    using Files = std::vector<std::pair<std::string, std::string>>;

    PatchArchive() = default;
    PatchArchive(std::string archivePath, Files archiveFiles)
        : path(std::move(archivePath)), files(std::move(archiveFiles))
    {
    }

    // As the list names it: "x/y/z/NAME" (the first three parts stand for
    // the application, the environment and the platform).
    std::string path;
    // Paths relative to the data path, with their contents.
    Files files;
    // Entries the archive carries but the list does not name, under their
    // archive names (relative to the data path's parent), after the files.
    Files unlisted;
    // A path of `files` whose first chunk is spoilt, so it no longer
    // inflates; the list still names it.
    std::string damagedFile;
    // The list's archive size field as written ("": the line has none);
    // the sealed archive's size when unset.
    std::optional<std::string> listedSize;
};

struct PatchLayout {
    std::vector<PatchArchive> archives;
};

struct PatchIdentity {
    std::string application;
    std::string environment;
    std::string platform;
};

struct PatchTree {
    // Server paths below "/patch/app/" with their bytes.
    std::map<std::string, std::string> files;
    // The plain list text.
    std::string listText;
    // Hex MD5 of the list sealed under "patchinfo.dat.enc".
    std::string listDigest;
};

// Reads "archive PATH" and "file PATH SOURCE" lines (SOURCE relative to
// `baseDirectory`); false with `error` set on a bad line or source.
bool parseLayout(const std::string& text, const std::string& baseDirectory, PatchLayout& layout, std::string& error);

PatchTree buildPatchTree(const PatchLayout& layout, const PatchIdentity& identity);

// `plain` sealed with the key the downloader opens `fileName` with: the
// last component up to its first ".".
std::string sealForName(const std::string& plain, const std::string& fileName);

// "<first three parts replaced>/rest" as a list from the file-list address
// names its archives.
std::string servedArchivePath(const std::string& path, const PatchIdentity& identity);

std::string hexDigest(const std::string& bytes);

// An archive stream of `files` (names as given) with their folders.
std::string archiveStream(const std::vector<std::pair<std::string, std::string>>& files);

} // namespace mkpatch
