#pragma once
// A write past the process's file-size limit (RLIMIT_FSIZE) raises SIGXFSZ,
// whose default action ends the process at once: no shutdown, no exit save,
// and a half-written temporary file left behind. Ignored, the write fails
// with EFBIG instead, which the file layer reports like a full disk.

namespace dravel::fw::platform {

// Ignores SIGXFSZ for the rest of the process (idempotent).
void ignoreFileSizeSignal();

} // namespace dravel::fw::platform
