#pragma once
// A path prepared for a system call: separators normalised, cut to 511 bytes,
// NUL-terminated in place.
#include "dravel/fw/util/FileControl.h"

namespace dravel::fw::util::FileControl {

class NativePath {
public:
    explicit NativePath(std::string_view path) { normalizePath(text_, path); }
    const char* c_str() const { return text_; }

private:
    char text_[kPathBufferSize];
};

} // namespace dravel::fw::util::FileControl
