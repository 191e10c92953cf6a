// FileArchiver::removeDirectory: removing a folder tree.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "Archive_local.h"
#include "purchase/FileLayer.h"

namespace purchase {

namespace {

// "." and ".." and every name beginning with ".." are passed over.
bool isSkipped(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || name[1] == '.');
}

// A link to a folder is removed as a link: following it would delete what
// lies outside the tree.
bool isRealDirectory(const char* path)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.isDirectory) {
        return hooks.isDirectory(path);
    }
    char native[kNativePathCapacity];
    if (std::strlen(path) >= sizeof native) {
        return false;
    }
    toNativePath(native, path);
    struct stat info;
    return ::lstat(native, &info) == 0 && S_ISDIR(info.st_mode);
}

struct RemovalWalk {
    FileArchiver* archiver;
    const char* folder;
    int result;
};

} // namespace

// Works depth first, because a folder can be removed only once it is empty. A file or folder that
// cannot be removed is logged and does not change the result: only kErrorPool is returned as a
// failure.
int FileArchiver::removeDirectory(const char* path)
{
    RemovalWalk walk{this, path, 0};
    const std::size_t folderLength = std::strlen(path);
    enumDirectory(path, [&walk, folderLength](const char* name) {
        if (isSkipped(name)) {
            return true;
        }
        // Folder, slash, name and terminator: "/d" and "x" need 2 + 1 + 1 + 1 = 5 bytes.
        const std::size_t size = folderLength + 1 + std::strlen(name) + 1;
        // The block stays in scope during the recursive call, which uses its text as the folder
        // name, so a deep tree holds one block per level.
        const archive_detail::PoolBlock child(size);
        if (!child) {
            walk.archiver->log("can't alloc string buf\n");
            walk.result = kErrorPool;
            return false;
        }
        std::snprintf(child.text(), size, "%s/%s", walk.folder, name);
        if (isRealDirectory(child.text())) {
            // Running out of pool memory ends the walk at every level above.
            if (walk.archiver->removeDirectory(child.text()) == kErrorPool) {
                walk.result = kErrorPool;
                return false;
            }
        } else if (removeFile(child.text()) != 0) {
            walk.archiver->log("can't remove <%s>\n", child.text());
        }
        return true;
    });
    // Also attempted after a stopped walk. The qualified name selects the file layer's function;
    // unqualified, the call would be this method again.
    if (purchase::removeDirectory(path) != 0) {
        log("remove dir <%s> error\n", path);
    }
    return walk.result;
}

} // namespace purchase
