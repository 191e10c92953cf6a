// FileUtil directory listings and removal.
#include <set>

#include "FileUtil_local.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::util {
namespace {

// Sorts the names of one directory into folders and files, collecting the
// folders to descend into afterwards. A link counts as a file: descending
// into it could loop, and a tree removal would empty whatever it points to.
class DirectoryFounder final : public IDirWalker {
public:
    DirectoryFounder(std::string_view directory, std::vector<std::string>& directories, std::vector<std::string>& files)
        : prefix_(std::string(directory) + "/"), directories_(directories), files_(files)
    {
    }

    bool visit(const std::string& name) override
    {
        if (name == "." || name.starts_with("..")) return true;
        std::string joined = prefix_ + name;
        if (FileControl::isDirectory(joined) && !FileControl::isSymbolicLink(joined)) {
            directories_.push_back(joined);
            subdirectories_.push_back(std::move(joined));
        } else {
            files_.push_back(std::move(joined));
        }
        return true;
    }

    const std::vector<std::string>& subdirectories() const { return subdirectories_; }

private:
    std::string prefix_;
    std::vector<std::string>& directories_;
    std::vector<std::string>& files_;
    std::vector<std::string> subdirectories_;
};

} // namespace

void getDirectoryList(std::string_view directory, std::vector<std::string>& directories,
                      std::vector<std::string>& files)
{
    DirectoryFounder founder(directory, directories, files);
    FileUtil::enumDirectory(directory, [&founder](const std::string& name) { return founder.visit(name); });
    for (const std::string& subdirectory : founder.subdirectories()) {
        getDirectoryList(subdirectory, directories, files);
    }
}

namespace FileUtil {

std::int32_t enumDirectory(std::string_view directory, const EnumCallback& callback)
{
    // Byte order without duplicates: a loose file and its packed copy are one name.
    std::set<std::string> names;
    FileControl::walkDirectory(directory, [&names](const std::string& name) {
        names.insert(name);
        return true;
    });
    detail::packListDirectory(directory, names);
    if (names.empty()) return kErrorNoEntries;
    for (const std::string& name : names) {
        if (!callback(name)) break;
    }
    return 0;
}

std::int32_t removeDirectory(std::string_view directory)
{
    return detail::localRemoveDirectory(directory);
}

std::int32_t removeDirectoryTree(std::string_view directory)
{
    std::vector<std::string> directories;
    std::vector<std::string> files;
    getDirectoryList(directory, directories, files);
    for (const std::string& file : files) FileControl::unlink(file);
    // Deepest last in the list, so removing from the back empties each
    // folder before its parent.
    for (auto it = directories.rbegin(); it != directories.rend(); ++it) removeDirectory(*it);
    return 0;
}

} // namespace FileUtil
} // namespace dravel::fw::util
