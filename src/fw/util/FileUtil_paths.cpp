// FileUtil paths: normalisation, the ignore-local-storage list, full paths
// and parent directories.
//
// The ignore list takes no lock: it changes only on the main thread while the
// engine starts or shuts down, and workers only read it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "FileUtil_local.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::util::FileUtil {
namespace {

std::vector<std::string>& ignoreList()
{
    static std::vector<std::string> list;
    return list;
}

std::string withTrailingSlash(std::string path)
{
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

// Folders that must keep reading local storage: the root, a drive root, the
// data path itself, its system and engine-private folders, and anything above
// the data path (which would hide it whole).
bool isProtected(const std::string& directory, const std::string& dataPath)
{
    if (directory == "/" || directory.ends_with(":/")) return true;
    if (directory == dataPath) return true;
    if (directory.starts_with(dataPath)) {
        const std::string_view rest = std::string_view(directory).substr(dataPath.size());
        if (rest.starts_with("system/") || rest.starts_with(".dravel/")) return true;
    }
    return dataPath.starts_with(directory);
}

} // namespace

namespace detail {

std::string normalizedPath(std::string_view path)
{
    return StringUtil::normalizePath(FileControl::path_utf8(path));
}

} // namespace detail

bool addIgnoreLocalStoragePath(std::string_view directory)
{
    if (directory.empty()) return false;
    // Without the engine data path the protected folders cannot be told apart.
    const std::optional<std::string> dataPath = EnginePaths::dataPath();
    if (!dataPath) return false;

    const std::string normalized = withTrailingSlash(detail::normalizedPath(directory));
    auto& list = ignoreList();
    if (std::find(list.begin(), list.end(), normalized) != list.end()) return true;
    if (isProtected(normalized, withTrailingSlash(detail::normalizedPath(*dataPath)))) return false;
    list.push_back(normalized);
    return true;
}

void removeIgnoreLocalStoragePath(std::string_view directory)
{
    const std::string normalized = withTrailingSlash(detail::normalizedPath(directory));
    auto& list = ignoreList();
    const auto found = std::find(list.begin(), list.end(), normalized);
    if (found != list.end()) list.erase(found);
}

bool isIgnoredLocalStoragePath(std::string_view path)
{
    const auto& list = ignoreList();
    if (list.empty()) return false;
    const std::string normalized = detail::normalizedPath(path);
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& entry) { return normalized.starts_with(entry); });
}

char* getFullPath(char* buffer, std::string_view path, std::size_t length)
{
    if (length == 0) return buffer;
    const std::string full = detail::normalizedPath(path);
    // Like the system's full-path call, a result that does not fit the
    // buffer is no result; a cut path would name another file.
    const std::size_t copied = full.size() < length ? full.size() : 0;
    std::memcpy(buffer, full.data(), copied);
    buffer[copied] = '\0';
    return buffer;
}

std::int32_t makeParentDirectories(std::string_view path, std::uint32_t mode)
{
    std::string text = FileControl::path_utf8(path);
    StringUtil::normalizeSeparators(text);
    const std::size_t slash = text.rfind('/');
    // No folder part, or only the root, which always exists.
    if (slash == std::string::npos || slash == 0) return 0;
    return FileControl::mkdirs(std::string_view(text).substr(0, slash), mode);
}

} // namespace dravel::fw::util::FileUtil
