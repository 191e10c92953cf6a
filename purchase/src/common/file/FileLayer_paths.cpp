// Operations on paths: existence, removal, renaming and directories.
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "NativePath_local.h"

namespace purchase {

namespace {

// Goes straight to the system, past the exists hook. stat() follows links, and any failure counts
// as absent, including a path that does not fit.
bool pathExists(const char* path)
{
    detail::NativePath native;
    struct stat status;
    return detail::toNativePathWhole(native, path) && ::stat(native, &status) == 0;
}

// The system applies the umask to `mode`, which is why callers follow a success with changeMode().
int systemMakeDirectory(const char* path, std::uint32_t mode)
{
    detail::NativePath native;
    if (!detail::toNativePathWhole(native, path)) {
        return -1;
    }
    return ::mkdir(native, static_cast<mode_t>(mode));
}

int changeMode(const char* path, std::uint32_t mode)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.changeMode) {
        return hooks.changeMode(path, mode);
    }
    detail::NativePath native;
    if (!detail::toNativePathWhole(native, path)) {
        return -1;
    }
    return ::chmod(native, static_cast<mode_t>(mode));
}

// Calls `make` with each prefix of `path` that ends before a '/', skipping
// the first one: what precedes it is a drive or the root.
template <typename Make>
void forEachInnerDirectory(std::string& path, Make make)
{
    // For "/data/a/b" the first slash is the root, so `make` gets "/data" and "/data/a". For
    // "a/b/c" it gets only "a/b".
    const std::size_t first = path.find('/');
    if (first == std::string::npos) {
        return;
    }
    for (std::size_t slash = path.find('/', first + 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        // Each prefix is cut in place and the slash put back afterwards, so `make` must not keep
        // the pointer or expect it to hold that prefix later.
        path[slash] = '\0';
        make(path.c_str());
        path[slash] = '/';
    }
}

} // namespace

bool exists(const char* path)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.exists) {
        return hooks.exists(path);
    }
    // Without an exists hook this still goes through openFile(), and so through an open hook. A
    // file that is there but cannot be opened for reading counts as absent.
    const int descriptor = openFile(path, kOpenReadOnly, 0);
    if (descriptor < 0) {
        return false;
    }
    closeDescriptor(descriptor);
    return true;
}

bool isDirectory(const char* path)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.isDirectory) {
        return hooks.isDirectory(path);
    }
    detail::NativePath native;
    struct stat status;
    return detail::toNativePathWhole(native, path) && ::stat(native, &status) == 0 && S_ISDIR(status.st_mode);
}

// On the system path, -1 covers both a failed unlink() and a path too long to convert, in which
// case nothing is touched.
int removeFile(const char* path)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.removeFile) {
        return hooks.removeFile(path);
    }
    detail::NativePath native;
    return detail::toNativePathWhole(native, path) ? ::unlink(native) : -1;
}

int removeDirectory(const char* path)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.removeDirectory) {
        return hooks.removeDirectory(path);
    }
    detail::NativePath native;
    return detail::toNativePathWhole(native, path) ? ::rmdir(native) : -1;
}

int renameFile(const char* oldPath, const char* newPath)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.rename) {
        return hooks.rename(oldPath, newPath);
    }
    // rename(2) replaces the target atomically; removing it first would lose
    // it whenever the rename itself then fails.
    detail::NativePath nativeOld;
    // Both converted paths are needed at the same time, so each has its own buffer.
    detail::NativePath nativeNew;
    if (!detail::toNativePathWhole(nativeOld, oldPath) || !detail::toNativePathWhole(nativeNew, newPath)) {
        return -1;
    }
    return std::rename(nativeOld, nativeNew);
}

int makeDirectory(const char* path, std::uint32_t mode)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.makeDirectory) {
        return hooks.makeDirectory(path, mode);
    }
    // An entry that already exists is a success whatever its kind, and its mode is left alone.
    if (pathExists(path)) {
        return 0;
    }
    const int made = systemMakeDirectory(path, mode);
    if (made < 0) {
        return made;
    }
    // mkdir() drops the umask bits: with umask 022 a mode of 0777 would end up as 0755. Setting
    // the mode again restores them; if that fails, the failure is returned although the directory
    // now exists.
    return changeMode(path, mode);
}

// Makes the directories leading up to the last component, so a file path can be passed as it is. A
// path ending in '/' has its last directory made too. On the system path the result is 0 whatever
// the single steps returned.
int makeDirectories(const char* path, std::uint32_t mode)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.makeDirectories) {
        return hooks.makeDirectories(path, mode);
    }
    // The walk below writes into its string, so it needs a copy of the caller's path.
    std::string copy(path);
    if (hooks.convertPath) {
        hooks.convertPath(copy);
    } else {
        // forEachInnerDirectory() splits only at '/', so backslashes must be turned first.
        for (char& byte : copy) {
            if (byte == '\\') {
                byte = '/';
            }
        }
    }
    forEachInnerDirectory(copy, [mode](const char* directory) { makeDirectory(directory, mode); });
    return 0;
}

// Unlike makeDirectories(), this also makes the last component and returns that step's result.
// Backslashes are not converted, so only '/' separates the levels.
int makeDirectoryTree(const char* path, std::uint32_t mode)
{
    // Refused up front, before any parent has been created. Conversion never lengthens a path, so
    // one that passes here also fits the native buffer.
    if (std::strlen(path) >= kNativePathCapacity) {
        return -1;
    }
    std::string copy(path);
    forEachInnerDirectory(copy, [mode](const char* directory) {
        const FileHooks& hooks = fileHooks();
        if (hooks.makeDirectory) {
            hooks.makeDirectory(directory, mode);
        } else if (!pathExists(directory) && systemMakeDirectory(directory, mode) == 0) {
            // Only a directory made just now gets the mode; existing parents keep theirs.
            changeMode(directory, mode);
        }
    });
    return makeDirectory(path, mode);
}

int enumDirectory(const char* path, const DirectoryCallback& callback)
{
    // Checked before anything is opened, so an empty callback throws even for a directory that is
    // missing, and no directory handle is left open.
    if (!callback) {
        throw std::bad_function_call();
    }
    const FileHooks& hooks = fileHooks();
    if (hooks.enumDirectory) {
        return hooks.enumDirectory(path, callback);
    }
    detail::NativePath native;
    if (!detail::toNativePathWhole(native, path)) {
        return -1;
    }
    DIR* directory = ::opendir(native);
    if (directory == nullptr) {
        return -1;
    }
    // The listing includes "." and "..", which the callback must expect. The name belongs to
    // readdir() and may be overwritten by the next call, so a callback that keeps it must copy it.
    while (const dirent* entry = ::readdir(directory)) {
        // A false return stops the listing early; the result is still 0, the same as for a
        // complete one.
        if (!callback(entry->d_name)) {
            break;
        }
    }
    ::closedir(directory);
    return 0;
}

} // namespace purchase
