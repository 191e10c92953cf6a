/*
 * Writes a new generation of a file and moves it into place by renames. A caller runs writeFlushed
 * on the temporary path and calls commitReplacement only after that returned 0. Before a write, a
 * flush or a rename of a replacement, beforeStep asks the one process-wide hook, and a negative
 * answer ends the step before it touches the disk. Failures travel back as negative codes.
 */
#include "DurableFile.h"

#include <algorithm>
#include <mutex>

#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::db::DurableFile {
namespace {

namespace FileUtil = util::FileUtil;
namespace FileControl = util::FileControl;

// Caps one call at 1 GiB, so that the count written fits the signed 32-bit return value.
constexpr std::size_t kMaxWrite = std::size_t(1) << 30;

struct HookSetting {
    std::mutex mutex;
    StepHook hook;
};

HookSetting& hookSetting()
{
    static HookSetting setting;
    return setting;
}

std::int32_t beforeStep(Step step)
{
    // The hook is copied under the lock and called outside it, so it may itself call setStepHook
    // without a deadlock.
    StepHook hook;
    {
        std::lock_guard lock(hookSetting().mutex);
        hook = hookSetting().hook;
    }
    return hook ? hook(step) : 0;
}

// An empty file has size 0 and counts as present.
bool isLocalFile(std::string_view path)
{
    return FileControl::getFileSize(path) >= 0;
}

} // namespace

void setStepHook(StepHook hook)
{
    std::lock_guard lock(hookSetting().mutex);
    hookSetting().hook = std::move(hook);
}

std::int32_t writeAll(std::int32_t descriptor, const void* data, std::size_t length)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t done = 0; done < length;) {
        const std::int32_t refused = beforeStep(Step::kWrite);
        if (refused < 0) return refused;
        const std::int32_t put = FileUtil::write(descriptor, bytes + done, std::min(length - done, kMaxWrite));
        if (put < 0) return put;
        // A write that makes no progress becomes an error, since the loop would otherwise never
        // end. Short writes simply continue from `done`.
        if (put == 0) return util::ErrorCode::kUnknown;
        done += std::size_t(put);
    }
    return 0;
}

std::int32_t flush(std::int32_t descriptor)
{
    const std::int32_t refused = beforeStep(Step::kFlush);
    if (refused < 0) return refused;
    // A failed flush shows up as the write-through rename's error.
    FileUtil::commit(descriptor);
    return 0;
}

std::int32_t writeFlushed(std::string_view path, const void* data, std::size_t length)
{
    const std::int32_t made = FileUtil::makeParentDirectories(path, kFileMode);
    if (made < 0) return made;
    std::int32_t result = 0;
    {
        // The inner scope closes the descriptor before a failed file is unlinked and before the
        // caller renames a good one.
        const FileUtil::OpenFile file(FileUtil::open(
            path, FileControl::kRead | FileControl::kWrite | FileControl::kCreate | FileControl::kTruncate, kFileMode));
        if (!file.isOpen()) return file.get();
        result = writeAll(file.get(), data, length);
        if (result == 0) result = flush(file.get());
    }
    if (result != 0) FileControl::unlink(path);
    return result;
}

std::int32_t commitReplacement(std::string_view temporaryPath, std::string_view path, std::string_view previousPath)
{
    // Without a current file, as on the first save, nothing is set aside and an existing previous
    // generation stays as it is.
    if (isLocalFile(path)) {
        std::int32_t kept = beforeStep(Step::kKeepPrevious);
        if (kept == 0) kept = FileControl::rename(path, previousPath, true);
        if (kept < 0) {
            // A rename whose folder flush failed has moved the file all the
            // same; the temporary file is then the only current generation.
            if (isLocalFile(path)) FileControl::unlink(temporaryPath);
            return kept;
        }
    }
    const std::int32_t refused = beforeStep(Step::kInstall);
    if (refused < 0) return refused;
    return FileControl::rename(temporaryPath, path, true);
}

std::int32_t removeAll(std::string_view path, std::string_view previousPath, std::string_view temporaryPath)
{
    for (const std::string_view older : {temporaryPath, previousPath}) {
        if (!isLocalFile(older)) continue;
        const std::int32_t removed = FileControl::unlink(older);
        if (removed < 0) return removed;
    }
    if (!isLocalFile(path)) return 0;
    return FileControl::unlink(path);
}

} // namespace dravel::fw::db::DurableFile
