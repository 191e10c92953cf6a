/*
 * Turns a layout into the files a patch server would hold, all in memory. parseLayout reads the
 * text and loads each source's content; buildPatchTree then packs each archive, seals it under a
 * key taken from its file name and adds a list line for each of its files. The finished list is
 * itself packed and sealed, once for each of its two names, because the names give different keys.
 * The digest comes last, since it covers sealed bytes.
 */
#include "PatchTree.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "../mkarc/ArchiveWriter.h"
#include "dravel/fw/util/MD5.h"
#include "purchase/EncryptedFile.h"

namespace mkpatch {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
// The leading path parts that servedArchivePath swaps for application, environment and platform.
constexpr std::size_t kReplacedParts = 3;

// Empty parts in the middle or at the front are kept, so "a//b" has three parts, but a trailing
// '/' adds none.
std::vector<std::string> pathParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::stringstream in(path);
    std::string part;
    while (std::getline(in, part, '/')) {
        parts.push_back(part);
    }
    return parts;
}

using Files = std::vector<std::pair<std::string, std::string>>;

// Every folder above each entry, then the entries, below `prefix`; then the
// unlisted entries as they are named.
std::string archiveBytes(const Files& files, const std::string& prefix, const Files& unlisted = {},
                         const std::string& damagedFile = {})
{
    std::vector<std::string> names;
    for (const auto& [path, content] : files) {
        names.push_back(prefix + path);
    }
    for (const auto& [name, content] : unlisted) {
        names.push_back(name);
    }
    std::vector<std::string> folders;
    for (const std::string& name : names) {
        // Cutting at each '/' from the left puts parents before children: "data/a/b.txt" gives
        // "data", then "data/a". The search below keeps a folder shared by several names from
        // being added twice.
        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
            const std::string folder = name.substr(0, slash);
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
                folders.push_back(folder);
            }
        }
    }
    // The writer is told its entry count up front, which is why all names and folders are gathered
    // first. Files "a/b.txt" and "c.txt" below "data/" make two folders and two files, so 4.
    mkarc::ArchiveWriter writer(static_cast<std::uint32_t>(folders.size() + names.size()));
    for (const std::string& folder : folders) {
        writer.addDirectory(folder);
    }
    for (const auto& [path, content] : files) {
        // Compared without the prefix, and called before addFile so that the damage falls on this
        // file's first chunk.
        if (path == damagedFile) {
            writer.damageNextChunk();
        }
        writer.addFile(prefix + path, content, kChunkSize);
    }
    for (const auto& [name, content] : unlisted) {
        writer.addFile(name, content, kChunkSize);
    }
    return writer.scrambled();
}

bool readSource(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

// Adds to `layout` without clearing it, and on failure leaves the archives read so far in it.
// Words are split at white space, so paths cannot contain spaces, and words after the expected
// ones are ignored.
bool parseLayout(const std::string& text, const std::string& baseDirectory, PatchLayout& layout, std::string& error)
{
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and '#' lines are skipped, so the number in an error matches the
        // line in the text.
        ++number;
        std::stringstream words(line);
        std::string kind;
        words >> kind;
        if (kind.empty() || kind[0] == '#') {
            continue;
        }
        std::string path;
        std::string source;
        if (kind == "archive" && (words >> path)) {
            layout.archives.push_back({path, {}});
            continue;
        }
        // A "file" line belongs to the latest archive; one before the first "archive" line falls
        // through to the error below.
        if (kind == "file" && !layout.archives.empty() && (words >> path >> source)) {
            std::string content;
            if (!readSource(baseDirectory + "/" + source, content)) {
                error = "line " + std::to_string(number) + ": cannot read " + source;
                return false;
            }
            layout.archives.back().files.emplace_back(path, content);
            continue;
        }
        error = "line " + std::to_string(number) + ": expected \"archive PATH\" or \"file PATH SOURCE\"";
        return false;
    }
    return true;
}

std::string archiveStream(const std::vector<std::pair<std::string, std::string>>& files)
{
    return archiveBytes(files, "");
}

std::string hexDigest(const std::string& bytes)
{
    static const char* const kDigits = "0123456789abcdef";
    const dravel::fw::MD5::Digest digest = dravel::fw::MD5::digest(bytes.data(), bytes.size());
    std::string text;
    for (const std::uint8_t byte : digest) {
        // High half first, so the byte 0xA7 becomes "a7".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string sealForName(const std::string& plain, const std::string& fileName)
{
    // Without a '/', rfind gives npos and adding 1 wraps to 0, so the whole name is kept.
    // "a/b/patchinfo.dat.enc" gives the key "patchinfo".
    const std::string last = fileName.substr(fileName.rfind('/') + 1);
    const std::string key = last.substr(0, last.find('.'));
    // Rounds up to a multiple of four and adds the trailer: 5 bytes take 8 plus the trailer, 8
    // stay 8. The true length is passed to encrypt separately, as the padded size no longer shows
    // it.
    const std::size_t total = (plain.size() + 3) / 4 * 4 + purchase::EncryptedFile::kTrailerSize;
    std::string sealed = plain;
    sealed.resize(total, '\0');
    purchase::EncryptedFile::encrypt(key.data(), key.size(), sealed.data(), total, plain.size());
    return sealed;
}

std::string servedArchivePath(const std::string& path, const PatchIdentity& identity)
{
    const std::vector<std::string> parts = pathParts(path);
    // With three parts or fewer nothing would be left after the replacement, so the path is
    // returned unchanged.
    if (parts.size() <= kReplacedParts) {
        return path;
    }
    std::string served = identity.application + "/" + identity.environment + "/" + identity.platform;
    for (std::size_t i = kReplacedParts; i < parts.size(); ++i) {
        served += "/" + parts[i];
    }
    return served;
}

PatchTree buildPatchTree(const PatchLayout& layout, const PatchIdentity& identity)
{
    PatchTree tree;
    for (const PatchArchive& archive : layout.archives) {
        const std::string served = servedArchivePath(archive.path, identity);
        const std::string sealed =
            sealForName(archiveBytes(archive.files, "data/", archive.unlisted, archive.damagedFile), served);
        // One sealed copy serves both paths, because the replacement leaves the last component,
        // and so the key, unchanged. Archives that differ only in their first three parts share a
        // served path, and the later one wins there.
        tree.files[served] = sealed;
        tree.files[archive.path] = sealed;
        const std::string size = archive.listedSize.value_or(std::to_string(sealed.size()));
        const std::string sizeField = size.empty() ? "" : "::" + size;
        for (const auto& [path, content] : archive.files) {
            // Digest and size are those of the plain content, also for a file damaged in the
            // archive. The fields read digest, content size, archive path, file path and, unless
            // left out, archive size; the archive path is the layout's, not the served one.
            tree.listText += hexDigest(content) + "::" + std::to_string(content.size()) + "::" + archive.path +
                             "::" + path + sizeField + "\n";
        }
    }
    const std::string listArchive = archiveStream({{"info/patchinfo.info", tree.listText}});
    const std::string folder = identity.application + "/" + identity.environment + "/" + identity.platform + "/";
    const std::string listName = "patchinfo.dat.enc";
    const std::string legacyName =
        identity.application + "_" + identity.environment + "_" + identity.platform + "_patchinfo.dat.enc";
    tree.files[folder + listName] = sealForName(listArchive, listName);
    tree.files[folder + legacyName] = sealForName(listArchive, legacyName);
    // Taken from the copy under the short name; the other copy is sealed with another key. It must
    // follow the assignment above, since operator[] would otherwise insert an empty file.
    tree.listDigest = hexDigest(tree.files[folder + listName]);
    return tree;
}

} // namespace mkpatch
