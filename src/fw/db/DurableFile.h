#pragma once
// Crash-safe replacement of a save file. The new bytes go to a temporary
// file and are flushed; then the current file is renamed to the previous
// generation and the temporary file renamed into place, each rename with its
// folder flushed. Nothing is ever rewritten in place, so at every moment the
// previous generation on disk is whole (the old one or the new one). A stop
// between the two renames leaves no current file but a whole temporary and
// previous file; the reader puts the temporary file in place.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace dravel::fw::db::DurableFile {

inline constexpr std::uint32_t kFileMode = 0700;

// The steps of a replacement, in order; a temporary file takes any number
// of writes.
enum class Step { kWrite, kFlush, kKeepPrevious, kInstall };

// Fault seam for tests: called before each step; a negative result fails the
// step with that code without carrying it out. An empty hook removes it.
using StepHook = std::function<std::int32_t(Step)>;
void setStepHook(StepHook hook);

// Writes all bytes to an open descriptor of the file layer; 0 or its error.
std::int32_t writeAll(std::int32_t descriptor, const void* data, std::size_t length);
// Flushes an open descriptor to disk; 0 or the seam's error.
std::int32_t flush(std::int32_t descriptor);

// Creates or truncates `path`, writes all bytes and flushes them to disk.
// 0 or the file layer's error; on an error `path` is removed.
std::int32_t writeFlushed(std::string_view path, const void* data, std::size_t length);

// Puts the flushed `temporaryPath` in place of `path`, keeping `path` (when
// it exists) as `previousPath`, both by rename. 0 or the file layer's error.
// A failure before `path` moved removes the temporary file; a failure of
// the last rename leaves the temporary and previous files for the reader.
std::int32_t commitReplacement(std::string_view temporaryPath, std::string_view path, std::string_view previousPath);

// Deletes `path` with its older generations, the older ones first, so that a
// stop on the way leaves `path`, never a lone previous generation that a
// reader would put back. 0 (also for files that did not exist) or the file
// layer's error.
std::int32_t removeAll(std::string_view path, std::string_view previousPath, std::string_view temporaryPath);

} // namespace dravel::fw::db::DurableFile
