#pragma once
// Crash-safe replacement of a save file: the new bytes are written to a
// temporary file and flushed, the current file is kept as the previous
// generation, and the temporary file is renamed into place with its folder
// flushed. After a crash at any point one whole generation is on disk.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dravel::fw::db::DurableFile {

inline constexpr std::uint32_t kFileMode = 0700;

// Creates or truncates `path`, writes all bytes and flushes them to disk.
// 0 or the file layer's error.
std::int32_t writeFlushed(std::string_view path, const void* data, std::size_t length);

// Copies `path` over `previousPath` (flushed) when `path` exists, then
// renames `temporaryPath` over `path` and flushes the folder. 0 or the file
// layer's error; on an error `path` is unchanged.
std::int32_t commitReplacement(std::string_view temporaryPath, std::string_view path,
                               std::string_view previousPath);

// Moves `path` to `previousPath` (durably) instead of deleting it; 0 when
// `path` did not exist either.
std::int32_t retire(std::string_view path, std::string_view previousPath);

}  // namespace dravel::fw::db::DurableFile
