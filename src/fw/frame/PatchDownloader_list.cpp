// The patch list: unpacking its archive, cutting its text into lines, and
// each line's checks, filters and archive.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <string_view>
#include <vector>

#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/frame/PatchDownloader_local.h"
#include "purchase/Archive.h"

namespace dravel::fw::frame {

namespace {

// Turns the downloaded list archive into fileEntries_ and archiveNames_, the input of the file
// check. unpackFileList finds the list inside the archive, readFileListText cuts it at newlines,
// and parseFileListLine admits a line after all its fields have passed. A bad line is logged and
// skipped without failing the list, so only an archive or file that cannot be read is an error.
// Fields are views into the file's buffer until they are copied into an entry.
constexpr std::string_view kListFieldSeparator = "::";
constexpr std::size_t kMinFields = 4;
constexpr std::size_t kMaxFields = 5;
constexpr std::size_t kDigestDigits = 32;
constexpr const char* kInfoFolder = "info/";

// A line with n separators gives n + 1 fields, and empty ones are kept: a::::b gives a, an empty
// field and b, and an empty line gives one empty field. The views borrow the caller's text.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t begin = 0;
    while (true) {
        const std::size_t at = line.find(kListFieldSeparator, begin);
        fields.push_back(line.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin));
        if (at == std::string_view::npos) {
            return fields;
        }
        begin = at + kListFieldSeparator.size();
    }
}

// The value 0 to 15 of a hex digit in either case, or -1 for another character.
int listHexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Two digits make one byte, high half first: "1f" gives 1 * 16 + 15 = 31. A bad digit can leave
// the digest partly written, so the caller must drop the entry on false.
bool parseDigest(std::string_view text, std::array<std::uint8_t, 16>& digest)
{
    if (text.size() != kDigestDigits) {
        return false;
    }
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = listHexValue(text[2 * i]);
        const int low = listHexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        digest[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

// Decimal digits only, within the entry's 32-bit field.
bool parseSize(std::string_view text, std::int32_t& size)
{
    // The character test comes first because from_chars would accept a leading minus sign.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing into 64 bits lets the limit be compared directly: 2147483647 passes and 2147483648
    // does not. A number too long even for 64 bits comes back as an error from from_chars.
    if (error != std::errc() || end != text.data() + text.size() || value > INT32_MAX) {
        return false;
    }
    size = static_cast<std::int32_t>(value);
    return true;
}

// The list's paths become file paths and URLs: one relative path that stays
// inside its root.
bool isContainedPath(std::string_view path)
{
    // A backslash could act as a separator on some systems, and a zero byte would cut the path
    // short wherever it is passed on as a C string.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t begin = 0;
    // Whole components are compared, so a/../b is refused while a..b passes. The bound is
    // inclusive to let a trailing slash end in one last empty component.
    while (begin <= path.size()) {
        const std::size_t slash = std::min(path.find('/', begin), path.size());
        if (path.substr(begin, slash - begin) == "..") {
            return false;
        }
        begin = slash + 1;
    }
    return true;
}

// The data path's TLS authorities ("root/ssl/"), whatever empty or "."
// components the path holds on the way: a patch is not authenticated by who
// made it, so it must never choose whom the transport trusts.
bool namesTrustStore(std::string_view path)
{
    // Two real components are enough to decide: ./root//ssl/x reduces to root and ssl and matches,
    // while data/root/ssl stops at data and root and does not. A ".." cannot turn up here, since
    // isContainedPath has refused it before.
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (begin <= path.size() && parts.size() < 2) {
        const std::size_t slash = std::min(path.find('/', begin), path.size());
        const std::string_view part = path.substr(begin, slash - begin);
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        begin = slash + 1;
    }
    return parts.size() == 2 && parts[0] == "root" && parts[1] == "ssl";
}

void skipLine(std::string_view line, const char* why)
{
    // The view is not zero-terminated, so its length is passed as the precision.
    debugPrint("skip filelist line <%.*s>: %s\n", static_cast<int>(line.size()), line.data(), why);
}

// Null stands for no filter. A pattern that fails to compile is still returned, and RE2 matches
// nothing with it: a broken exclude pattern drops no path, a broken include pattern lets none
// through.
std::unique_ptr<re2::RE2> compilePattern(const std::string& pattern)
{
    if (pattern.empty()) {
        return nullptr;
    }
    auto compiled = std::make_unique<re2::RE2>(pattern, re2::RE2::Quiet);
    if (!compiled->ok()) {
        debugPrint("patch filter <%s> does not compile: %s\n", pattern.c_str(), compiled->error().c_str());
    }
    return compiled;
}

} // namespace

// Returns 1 on success and a negative code on failure. Step 4 of the run reads a result of 0 as
// still waiting, so success needs a value of its own.
std::int32_t PatchDownloader::unpackFileList(const std::string& path, bool fromFileListUrl)
{
    const std::string workDirectory = patchDirectory();
    if (purchase::unpackArchive(path.c_str(), workDirectory.c_str(), nullptr, {}) < 0) {
        return kListUnpackFailed;
    }
    const std::string infoFolder = workDirectory + kInfoFolder;
    std::string listName;
    util::FileUtil::enumDirectory(infoFolder, [&listName](const std::string& name) {
        // A later match replaces an earlier one, so one .info file is expected; names starting
        // with a dot are passed over.
        if (!name.empty() && name.front() != '.' && name.find(".info") != std::string::npos) {
            listName = name;
        }
        return true;
    });
    const std::int32_t read = listName.empty() ? kListReadFailed : readFileList(infoFolder + listName, fromFileListUrl);
    // The folder goes whether or not the reading worked, so that a leftover list cannot be picked
    // up by the next run.
    util::FileUtil::removeDirectoryTree(infoFolder);
    util::FileUtil::removeDirectory(infoFolder);
    return read < 0 ? kListReadFailed : 1;
}

std::int32_t PatchDownloader::readFileList(const std::string& path, bool fromFileListUrl)
{
    debugPrint("read filelist %s\n", path.c_str());
    const std::shared_ptr<util::FileBuffer> file = util::FileUtil::readFile(path, 0);
    if (!file) {
        return kListReadFailed;
    }
    // The views made from here on point into this buffer, which the local file pointer keeps alive
    // until parsing is over.
    readFileListText(std::string_view(reinterpret_cast<const char*>(file->data), static_cast<std::size_t>(file->size)),
                     fromFileListUrl);
    return 0;
}

// A line counts once its newline is found; text after the last newline is not parsed.
void PatchDownloader::readFileListText(std::string_view text, bool fromFileListUrl)
{
    std::size_t begin = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', begin)) {
        const std::string_view line = text.substr(begin, end - begin);
        // Advanced before the length check, so that skipping a long line still moves on to the
        // next one.
        begin = end + 1;
        if (line.size() >= kMaxLineLength) {
            debugPrint("skip filelist line of %zu bytes\n", line.size());
            continue;
        }
        parseFileListLine(line, fromFileListUrl);
    }
}

// Fields in order: digest, file size, archive path, file path and, optionally, archive size. All
// checks come before addArchive, so a rejected line leaves no archive behind.
void PatchDownloader::parseFileListLine(std::string_view line, bool fromFileListUrl)
{
    const std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() < kMinFields || fields.size() > kMaxFields) {
        skipLine(line, "not four or five fields");
        return;
    }
    FileEntry entry;
    if (!parseDigest(fields[0], entry.digest)) {
        skipLine(line, "digest is not 32 hex digits");
        return;
    }
    if (!parseSize(fields[1], entry.size) ||
        (fields.size() == kMaxFields && !parseSize(fields[4], entry.archiveSize))) {
        skipLine(line, "size is not a 32-bit decimal");
        return;
    }
    if (!isContainedPath(fields[2]) || !isContainedPath(fields[3])) {
        skipLine(line, "path leaves its folder");
        return;
    }
    // Tested on the file path alone, as that is the name under which a file is installed.
    if (namesTrustStore(fields[3])) {
        skipLine(line, "path is in the trust store");
        return;
    }
    entry.archiveSizeGiven = fields.size() == kMaxFields;
    // Runs before the filters, so an archive keeps its place even when all its files are filtered
    // out. checkFiles then finds no changed file for it and does not fetch it.
    entry.archiveIndex = addArchive(std::string(fields[2]), fromFileListUrl);
    entry.path = std::string(fields[3]);
    if (passesFilters(entry.path)) {
        fileEntries_.push_back(std::move(entry));
    }
}

// Exclusion wins over inclusion, and an empty pattern puts no limit on its side. Matches are
// partial, so a pattern must carry its own anchors to cover the whole path.
bool PatchDownloader::passesFilters(const std::string& path)
{
    // The sources are kept beside the compiled patterns, so that compiling happens again only when
    // the configuration text differs.
    if (!filters_ || filters_->excludeSource != config_.excludePattern ||
        filters_->includeSource != config_.includePattern) {
        filters_ = std::make_unique<Filters>();
        filters_->excludeSource = config_.excludePattern;
        filters_->includeSource = config_.includePattern;
        filters_->exclude = compilePattern(config_.excludePattern);
        filters_->include = compilePattern(config_.includePattern);
    }
    if (filters_->exclude && re2::RE2::PartialMatch(path, *filters_->exclude)) {
        return false;
    }
    return !filters_->include || re2::RE2::PartialMatch(path, *filters_->include);
}

// Gives the index of the line's archive in archiveNames_, adding it on first sight. The returned
// index is that of the newest archive, which holds as long as equal archives follow one another:
// lines for A, A, B get 0, 0, 1.
std::int32_t PatchDownloader::addArchive(const std::string& archivePath, bool fromFileListUrl)
{
    if (knownArchiveNames_.insert(archivePath).second) {
        archiveNames_.push_back(patchInfo_ ? archiveName(archivePath, *patchInfo_, fromFileListUrl) : archivePath);
    }
    // A list keeps the lines of one archive together.
    return static_cast<std::int32_t>(archiveNames_.size()) - 1;
}

} // namespace dravel::fw::frame
