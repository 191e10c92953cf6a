#include "DurableFile.h"

#include <algorithm>

#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::db::DurableFile {
namespace {

namespace FileUtil = util::FileUtil;
namespace FileControl = util::FileControl;

constexpr std::size_t kMaxWrite = std::size_t(1) << 30;

bool isLocalFile(std::string_view path) { return FileControl::getFileSize(path) >= 0; }

}  // namespace

std::int32_t writeFlushed(std::string_view path, const void* data, std::size_t length) {
    const std::int32_t made = FileUtil::makeParentDirectories(path, kFileMode);
    if (made < 0) return made;
    const std::int32_t descriptor = FileUtil::open(
        path, FileControl::kRead | FileControl::kWrite | FileControl::kCreate | FileControl::kTruncate, kFileMode);
    if (descriptor < 0) return descriptor;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::int32_t result = 0;
    for (std::size_t done = 0; done < length;) {
        const std::int32_t put = FileUtil::write(descriptor, bytes + done, std::min(length - done, kMaxWrite));
        if (put <= 0) {
            result = put < 0 ? put : util::ErrorCode::kUnknown;
            break;
        }
        done += std::size_t(put);
    }
    if (result == 0) FileUtil::commit(descriptor);
    FileUtil::close(descriptor);
    return result;
}

std::int32_t commitReplacement(std::string_view temporaryPath, std::string_view path,
                               std::string_view previousPath) {
    if (isLocalFile(path)) {
        const std::int32_t kept = FileUtil::copyFile(path, previousPath, kFileMode, true);
        if (kept < 0) return kept;
    }
    return FileControl::rename(temporaryPath, path, true);
}

std::int32_t retire(std::string_view path, std::string_view previousPath) {
    if (!isLocalFile(path)) return 0;
    return FileControl::rename(path, previousPath, true);
}

}  // namespace dravel::fw::db::DurableFile
