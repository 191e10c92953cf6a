/*
 * Fills the purchase library's table of file hooks with lambdas that forward to the engine's file
 * functions. The table is shared and is written here without a lock, so the installation has to be
 * finished before another thread uses a hook. The library's open flags pass through untranslated,
 * and compile-time checks hold both sets of values equal.
 */
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/purchase/FileUtilHooks.h"
#include "purchase/FileHooks.h"
#include "purchase/FileLayer.h"

namespace dravel::fw::util::FileUtil {

namespace {

// openWithSystemFlags reads the library's flags as they are.
constexpr bool sameFlag(int engine, int library)
{
    return engine == library;
}
// If one of these pairs differed, the open hook would ask the system for another mode than the
// library meant, so a difference stops the build.
static_assert(sameFlag(kSystemWriteOnly, purchase::kOpenWriteOnly));
static_assert(sameFlag(kSystemReadWrite, purchase::kOpenReadWrite));
static_assert(sameFlag(kSystemAppend, purchase::kOpenAppend));
static_assert(sameFlag(kSystemCreate, purchase::kOpenCreate));
static_assert(sameFlag(kSystemTruncate, purchase::kOpenTruncate));
static_assert(sameFlag(kSystemExclusive, purchase::kOpenExclusive));

} // namespace

void installServerClientFileHooks()
{
    purchase::FileHooks& hooks = purchase::fileHooks();
    // Name lookup inside the lambdas starts in this namespace, so a function declared here wins
    // over a system call of the same name.
    hooks.removeDirectory = [](const char* path) { return removeDirectory(path); };
    hooks.removeFile = [](const char* path) { return unlink(path); };
    hooks.read = [](int descriptor, void* buffer, std::size_t count) -> std::int64_t {
        return read(descriptor, buffer, count);
    };
    hooks.exists = [](const char* path) { return exists(path); };
    hooks.isDirectory = [](const char* path) { return isDirectory(path); };
    hooks.write = [](int descriptor, const void* bytes, std::size_t count) -> std::int64_t {
        return write(descriptor, bytes, count);
    };
    hooks.open = [](const char* path, int flags, std::uint32_t mode) { return openWithSystemFlags(path, flags, mode); };
    hooks.close = [](int descriptor) { close(descriptor); };
    hooks.makeDirectories = [](const char* path, std::uint32_t mode) { return makeParentDirectories(path, mode); };
    hooks.convertPath = [](std::string& path) { normalizeSeparators(path); };
    hooks.changeMode = [](const char* path, std::uint32_t mode) { return chmod(path, mode); };
    hooks.enumDirectory = [](const char* path, const purchase::DirectoryCallback& callback) {
        // The inner lambda borrows callback by reference and so must not be kept after this call.
        // The C string it hands on lasts only as long as name does.
        return enumDirectory(path, [&callback](const std::string& name) { return callback(name.c_str()); });
    };
    hooks.rename = [](const char* oldPath, const char* newPath) { return rename(oldPath, newPath); };
    hooks.modifiedTime = [](const char* path) { return getModifiedTime(path); };
    hooks.makeDirectory = [](const char* path, std::uint32_t mode) { return mkdir(path, mode); };
    hooks.seek = [](int descriptor, std::int64_t offset, int origin) { return lseek(descriptor, offset, origin); };
    hooks.sync = [](int descriptor) {
        commit(descriptor);
        return 0;
    };
}

} // namespace dravel::fw::util::FileUtil
