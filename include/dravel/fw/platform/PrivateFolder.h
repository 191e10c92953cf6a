#pragma once
// A folder of one user's files that nobody else can slip a file or a link
// into: it is used only when it is a real directory (not a link) of this
// user, its files are written through fresh exclusive names and renamed into
// place so that a reader never sees half a file, and no link in it is
// followed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::platform::PrivateFolder {

inline constexpr std::uint32_t kFolderMode = 0700;
inline constexpr std::uint32_t kFileMode = 0600;

// What keeps other users out of the folder.
enum class Parent {
    // The user's own data folder does, so the folder's own mode is left to
    // the user.
    kPrivate,
    // Anyone may create names beside the folder (the temporary directory):
    // only the folder's own mode keeps others out, so one open to them is
    // refused.
    kShared,
};

struct FileInfo {
    std::int64_t time = 0; // modification time, seconds since 1970
    std::int64_t size = 0;
};

// `name` is one plain file name (EINVAL's code otherwise). A refused folder
// is logged.

// Writes the file (kFileMode) into the folder, made (kFolderMode) when
// missing: through a fresh temporary name beginning with '.' opened
// O_CREAT|O_EXCL|O_NOFOLLOW, flushed, renamed into place, the folder
// flushed. 0 or a negative ErrorCode.
std::int32_t writeFile(const std::string& folder, Parent parent, std::string_view name, const void* data,
                       std::size_t length);
// The whole file, a regular file of this user and not a link, of at most
// `maxBytes` (EFBIG's code otherwise). 0 or a negative ErrorCode.
std::int32_t readFile(const std::string& folder, Parent parent, std::string_view name, std::vector<std::uint8_t>& out,
                      std::size_t maxBytes);
// Time and size of a file readFile would open. 0 or a negative ErrorCode.
std::int32_t fileInfo(const std::string& folder, Parent parent, std::string_view name, FileInfo& info);
// The bytes of the folder's regular files except `except` and the temporary
// files (names beginning with '.'); 0 when the folder cannot be used.
std::int64_t folderBytes(const std::string& folder, Parent parent, std::string_view except);

} // namespace dravel::fw::platform::PrivateFolder
